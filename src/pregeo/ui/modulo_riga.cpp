#include "pregeo/ui/modulo_riga.h"

#include "app/core/controllo_campo.h"
#include "app/core/filtro_tasti.h"
#include "app/core/messaggio_stato.h"
#include "app/core/tag_campo.h"
#include "platform/interazione/interazione.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gravo {

namespace {

const QChar Separatore = QLatin1Char('|');

} // namespace

ModuloRiga::ModuloRiga(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                       const QString& titolo, const QString& campi, const QStringList& schede)
    : ModuloCampi(stato, interazione, parent), campi_(campi), record_(DividiCampi(campi)),
      schede_(new QTabBar(this)), pagina_(new QFrame(this)),
      grigliaPagina_(new QGridLayout(pagina_)),
      btUscita_(new QPushButton(QStringLiteral("&Chiudi"), this)) {
    setWindowTitle(titolo);
    schede_->setObjectName(QStringLiteral("TabStrip1"));
    for (const QString& scheda : schede)
        schede_->addTab(scheda);
    schede_->setExpanding(false);
    pagina_->setObjectName(QStringLiteral("Frame1"));
    pagina_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    btUscita_->setObjectName(QStringLiteral("BtUscita"));
    ImpostaPulsanteChiudi(btUscita_);
    connect(btUscita_, &QPushButton::clicked, this, [this] {
        chiudendo_ = true;
        close();
        chiudendo_ = false;
    });
}

QGroupBox* ModuloRiga::Cornice(const QString& titolo, int riga, int colonna, int righe,
                               int colonne) {
    auto* cornice = new QGroupBox(titolo, pagina_);
    new QGridLayout(cornice);
    grigliaPagina_->addWidget(cornice, riga, colonna, righe, colonne);
    return cornice;
}

int ModuloRiga::CasellaInCornice(const DefinizioneCasella& definizione, QGroupBox* cornice,
                                 int riga) {
    const int i = AggiungiCasella(definizione, cornice);
    auto* griglia = static_cast<QGridLayout*>(cornice->layout());
    if (Deslbl(i))
        griglia->addWidget(Deslbl(i), riga, 0);
    griglia->addWidget(Dati(i), riga, 1, Qt::AlignLeft);
    if (Ombra(i))
        griglia->addWidget(Ombra(i), riga, 2);
    // Each box as wide as the characters it takes, the frame's spare room on its right.
    const int caratteri = std::max(MaxLength(i), 4) + 1;
    Dati(i)->setFixedWidth(Dati(i)->fontMetrics().horizontalAdvance(QString(caratteri, u'0')) + 12);
    griglia->setColumnStretch(3, 1);
    return i;
}

QComboBox* ModuloRiga::ElencoInCornice(const QString& nome, const QString& didascalia,
                                       const QStringList& voci, QGroupBox* cornice, int riga) {
    auto* elenco = new QComboBox(cornice);
    elenco->setObjectName(nome);
    elenco->addItems(voci);
    elenco->setCurrentIndex(-1);
    auto* etichetta = new QLabel(didascalia, cornice);
    etichetta->setObjectName(nome + QStringLiteral("Lbl"));
    etichetta->setBuddy(elenco);
    auto* griglia = static_cast<QGridLayout*>(cornice->layout());
    griglia->addWidget(etichetta, riga, 0);
    griglia->addWidget(elenco, riga, 1);
    return elenco;
}

void ModuloRiga::Impagina() {
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(btUscita_);
    auto* colonna = new QVBoxLayout(this);
    colonna->setSpacing(0);
    colonna->addWidget(schede_);
    colonna->addWidget(pagina_);
    colonna->addSpacing(8);
    colonna->addLayout(pulsanti);
    colonna->setSizeConstraint(QLayout::SetFixedSize);
}

void ModuloRiga::RiempiCasella(int casella, int campo) {
    RiempiCasella(casella, campo, record_.Campo(campo));
}

void ModuloRiga::RiempiCasella(int casella, int campo, const QString& mostrato) {
    ImpostaTesto(casella, mostrato);
    if (originali_.size() <= static_cast<size_t>(casella))
        originali_.resize(static_cast<size_t>(casella) + 1);
    // The box may have cut the text to its length: what it shows is what it reads back.
    originali_[static_cast<size_t>(casella)] = {HaCampo(campo), record_.Campo(campo),
                                                Testo(casella)};
}

void ModuloRiga::RiempiElenco(QComboBox* elenco, int campo, int indice) {
    elenco->setCurrentIndex(indice);
    elenchi_.push_back({elenco, indice, HaCampo(campo), record_.Campo(campo)});
}

bool ModuloRiga::Intatta(int casella) const {
    if (originali_.size() <= static_cast<size_t>(casella))
        return false;
    const Originale& o = originali_[static_cast<size_t>(casella)];
    return o.presente && Testo(casella) == o.mostrato;
}

bool ModuloRiga::ElencoIntatto(const QComboBox* elenco) const {
    for (const OriginaleElenco& o : elenchi_)
        if (o.elenco == elenco)
            return o.presente && elenco->currentIndex() == o.indice;
    return false;
}

void ModuloRiga::DimenticaElenco(const QComboBox* elenco) {
    std::erase_if(elenchi_, [elenco](const OriginaleElenco& o) { return o.elenco == elenco; });
}

QString ModuloRiga::CampoCasella(int casella) const {
    return Intatta(casella) ? originali_[static_cast<size_t>(casella)].campo : Testo(casella);
}

