#include "map/ui/strumenti_mappa.h"

#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/ui/menu_popup.h"
#include "map/core/scala_mappa.h"
#include "map/core/stato_mappa.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/mappa/mappa.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QToolBar>
#include <algorithm>

namespace gravo {

namespace {

using enum GenerePulsante;

constexpr VoceToolbar PulsantiPF[] = {
    {"Ident", "Puntatore", "", Strumento, false},
    {"Selez", "Misura", "Seleziona", Strumento, false},
    {"Pan", "Sposta", "Panoramica", Strumento, false},
    {"Zoom", "Finestra", "Zoom finestra", Strumento, true},
    {"ZoomIn", "Zoom +", "Zoom avanti", Comando, false},
    {"ZoomOut", "Zoom -", "Zoom indietro", Comando, false},
    {"ZoomPrec", "Precedente", "Zoom precedente", Comando, false},
    {"Full", "Tutto", "Zoom estensioni", Comando, false},
    {"Prop", "Temi", "Proprietà dei temi", Comando, false},
    {"Label", "Etichette", "Etichette", Interruttore, true},
    {"Cerca", "Cerca", "Ricerca informazioni", Comando, false},
    {"Aggiorna", "Aggiorna", "Ricarica elementi da graficizzare", Comando, false},
    {"Sfondo", "Sfondo", "Carica tema di sfondo", Comando, false},
    {"Esporta", "Esporta", "Esporta informazioni", Comando, false},
    {"Stampa", "Stampa", "Stampa elementi graficizzati", Comando, false},
};

constexpr VoceToolbar PulsantiSchizzo[] = {
    {"Selez", "Misura", "", Strumento, false},
    {"Pan", "Sposta", "Panoramica", Strumento, false},
    {"Zoom", "Finestra", "Zoom finestra", Strumento, false},
    {"ZoomIn", "Zoom +", "Zoom avanti", Comando, false},
    {"ZoomOut", "Zoom -", "Zoom indietro", Comando, false},
    {"ZoomPrec", "Precedente", "Zoom precedente", Comando, false},
    {"Full", "Tutto", "Zoom estensioni", Comando, true},
    {"Prop", "Layer", "", Comando, false},
    {"Label", "Etichette", "Etichette", Interruttore, true},
    {"Aggiorna", "Aggiorna", "Ricarica temi", Comando, false},
    {"Sfondo", "Sfondo", "Carica tema di sfondo", Comando, false},
    {"Stampa", "Stampa", "Stampa visualizzazione", Comando, true},
    {"Punti", "Punti", "Recupero letture punti", Interruttore, false},
};

// The labels of the fiducial-point themes: the point names in red, the frame texts in blue.
constexpr EtichetteTema EtichettePF[] = {
    {"punti", 255, AllineaSinistra, AllineaBasso},
    {"testi", 16711680, AllineaSinistra, AllineaBasso},
};

// The measured line: green, solid, 3 pixels.
constexpr std::int32_t ColoreMisura = 65280;
// How near the mouse a point must be for its name to show, in pixels of the screen.
constexpr double PixelIdentifica = 50;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A step of a handler that goes on whatever happens to it: the toolbar and the mouse move
// report no failure of the map, they skip the step. What is no failure of the map (the memory
// run out) ends the step in the error box.
template <class Passo> void Tollerato(Interazione& interazione, Passo&& passo) {
    try {
        passo();
    } catch (const Errore&) {
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione, ErroreDaEccezione(eccezione));
    }
}

// The map's toolbar packs its text buttons closer than the desktop style does: a map window
// opens at the size of the old program's form, and at that size every button must show, none
// pushed behind the toolbar's overflow arrow.
class StileToolbarMappa : public QProxyStyle {
public:
    explicit StileToolbarMappa(QObject* proprietario) { setParent(proprietario); }

