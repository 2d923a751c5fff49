#include "app/ui/dati_generali.h"

#include "app/core/centra_finestra.h"
#include "app/core/controllo_campo.h"
#include "app/core/mostra_errore.h"
#include "app/core/riga_dati_generali.h"
#include "app/core/stato_programma.h"
#include "app/core/tabelle_modulo.h"
#include "app/core/tag_campo.h"
#include "app/core/testi_numerici.h"
#include "app/ui/vid_arch.h"
#include "platform/interazione/interazione.h"
#include "platform/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace gravo {

namespace {

constexpr int UltimaCasella = 7;
constexpr int CasellaTolleranza = 6;
constexpr int CasellaModo = 7;
constexpr int SchedaParametri = 2;

void Posiziona(QWidget* controllo, int sinistra, int alto, int larghezza, int altezza) {
    controllo->setGeometry(PixelDaTwips(sinistra), PixelDaTwips(alto), PixelDaTwips(larghezza),
                           PixelDaTwips(altezza));
}

} // namespace

DatiGenerali::DatiGenerali(StatoProgramma& stato, Interazione& interazione, bool paginaParametri,
                           QWidget* parent)
    : ModuloRecord(stato, interazione, NumeroDatiGenerali, -1, parent),
      schede_(new QTabWidget(this)), paginaParametri_(paginaParametri) {
    setObjectName(QStringLiteral("DatiGenerali"));
    setWindowTitle(QStringLiteral("Dati Generali"));
    setFixedSize(PixelDaTwips(7485), PixelDaTwips(6000));
    schede_->setObjectName(QStringLiteral("TabStrip1"));
    Posiziona(schede_, 120, 120, 7215, 5295);
    CreaCaselle();
    Posiziona(BtUscita(), 6120, 5520, 1215, 375);
    Posiziona(BtMem(), 120, 5520, 1215, 375);
    BtMem()->hide();
    BtCanc()->hide();
}

QWidget* DatiGenerali::CreaPagina(const char* titolo) {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("FrameDati%1").arg(schede_->count()));
    schede_->addTab(pagina, QString::fromUtf8(titolo));
    return pagina;
}

void DatiGenerali::CreaCaselle() {
    QWidget* riferimenti = CreaPagina("Riferimenti lavoro");
    QWidget* appunti = CreaPagina("Appunti di lavoro");
    QWidget* parametri = CreaPagina("Parametri operativi");
    const struct {
        const char* tag;
        int maxLength;
        const char* didascalia;
        QWidget* pagina;
        QRect posto;
    } caselle[] = {
        {"AOL", 30, " Descrizione", riferimenti, {1200, 120, 5655, 285}},
        {"AOL", 30, "", riferimenti, {1200, 480, 5655, 285}},
        {"MOL", 400, " Note", riferimenti, {1200, 840, 5655, 855}},
        {"TOLD+", 10, " Data", riferimenti, {1200, 1800, 1935, 285}},
        {"MOLZ2702", 0, " Relazione", riferimenti, {1200, 2160, 5655, 2415}},
        {"MOL", 0, "", appunti, {0, 0, 6975, 4725}},
        {"DOL",
         10,
         " Tolleranza ribattuta per distanza e dislivello",
         parametri,
         {3840, 120, 855, 285}},
        {"A--", 1, "", parametri, {0, 0, 0, 0}},
    };
    for (const auto& c : caselle) {
        const int i = AggiungiCasella(
            {QString::fromLatin1(c.tag), c.maxLength, QString::fromUtf8(c.didascalia)}, c.pagina);
        const QRect& p = c.posto;
        Posiziona(Dati(i), p.x(), p.y(), p.width(), p.height());
        if (QLabel* etichetta = Deslbl(i)) {
            etichetta->setWordWrap(true);
            const int larghezza = i == CasellaTolleranza ? 3600 : 1000;
            Posiziona(etichetta, p.x() - larghezza - 120, p.y(), larghezza, i == 0 ? 645 : 285);
        }
    }
    Dati(CasellaModo)->hide();
    CreaOpzioniModo(parametri);
}

// The two readings settings; the hidden box `Dati`(7) holds the mode they stand for.
void DatiGenerali::CreaOpzioniModo(QWidget* pagina) {
    auto* cornice = new QGroupBox(QStringLiteral("Impostazione letture"), pagina);
    cornice->setObjectName(QStringLiteral("Frame2"));
    Posiziona(cornice, 240, 600, 6615, 855);
    ridotta_ = new QRadioButton(QStringLiteral("Distanza ridotta"), cornice);
    ridotta_->setObjectName(QStringLiteral("Ridotta"));
    inclinata_ = new QRadioButton(QStringLiteral("Distanza inclinata"), cornice);
    inclinata_->setObjectName(QStringLiteral("Inclinata"));
    Posiziona(ridotta_, 240, 300, 3000, 285);
    Posiziona(inclinata_, 3360, 300, 3000, 285);
    ridotta_->setChecked(true);
    connect(ridotta_, &QRadioButton::clicked, this, [this] { ClicModo(ModoRidotta); });
    connect(inclinata_, &QRadioButton::clicked, this, [this] { ClicModo(ModoInclinata); });
}