QString ModuloRiga::CampoElenco(const QComboBox* elenco, const QString& scelto) const {
    for (const OriginaleElenco& o : elenchi_)
        if (o.elenco == elenco && ElencoIntatto(elenco))
            return o.campo;
    return scelto;
}

QString ModuloRiga::Coda(int campi) const {
    if (record_.conteggio < campi)
        return {};
    QString coda;
    for (int k = campi + 1; k <= record_.conteggio; ++k)
        coda += record_.Campo(k) + Separatore;
    return coda + record_.pezzi.value(record_.conteggio);
}

int ModuloRiga::CasellaDi(const QObject* oggetto) const {
    for (int i = 0; i <= UltimoCampo(); ++i)
        if (oggetto == Dati(i))
            return i;
    return -1;
}

void ModuloRiga::RifiutaSeparatore() const {
    RifiutaConAvviso(QString::fromUtf8(AvvisoSeparatore));
}

void ModuloRiga::RifiutaConAvviso(const QString& avviso) const {
    interazione_.beep();
    MessaggioStato(interazione_, avviso, false);
    avvisoMostrato_ = true;
}

// Where a key's character goes in a line box: the caret, or the start of the selection it
// replaces; the text and that place for FiltraTasto.
std::optional<std::pair<QString, int>> ModuloRiga::TestoEPosizione(int casella) const {
    const auto* riga = qobject_cast<const QLineEdit*>(Dati(casella));
    if (riga == nullptr)
        return std::nullopt;
    return std::pair{riga->text(),
                     riga->hasSelectedText() ? riga->selectionStart() : riga->cursorPosition()};
}

// A character the box cannot hold is refused with the note of what it takes, never dropped
// unsaid.
bool ModuloRiga::TastoRifiutato(int casella, const QKeyEvent* tasto) const {
    // A shortcut (Ctrl+V, Alt+a letter) is no character typed into the box.
    if (tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString testo = tasto->text();
    if (testo.size() != 1 || !testo[0].isPrint())
        return false;
    const QChar tipo = TagCampo(Tag(casella)).Tipo();
    const auto dove = TestoEPosizione(casella);
    // A decimal point in a whole-number box is refused by the form itself, with its own note.
    if (!dove || DecimaleInIntero(tipo, testo[0]) ||
        FiltraTasto(tipo, testo[0], dove->first, dove->second) != EsitoTasto::Rifiuta)
        return false;
    RifiutaConAvviso(ValoreNonAccettato(TestoAmmesso(casella)));
    return true;
}

bool ModuloRiga::eventFilter(QObject* oggetto, QEvent* evento) {
    const int casella = CasellaDi(oggetto);
    if (casella >= 0 && evento->type() == QEvent::KeyPress) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        if (tasto->text() == QString(Separatore)) {
            RifiutaSeparatore();
            return true;
        }
        // In an editor of one box there is no next box to go to: Enter ends the editing as
        // "&Chiudi" does.
        if (UltimoCampo() == 0 && elenchi_.empty() &&
            (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter)) {
            btUscita_->click();
            return true;
        }
        if (TastoRifiutato(casella, tasto))
            return true;
    }
    return ModuloCampi::eventFilter(oggetto, evento);
}

// The tab strip comes first in the window's order and would take the focus: the first box
// enabled and shown takes it instead (a point's identifier, say, waits for the point's kind).
void ModuloRiga::showEvent(QShowEvent* evento) {
    if (!mostrato_) {
        mostrato_ = true;
        for (int i = 0; i <= UltimoCampo(); ++i)
            if (Dati(i)->isEnabled() && Dati(i)->isVisibleTo(this)) {
                Dati(i)->setFocus(Qt::OtherFocusReason);
                break;
            }
    }
    ModuloCampi::showEvent(evento);
}

// A pasted "|" would split the record: the whole paste is refused. A paste of which the box
// could take only some characters is refused whole, with the note of what the box takes: a
// fiducial identifier pasted into a number box must not become its digits.
QString ModuloRiga::TestoIncollato(int casella, const QString& appunti) const {
    // A refused paste puts back the text it would have replaced: the box stays as it was.
    const auto* riga = qobject_cast<const QLineEdit*>(Dati(casella));
    const QString sostituito = riga != nullptr ? riga->selectedText() : QString();
    if (appunti.contains(Separatore)) {
        RifiutaSeparatore();
        return sostituito;
    }
    if (riga != nullptr) {
        const int inizio =
            riga->hasSelectedText() ? riga->selectionStart() : riga->cursorPosition();
        const int lunghezza =
            riga->hasSelectedText() ? static_cast<int>(riga->selectedText().size()) : 0;
        // Blanks in a number, and commas beside a decimal point, are its thousands marks: the
        // paste drops them without refusing the number.
        QString controllo = appunti;
        if (TagCampo(Tag(casella)).Numerico()) {
            controllo.remove(u' ');
            if (controllo.contains(u'.'))
                controllo.remove(u',');
        }
        const EsitoIncolla esito = FiltraIncolla(TagCampo(Tag(casella)).Tipo(), controllo,
                                                 riga->text(), inizio, lunghezza);
        // A decimal number pasted into a whole-number box: the form refuses it with its note.
        if (esito.rifiutati && !esito.decimali) {
            RifiutaConAvviso(ValoreNonAccettato(TestoAmmesso(casella)));
            return sostituito;
        }
    }
    return appunti;
}

void ModuloRiga::ScaricaModulo() {
    if (avvisoMostrato_)
        MessaggioStato(interazione_, QString(), false);
    if (chiudendo_)
        risultato_ = ComponiCampi();
}

} // namespace gravo