    int pixelMetric(PixelMetric metrica, const QStyleOption* opzione,
                    const QWidget* widget) const override {
        if (metrica == PM_ToolBarItemSpacing)
            return 0;
        if (metrica == PM_ToolBarSeparatorExtent)
            return 3;
        return QProxyStyle::pixelMetric(metrica, opzione, widget);
    }
    QSize sizeFromContents(ContentsType tipo, const QStyleOption* opzione, const QSize& contenuto,
                           const QWidget* widget) const override {
        QSize misura = QProxyStyle::sizeFromContents(tipo, opzione, contenuto, widget);
        // The caption already comes with a blank at either side: a pixel more each side is
        // room enough.
        if (tipo == CT_ToolButton)
            misura.setWidth(std::min(misura.width(), contenuto.width() + 2));
        return misura;
    }
};

} // namespace

std::span<const VoceToolbar> ToolbarPF() {
    return PulsantiPF;
}

std::span<const VoceToolbar> ToolbarSchizzo() {
    return PulsantiSchizzo;
}

StrumentiMappa::StrumentiMappa(Mappa& mappa, StatoProgramma& stato, Interazione& interazione,
                               MenuPopup* popup, QPrinter* stampante, QWidget* contenitore,
                               std::span<const VoceToolbar> pulsanti,
                               std::span<const EtichetteTema> etichette)
    : QObject(contenitore), mappa_(mappa), stato_(stato), interazione_(interazione), popup_(popup),
      stampante_(stampante), pulsanti_(pulsanti.empty() ? ToolbarPF() : pulsanti),
      etichette_(etichette.empty() ? std::span<const EtichetteTema>(EtichettePF) : etichette) {
    simboloMisura_.Tipo = GenereSimbolo::Linea;
    simboloMisura_.Style = 0;
    simboloMisura_.Color = ColoreMisura;
    simboloMisura_.Size = 3;
    CreaToolbar(contenitore);
    CreaStatusBar(contenitore);
    connect(&mappa_, &Mappa::MouseDown, this,
            [this](int pulsante, int, double, double) { MouseDown(pulsante); });
    connect(&mappa_, &Mappa::MouseMove, this,
            [this](int, int, double x, double y) { MouseMove(x, y); });
    connect(&mappa_, &Mappa::DopoDisegnoLayer, this,
            [this](int posizione) { DopoDisegnoLayer(posizione); });
}

void StrumentiMappa::CreaToolbar(QWidget* contenitore) {
    toolbar_ = new QToolBar(contenitore);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    strumenti_ = new QActionGroup(toolbar_);
    strumenti_->setExclusive(true);
    for (const VoceToolbar& voce : pulsanti_) {
        QAction* azione = toolbar_->addAction(U(voce.testo));
        azione->setObjectName(U(voce.chiave));
        azione->setToolTip(U(voce.suggerimento));
        azione->setCheckable(voce.genere != Comando);
        // The first tool is the one pressed when the window opens.
        if (voce.genere == Strumento) {
            azione->setChecked(strumenti_->actions().isEmpty());
            strumenti_->addAction(azione);
        }
        const QString chiave = U(voce.chiave);
        connect(azione, &QAction::triggered, this, [this, chiave] {
            try {
                ClicPulsante(chiave);
            } catch (const std::exception& eccezione) {
                ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
            }
        });
        if (voce.separatore)
            toolbar_->addSeparator();
    }
    auto* stile = new StileToolbarMappa(toolbar_);
    toolbar_->setStyle(stile);
    for (QAction* azione : toolbar_->actions())
        if (QWidget* pulsante = toolbar_->widgetForAction(azione))
            pulsante->setStyle(stile);
    if (QAction* stampa = Pulsante(QStringLiteral("Stampa")))
        stampa->setEnabled(stampante_ != nullptr);
    // The search and the export of information have no command on this map.
    for (const char* chiave : {"Cerca", "Esporta"})
        if (QAction* azione = Pulsante(QString::fromLatin1(chiave)))
            azione->setEnabled(false);
}