bool DatiGenerali::Carica() {
    if (!ModuloRecord::Carica())
        return false;
    QStringList tag;
    for (int i = 0; i <= UltimaCasella; ++i)
        tag.append(Tag(i));
    try {
        const QStringList testi =
            LeggiDatiGenerali(TabellaModulo(stato_, NumeroDatiGenerali), tag, stato_.Separatori);
        for (int i = 0; i <= UltimaCasella; ++i)
            ImpostaTesto(i, testi[i]);
    } catch (const Errore& errore) {
        ConcludiConErrore(interazione_, errore);
        ChiudiTabellaModulo(stato_, NumeroDatiGenerali);
        return false;
    }
    // A job without a mode reads as "Distanza ridotta", and is stored so once saved.
    if (Testo(CasellaModo) != QLatin1String(ModoInclinata))
        ImpostaTesto(CasellaModo, QString::fromLatin1(ModoRidotta));
    (Testo(CasellaModo) == QLatin1String(ModoInclinata) ? inclinata_ : ridotta_)->setChecked(true);
    if (paginaParametri_)
        schede_->setCurrentIndex(SchedaParametri);
    modificato_ = 0;
    return true;
}

// Centred on the main window raised by its toolbar and status bar, so that the form sits over
// the main window's working area.
QPoint DatiGenerali::PosizioneIniziale(QSize dimensione) const {
    int barre = 0;
    if (const auto* principale = qobject_cast<const QMainWindow*>(parentWidget())) {
        if (const auto* strumenti = principale->findChild<QToolBar*>(QStringLiteral("Toolbar2")))
            barre += strumenti->height();
        if (const QStatusBar* stato = principale->findChild<QStatusBar*>())
            barre += stato->height();
    }
    const QPoint angolo(
        static_cast<int>(stato_.LimiteDestro / 2 - static_cast<float>(dimensione.width()) / 2),
        static_cast<int>(stato_.LimiteBasso / 2 - static_cast<float>(dimensione.height()) / 2) -
            TwipsDaPixel(barre));
    return DentroLimiti(angolo, stato_.LimiteDestro, stato_.LimiteBasso, dimensione);
}

// Numbers are edited with "." as decimal point; the text is not selected.
void DatiGenerali::EntrataCasella(int casella) {
    valorePrecedente_ = Testo(casella);
    campoCorrente_ = casella;
    if (TagCampo(Tag(casella)).Numerico())
        ImpostaTesto(casella, NormalizzaNumero(Testo(casella)));
}

bool DatiGenerali::ControllaCasella(int casella) {
    if (!ModuloRecord::ControllaCasella(casella))
        return false;
    return casella != CasellaTolleranza || TolleranzaValida(Testo(casella));
}

// A job is always open while this form is.
void DatiGenerali::TastoF3() {
    ApriVidArch(stato_, interazione_, this);
}

void DatiGenerali::ClicModo(const char* modo) {
    ImpostaTesto(CasellaModo, QString::fromLatin1(modo));
    modificato_ = 1;
}

void DatiGenerali::ClicMemorizza() {
    if (!interazione_.domanda(QString::fromUtf8(DomandaSalva)))
        return;
    QStringList testi;
    QStringList tag;
    for (int i = 0; i <= UltimaCasella; ++i) {
        testi.append(Testo(i));
        tag.append(Tag(i));
    }
    ScriviDatiGenerali(TabellaModulo(stato_, NumeroDatiGenerali), testi, tag, stato_.Separatori);
    ApplicaImpostazioniLavoro(stato_, ridotta_->isChecked(), Testo(CasellaTolleranza));
    modificato_ = 0;
}

void ApriDatiGenerali(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    if (parent) {
        if (auto* aperto =
                parent->findChild<DatiGenerali*>(QString(), Qt::FindDirectChildrenOnly)) {
            aperto->raise();
            aperto->activateWindow();
            return;
        }
    }
    auto* modulo = new DatiGenerali(stato, interazione, false, parent);
    modulo->setAttribute(Qt::WA_DeleteOnClose);
    if (!modulo->Carica()) {
        delete modulo;
        return;
    }
    modulo->show();
}

void ApriDatiGeneraliParametri(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    DatiGenerali modulo(stato, interazione, true, parent);
    if (modulo.Carica())
        modulo.exec();
}

void ChiudiDatiGenerali(QWidget* parent) {
    if (!parent)
        return;
    for (auto* aperto : parent->findChildren<DatiGenerali*>(QString(), Qt::FindDirectChildrenOnly))
        aperto->close();
}

} // namespace gravo