void StrumentiMappa::CreaStatusBar(QWidget* contenitore) {
    statusBar_ = new QWidget(contenitore);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    auto* riga = new QHBoxLayout(statusBar_);
    riga->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        auto* pannello = new QLabel(statusBar_);
        pannello->setObjectName(QStringLiteral("Pannello%1").arg(i + 1));
        pannello->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Room for a position in the millions with three decimals, and for a long scale.
        pannello->setMinimumWidth(pannello->fontMetrics().horizontalAdvance(
            QStringLiteral("  Distanza (m) = 0000000,000 ")));
        pannello->installEventFilter(this);
        riga->addWidget(pannello, 1);
        pannelli_[i] = pannello;
    }
    statusBar_->installEventFilter(this);
}

QLabel* StrumentiMappa::Pannello(int numero) const {
    Q_ASSERT(numero >= 1 && numero <= 3);
    return pannelli_[numero - 1];
}

QAction* StrumentiMappa::Pulsante(const QString& chiave) const {
    for (QAction* azione : toolbar_->actions())
        if (azione->objectName() == chiave)
            return azione;
    return nullptr;
}

void StrumentiMappa::ImpostaEtichettePremute(bool premuto) {
    Pulsante(QStringLiteral("Label"))->setChecked(premuto);
}

bool StrumentiMappa::Premuto(const char* chiave) const {
    const QAction* azione = Pulsante(QString::fromLatin1(chiave));
    return azione && azione->isChecked();
}

double StrumentiMappa::Scala() const {
    return DenominatoreScala(mappa_.Estensione().Larghezza(), mappa_.LarghezzaTwips());
}

// Only the left button acts, with the tool pressed; a failure of the map shows the error box
// and the window stays open.
void StrumentiMappa::MouseDown(int pulsante) {
    if (pulsante != 1)
        return;
    try {
        if (Premuto("Selez")) {
            lineaMisurata_ = mappa_.TracciaLinea();
            if (lineaMisurata_)
                Pannello(3)->setText(
                    TestoDistanza(LunghezzaLinea(*lineaMisurata_), stato_.Separatori.decimale));
            mappa_.Aggiorna();
        } else if (Premuto("Zoom")) {
            const std::optional<Rettangolo> finestra = mappa_.TracciaRettangolo();
            // A click without a drag shows no area: the view stays as it is.
            if (finestra && finestra->Larghezza() > 0 && finestra->Altezza() > 0) {
                StoriaZoomDi(stato_).Aggiungi(mappa_.Estensione());
                mappa_.ImpostaEstensione(*finestra);
            }
            mappa_.Aggiorna();
        } else if (Premuto("Pan")) {
            mappa_.ImpostaPuntatore(PuntatoreTrascina);
            mappa_.Panoramica();
            mappa_.Aggiorna();
            mappa_.ImpostaPuntatore(PuntatorePanoramica);
        }
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
    }
}

void StrumentiMappa::MouseMove(double x, double y) {
    mappa_.setToolTip(QString());
    const QPointF punto = mappa_.PuntoMappa({x, y});
    Pannello(1)->setText(TestoPosizione(punto, stato_.Separatori.decimale));
    const auto* punti = dynamic_cast<const LayerVettoriale*>(mappa_.Layer(QStringLiteral("punti")));
    if (!punti || !punti->Dati())
        return;
    const std::vector<RecordMappa> trovati =
        punti->Identify(punto, mappa_.DistanzaMappa(PixelIdentifica));
    const int campo = punti->Dati()->PosizioneCampo(QStringLiteral("Punto"));
    if (trovati.empty() || campo < 0)
        return;
    mappa_.setToolTip(trovati.front().Campo(campo).toString().trimmed());
}

void StrumentiMappa::DopoDisegnoLayer(int posizione) {
    if (posizione == 0 && lineaMisurata_) {
        mappa_.DisegnaForma(*lineaMisurata_, simboloMisura_);
        lineaMisurata_.reset();
    }
    Pannello(2)->setText(TestoScala(Scala()));
}

bool StrumentiMappa::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (mouse->button() == Qt::RightButton) {
            MenuScale(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QObject::eventFilter(oggetto, evento);
}

// The standard scales; the one chosen is set twice, since the first setting may be widened to
// the control's proportions. The history is not pushed.
void StrumentiMappa::MenuScale(const QPoint& puntoSchermo) {
    if (!popup_)
        return;
    AzzeraMenuPopup(*popup_);
    for (std::size_t i = 0; i < ScaleStandard.size(); ++i) {
        QAction* voce = popup_->Zzpregeo(static_cast<int>(i));
        voce->setText(VoceScala(ScaleStandard[i]));
        voce->setVisible(true);
    }
    stato_.ValoreScambio = QStringLiteral("-1");
    popup_->Mostra(puntoSchermo);
    bool numero = false;
    const int scelta = stato_.ValoreScambio.toInt(&numero);
    if (!numero || scelta < 0 || scelta >= static_cast<int>(ScaleStandard.size()))
        return;
    try {
        ImpostaScala(ScaleStandard[static_cast<std::size_t>(scelta)]);
    } catch (const std::exception& eccezione) {
        ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
    }
}

void StrumentiMappa::ImpostaScala(int scala) {
    Rettangolo r = mappa_.Estensione();
    r = EstensionePerScala(r, scala, Scala());
    mappa_.ImpostaEstensione(r);
    r = EstensionePerScala(r, scala, Scala());
    mappa_.ImpostaEstensione(r);
}

void StrumentiMappa::Etichette(bool accese) {
    ImpostaEtichetteTemi(mappa_, etichette_, accese);
    mappa_.Aggiorna();
}

void StrumentiMappa::Zoom(double fattore) {
    Rettangolo copia = mappa_.Estensione();
    StoriaZoomDi(stato_).Aggiungi(copia);
    copia.ScalaRettangolo(fattore);
    mappa_.ImpostaEstensione(copia);
}

void StrumentiMappa::ClicPulsante(const QString& chiave) {
    const auto comando = [this](const std::function<void()>& c) {
        if (c)
            Tollerato(interazione_, c);
    };
    if (chiave == QLatin1String("Prop")) {
        comando(Prop);
    } else if (chiave == QLatin1String("Aggiorna")) {
        comando(GraficizzaPF);
        comando(CaricaTemi);
    } else if (chiave == QLatin1String("Full")) {
        Rettangolo completa = mappa_.EstensioneCompleta();
        completa.ScalaRettangolo(1.1);
        mappa_.ImpostaEstensione(completa);
    } else if (chiave == QLatin1String("ZoomIn")) {
        Zoom(0.5);
    } else if (chiave == QLatin1String("ZoomOut")) {
        Zoom(2.0);
    } else if (chiave == QLatin1String("ZoomPrec")) {
        // An empty entry (nothing pushed yet) leaves the view as it is.
        mappa_.ImpostaEstensione(StoriaZoomDi(stato_).Precedente());
    } else if (chiave == QLatin1String("Label")) {
        Etichette(Premuto("Label"));
    } else if (chiave == QLatin1String("Sfondo")) {
        comando(ImportaSfondo);
    } else if (chiave == QLatin1String("Punti")) {
        if (Punti)
            Tollerato(interazione_, [this] { Punti(Premuto("Punti")); });
    } else if (chiave == QLatin1String("Stampa") && stampante_) {
        // A map that did not print is said so: the user would otherwise wait for a sheet.
        try {
            mappa_.Stampa(*stampante_, QString::fromLatin1(DocumentoCartina));
        } catch (const std::exception& eccezione) {
            ConcludiConErrore(interazione_, ErroreDaEccezione(eccezione));
        }
    }
    mappa_.ImpostaPuntatore(Premuto("Zoom")  ? PuntatoreZoom
                            : Premuto("Pan") ? PuntatorePanoramica
                                             : PuntatoreNormale);
}

} // namespace gravo
