/*
 * Shows the map's layers in a tree and lets the user edit the look of the chosen one. Choosing a
 * node copies the layer's values into the detail controls; Applica copies them back into the layer
 * and refreshes the map, so until then edits live in the controls alone. The name of the layer on
 * show is the link between the two steps: it is looked up again in the map each time, and an empty
 * name means there is nothing to apply. Background layers can also be removed through a context
 * menu, which acts on the map at once.
 */
#include "map/ui/elenco_temi.h"

#include "app/core/stato_programma.h"
#include "app/ui/menu_popup.h"
#include "map/ui/casella_colore.h"
#include "map/ui/tipi_linea.h"
#include "platform/ini/file_ini.h"
#include "platform/interazione/interazione.h"
#include "platform/mappa/mappa.h"
#include "platform/testo/numeri_runtime.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace gravo {

namespace {

// These two strings are the keys and tags of the group nodes and are also compared with each
// layer's Tag, so they must match the tags given to the layers. The titles on screen are set apart
// from them in CaricaAlbero.
constexpr auto GruppoBase = "Base";
constexpr auto GruppoSfondo = "Sfondo";
constexpr auto VoceEliminaSfondo = "Elimina tema di sfondo";

// The position in the list is the style code stored in the symbol: "Triangoli" is 2. Reordering
// the entries, or inserting one before the end, would change the meaning of styles already set.
constexpr const char* StiliPunti[] = {"Cerchi", "Quadrati", "Triangoli", "Croci"};
// Position is the style code here too, from 0 for "Pieno" to 10 for "Righe retinato scuro".
constexpr const char* StiliPoligoni[] = {"Pieno",
                                         "Trasparente",
                                         "Righe orizzontali",
                                         "Righe verticali",
                                         "Righe diagonali sinistre",
                                         "Righe diagonali destre",
                                         "Righe incrociate verticali",
                                         "Righe incrociate oblique",
                                         "Righe retinato chiaro",
                                         "Righe retinato",
                                         "Righe retinato scuro"};

// A node's key and tag, as the tree keeps them.
constexpr int RuoloChiave = Qt::UserRole;
constexpr int RuoloTag = Qt::UserRole + 1;

// The design size, 3855 x 6615 twips.
constexpr int LarghezzaProgetto = 3855;
constexpr int AltezzaProgetto = 6615;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

QString Chiave(const QTreeWidgetItem* nodo) {
    return nodo->data(0, RuoloChiave).toString();
}

// The largest symbol and label sizes the boxes take, in pixels: a size typed as "1e9" would
// make every redraw of the map paint a marker of a billion pixels.
constexpr double MassimoSimbolo = 100;
constexpr double MassimoEtichette = 200;

// A size typed in a box, within 0 and `massimo`.
double Dimensione(const QString& testo, double massimo) {
    // Values that are not finite become 0, the others are brought within the limits: with a
    // maximum of 100, "1e9" gives 100 and "-3" gives 0. An empty box gives 0 as well.
    const double valore = Val(testo);
    return std::isfinite(valore) ? std::clamp(valore, 0.0, massimo) : 0.0;
}

QString TagNodo(const QTreeWidgetItem* nodo) {
    return nodo->data(0, RuoloTag).toString();
}

// A list position for a style code; none (-1) for a code the list has no item for.
int Posizione(const QComboBox* elenco, int codice) {
    // The list of point styles has 4 items, so code 3 selects the last one and code 4 gives -1,
    // which leaves the box without a selection. ClicApplica relies on that -1 to keep the layer's
    // own style.
    return codice >= 0 && codice < elenco->count() ? codice : -1;
}

} // namespace

ElencoTemi::ElencoTemi(StatoProgramma& stato, Interazione& interazione, Mappa& MappaCorrente,
                       MenuPopup* popup, QWidget* parent)
    : ModuloCampi(stato, interazione, parent), mappa_(MappaCorrente), popup_(popup) {
    setObjectName(QStringLiteral("ElencoTemi"));
    setWindowTitle(QStringLiteral("Elenco temi"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The controls have to exist before the tree is loaded, because loading ends by choosing the
    // first node, and that hides the detail group.
    CreaControlli();
    Protetto([this] { CaricaAlbero(); });
}

CasellaColore* ElencoTemi::Colore(int indice) const {
    // The boxes are numbered from 1, the array from 0: 1 is the symbol's colour, 2 its outline and
    // 3 the label text.
    Q_ASSERT(indice >= 1 && indice <= 3);
    return colore_[static_cast<std::size_t>(indice - 1)];
}

void ElencoTemi::CreaControlli() {
    navig_ = new QTreeWidget(this);
    navig_->setObjectName(QStringLiteral("Navig"));
    navig_->setHeaderHidden(true);
    // In a Qt item view the mouse events reach the viewport, not the tree widget itself, so the
    // filter for the right button has to sit there.
    navig_->viewport()->installEventFilter(this);
    connect(navig_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* nodo) { Protetto([this, nodo] { ScegliNodo(nodo); }); });
    // Only nodes without a parent get the folder icons, open or closed to match their state; the
    // layers inside a group keep the file icon.
    const auto cartella = [this](QTreeWidgetItem* nodo) {
        if (!nodo->parent())
            nodo->setIcon(0, style()->standardIcon(nodo->isExpanded() ? QStyle::SP_DirOpenIcon
                                                                      : QStyle::SP_DirClosedIcon));
    };
    connect(navig_, &QTreeWidget::itemExpanded, this, cartella);
    connect(navig_, &QTreeWidget::itemCollapsed, this, cartella);

    dettagli_ = new QGroupBox(this);
    dettagli_->setObjectName(QStringLiteral("Dettagli"));
    visibile_ = new QCheckBox(QStringLiteral("Visibile"), dettagli_);
    visibile_->setObjectName(QStringLiteral("Visibile"));
    for (int i = 0; i < 3; ++i) {
        colore_[static_cast<std::size_t>(i)] = new CasellaColore(dettagli_);
        colore_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Colore%1").arg(i + 1));
        // The index is captured by value, as the loop variable is gone when the click comes, and
        // is shifted to the numbering from 1 that ScegliColore expects.
        connect(colore_[static_cast<std::size_t>(i)], &CasellaColore::clic, this,
                [this, i] { ScegliColore(i + 1); });
    }
    etichettaStile_ = new QLabel(QStringLiteral("Stile"), dettagli_);
    stile_ = new QComboBox(dettagli_);
    stile_->setObjectName(QStringLiteral("Stile"));
    tl_ = new QComboBox(dettagli_);
    tl_->setObjectName(QStringLiteral("TL"));
    bordo_ = new QCheckBox(QStringLiteral("Bordo"), dettagli_);
    bordo_->setObjectName(QStringLiteral("Bordo"));
    etichettaBordo_ = new QLabel(QStringLiteral("Colore bordo"), dettagli_);
    etichette_ = new QCheckBox(QStringLiteral("Etichette"), dettagli_);
    etichette_->setObjectName(QStringLiteral("Etichette"));
    etichettaColoreTesto_ = new QLabel(QStringLiteral("Colore testo"), dettagli_);
    command1_ = new QPushButton(QStringLiteral("Render ..."), dettagli_);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setEnabled(false);
    // The calls pass no index, while the rest of the form reaches these boxes through
    // DimensioneSimbolo, FontEtichette and DimensioneEtichette. Their order must therefore agree
    // with those constants, and they must come before the grid below, which places the boxes.
    AggiungiCasella({QStringLiteral("AOL"), 10, QStringLiteral("Dimens.")}, dettagli_);
    AggiungiCasella({QStringLiteral("AOL"), 50, QStringLiteral("Font")}, dettagli_);
    AggiungiCasella({QStringLiteral("AOL"), 10, QStringLiteral("Dimens.")}, dettagli_);

    auto* griglia = new QGridLayout(dettagli_);
    griglia->addWidget(visibile_, 0, 0);
    griglia->addWidget(new QLabel(QStringLiteral("Colore"), dettagli_), 0, 1);
    griglia->addWidget(Colore(1), 0, 2);
    griglia->addWidget(etichettaStile_, 1, 0);
    griglia->addWidget(stile_, 1, 1, 1, 2);
    // The line-type list shares its cell with the style list. ListaLinee, ListaPunti and
    // ListaPoligoni keep just one of the two visible.
    griglia->addWidget(tl_, 1, 1, 1, 2);
    griglia->addWidget(Deslbl(DimensioneSimbolo), 2, 0);
    griglia->addWidget(Dati(DimensioneSimbolo), 2, 1, 1, 2);
    griglia->addWidget(bordo_, 3, 0);
    griglia->addWidget(etichettaBordo_, 3, 1);
    griglia->addWidget(Colore(2), 3, 2);
    griglia->addWidget(etichette_, 4, 0);
    griglia->addWidget(Deslbl(FontEtichette), 5, 0);
    griglia->addWidget(Dati(FontEtichette), 5, 1, 1, 2);
    griglia->addWidget(Deslbl(DimensioneEtichette), 6, 0);
    griglia->addWidget(Dati(DimensioneEtichette), 6, 1, 1, 2);
    griglia->addWidget(etichettaColoreTesto_, 7, 1);
    griglia->addWidget(Colore(3), 7, 2);
    griglia->addWidget(command1_, 8, 0, 1, 3, Qt::AlignLeft);
    griglia->setColumnStretch(1, 1);

    applica_ = new QPushButton(QStringLiteral("Applica"), this);
    applica_->setObjectName(QStringLiteral("Applica"));
    // In a dialog, Qt lets Enter press an auto-default button; with this off, Enter typed in a box
    // does not apply the edits.
    applica_->setAutoDefault(false);
    connect(applica_, &QPushButton::clicked, this, [this] { Protetto([this] { ClicApplica(); }); });

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(navig_, 1);
    colonna->addWidget(dettagli_);
    auto* fondo = new QHBoxLayout;
    fondo->addStretch();
    fondo->addWidget(applica_);
    colonna->addLayout(fondo);
    // The line types are filled in once here, whereas the style list is refilled at each choice
    // because points and polygons share it.
    RiempiTipiLinea(*tl_);
    resize(PixelDaTwips(LarghezzaProgetto), PixelDaTwips(AltezzaProgetto));
}

void ElencoTemi::CaricaAlbero() {
    // The groups are created before the layers, since each layer looks for its parent among the
    // top-level nodes by comparing their key with its tag.
    navig_->clear();
    for (const char* gruppo : {GruppoBase, GruppoSfondo}) {
        auto* nodo = new QTreeWidgetItem(navig_);
        nodo->setText(0, U(gruppo) == QLatin1String(GruppoBase)
                             ? QStringLiteral("Elementi di base")
                             : QStringLiteral("Elementi di sfondo"));
        nodo->setData(0, RuoloChiave, U(gruppo));
        nodo->setData(0, RuoloTag, U(gruppo));
        nodo->setExpanded(true);
        nodo->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    }
    for (int i = 0; i < mappa_.NumeroLayer(); ++i) {
        const LayerMappa& layer = *mappa_.Layer(i);
        // A layer of neither group shows on its own, at the top of the tree.
        QTreeWidgetItem* gruppo = nullptr;
        for (int g = 0; g < navig_->topLevelItemCount(); ++g)
            if (Chiave(navig_->topLevelItem(g)) == layer.Tag)
                gruppo = navig_->topLevelItem(g);
        auto* nodo = gruppo ? new QTreeWidgetItem(gruppo) : new QTreeWidgetItem(navig_);
        nodo->setText(0, layer.Name);
        // The node keeps the layer's name and not a pointer, so a layer that has since left the
        // map is noticed when the name is looked up.
        nodo->setData(0, RuoloChiave, layer.Name);
        nodo->setData(0, RuoloTag, layer.Tag);
        nodo->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
    // The first top-level node is the base group, so the window starts with the details hidden.
    ScegliNodo(navig_->topLevelItem(0));
}

void ElencoTemi::MostraDettagli(bool mostra) {
    dettagli_->setVisible(mostra);
    // Clearing the name along with the group makes ClicApplica return without touching a layer.
    if (!mostra)
        layerDettagli_.clear();
}

void ElencoTemi::ListaLinee() {
    tl_->setVisible(true);
    stile_->setVisible(false);
}

void ElencoTemi::ListaPoligoni() {
    tl_->setVisible(false);
    stile_->setVisible(true);
    // The list may still hold the point styles. Adding the first item to an empty combo box
    // selects it, so the caller must set the position afterwards, also when it is -1.
    stile_->clear();
    for (const char* voce : StiliPoligoni)
        stile_->addItem(U(voce));
}

void ElencoTemi::ListaPunti() {
    tl_->setVisible(false);
    stile_->setVisible(true);
    stile_->clear();
    for (const char* voce : StiliPunti)
        stile_->addItem(U(voce));
}

void ElencoTemi::MostraBordo(bool mostra) {
    for (QWidget* w : std::initializer_list<QWidget*>{bordo_, etichettaBordo_, Colore(2)})
        w->setVisible(mostra);
}

void ElencoTemi::MostraEtichette(bool mostra) {
    // The whole label group goes on or off together, captions included; ScegliNodo shows it for
    // point layers only.
    for (QWidget* w : std::initializer_list<QWidget*>{
             etichette_, Deslbl(FontEtichette), Dati(FontEtichette), Deslbl(DimensioneEtichette),
             Dati(DimensioneEtichette), etichettaColoreTesto_, Colore(3)})
        w->setVisible(mostra);
}

// A group hides the details; a theme shows its layer's values. Edits not applied are dropped.
void ElencoTemi::ScegliNodo(QTreeWidgetItem* nodo) {
    if (nodo)
        navig_->setCurrentItem(nodo);
    // Being at the top of the tree is not enough to be a group, because a layer with neither tag
    // stands there too; the key tells them apart.
    const bool gruppo =
        nodo && !nodo->parent() &&
        (Chiave(nodo) == QLatin1String(GruppoBase) || Chiave(nodo) == QLatin1String(GruppoSfondo));
    if (!nodo || gruppo) {
        MostraDettagli(false);
        return;
    }
    const QString nome = Chiave(nodo);
    MostraDettagli(true);
    layerDettagli_ = nome;
    dettagli_->setTitle(QStringLiteral("Dettagli [") + nome + QStringLiteral("]"));
    // The tree is not updated when the map changes elsewhere, so the layer behind a node may be
    // gone.
    LayerMappa* layer = mappa_.Layer(nome);
    if (!layer)
        throw Errore(91, QStringLiteral("Il tema %1 non è più nella mappa.").arg(nome));
    visibile_->setChecked(layer->Visible);
    // Symbol and labels exist only on vector layers; for another kind of layer just the visibility
    // is loaded, and ClicApplica writes back no more than that.
    auto* vettoriale = dynamic_cast<LayerVettoriale*>(layer);
    if (!vettoriale)
        return;
    const Simbolo& s = vettoriale->Symbol;
    Colore(1)->ImpostaColore(s.Color);
    switch (vettoriale->ShapeType()) {
    case static_cast<int>(TipoForma::Punto):
        ListaPunti();
        stile_->setCurrentIndex(Posizione(stile_, s.Style));
        ImpostaTesto(DimensioneSimbolo, QString::number(s.Size));
        MostraBordo(true);
        bordo_->setChecked(s.Outline);
        Colore(2)->ImpostaColore(s.OutlineColor);
        MostraEtichette(true);
        CaricaEtichette(*vettoriale);
        break;
    case static_cast<int>(TipoForma::Linea):
        ListaLinee();
        tl_->setCurrentIndex(Posizione(tl_, s.Style));
        ImpostaTesto(DimensioneSimbolo, QString::number(s.Size));
        MostraBordo(false);
        MostraEtichette(false);
        break;
    // Polygons have no size to load, and ClicApplica does not read the size box for them either.
    case static_cast<int>(TipoForma::Poligono):
        ListaPoligoni();
        stile_->setCurrentIndex(Posizione(stile_, s.Style));
        MostraBordo(true);
        bordo_->setChecked(s.Outline);
        Colore(2)->ImpostaColore(s.OutlineColor);
        MostraEtichette(false);
        break;
    default:
        break;
    }
}

// The label group shows the layer's labels: on when they show, their font, their size in
// pixels (empty while the heights come from a field of the data) and their colour.
void ElencoTemi::CaricaEtichette(const LayerVettoriale& layer) {
    if (const auto* etichette = std::get_if<RenditoreEtichette>(&layer.Renderer)) {
        // The box is ticked only if the labels are active and have a field to take their text
        // from: an active renderer with an empty field shows as off.
        etichette_->setChecked(etichette->Attivo && !etichette->Campo.isEmpty());
        ImpostaTesto(FontEtichette, etichette->Testo.Font);
        // The empty text has a meaning on the way back: it is read as size 0, and ApplicaEtichette
        // then leaves the height field in charge.
        ImpostaTesto(DimensioneEtichette, etichette->CampoAltezza.isEmpty()
                                              ? QString::number(etichette->Testo.Altezza)
                                              : QString());
        Colore(3)->ImpostaColore(etichette->Testo.Color);
    } else if (const auto* testi = std::get_if<RenditoreTestiDisegno>(&layer.Renderer)) {
        etichette_->setChecked(testi->Attivo && testi->TestoAttivo);
    } else {
        etichette_->setChecked(false);
    }
}

void ElencoTemi::ClicApplica() {
    // With a group chosen the details are hidden and the name is empty, so there is no layer to
    // write to.
    if (!dettagli_->isVisible() || layerDettagli_.isEmpty())
        return;
    LayerMappa* layer = mappa_.Layer(layerDettagli_);
    if (!layer)
        throw Errore(91, QStringLiteral("Il tema %1 non è più nella mappa.").arg(layerDettagli_));
    layer->Visible = visibile_->isChecked();
    if (auto* vettoriale = dynamic_cast<LayerVettoriale*>(layer)) {
        Simbolo& s = vettoriale->Symbol;
        s.Color = Colore(1)->Colore();
        // A style the list has no item for stays as the layer has it.
        const auto stile = [](const QComboBox* elenco, int attuale) {
            // With 4 point styles, a layer whose style code is 7 was loaded as -1; unless the user
            // picks an item, 7 is written back unchanged.
            return elenco->currentIndex() >= 0 ? elenco->currentIndex() : attuale;
        };
        switch (vettoriale->ShapeType()) {
        case static_cast<int>(TipoForma::Punto):
            s.Style = stile(stile_, s.Style);
            s.Size = Dimensione(Testo(DimensioneSimbolo), MassimoSimbolo);
            s.Outline = bordo_->isChecked();
            s.OutlineColor = Colore(2)->Colore();
            ApplicaEtichette(*vettoriale);
            break;
        case static_cast<int>(TipoForma::Linea):
            s.Style = stile(tl_, s.Style);
            s.Size = Dimensione(Testo(DimensioneSimbolo), MassimoSimbolo);
            break;
        case static_cast<int>(TipoForma::Poligono):
            s.Outline = bordo_->isChecked();
            s.OutlineColor = Colore(2)->Colore();
            s.Style = stile(stile_, s.Style);
            break;
        default:
            break;
        }
    }
    // One refresh after all the values are in the layer, also for layers that are not vector ones,
    // whose visibility may have changed.
    mappa_.Aggiorna();
}

// The labels of a point layer: switched on or off, in the font, size and colour shown. A layer
// without labels gets them from its field "Punto", or its first field when it has none.
void ElencoTemi::ApplicaEtichette(LayerVettoriale& layer) {
    if (auto* testi = std::get_if<RenditoreTestiDisegno>(&layer.Renderer)) {
        // Both flags are set together, because CaricaEtichette shows the labels as on only when
        // both are.
        testi->Attivo = testi->TestoAttivo = etichette_->isChecked();
        return;
    }
    auto* etichette = std::get_if<RenditoreEtichette>(&layer.Renderer);
    if (!etichette) {
        // Nothing is created when the box is not ticked or there is no field to read. The layer
        // then keeps the renderer it has.
        if (!etichette_->isChecked() || !layer.Dati() || layer.Dati()->Campi().isEmpty())
            return;
        // The assignment replaces whatever renderer the layer held with a label renderer of
        // default values; the pointer has to be fetched again, as the earlier one is null.
        layer.Renderer = RenditoreEtichette{};
        etichette = std::get_if<RenditoreEtichette>(&layer.Renderer);
    }
    if (etichette->Campo.isEmpty() && layer.Dati() && !layer.Dati()->Campi().isEmpty())
        etichette->Campo = layer.Dati()->PosizioneCampo(QStringLiteral("Punto")) >= 0
                               ? QStringLiteral("Punto")
                               : layer.Dati()->Campi().constFirst();
    // Switching off changes just this flag and leaves the field name, so ticking the box again
    // brings back the same labels.
    etichette->Attivo = etichette_->isChecked();
    // A blank box keeps the font the labels already have.
    if (!Testo(FontEtichette).trimmed().isEmpty())
        etichette->Testo.Font = Testo(FontEtichette).trimmed();
    const double altezza = Dimensione(Testo(DimensioneEtichette), MassimoEtichette);
    // Only a positive size counts: "12" sets a fixed height of 12 and clears the height field,
    // which would otherwise go on supplying the heights. Empty, zero or negative input changes
    // neither.
    if (altezza > 0) {
        etichette->Testo.Altezza = altezza;
        etichette->CampoAltezza.clear();
    }
    etichette->Testo.Color = Colore(3)->Colore();
}

void ElencoTemi::ScegliColore(int indice) {
    // When the choice returns nothing the box keeps its colour. A new colour stays in the box
    // until ClicApplica copies it into the layer.
    if (const auto scelto = interazione_.scegliColore(Colore(indice)->Colore()))
        Colore(indice)->ImpostaColore(*scelto);
}

void ElencoTemi::DoppioClicCasella(int casella) {
    // The two size boxes have no chooser, so a double click there does nothing.
    if (casella != FontEtichette)
        return;
    if (const auto scelto = interazione_.scegliFont(Testo(FontEtichette)))
        ImpostaTesto(FontEtichette, *scelto);
}

bool ElencoTemi::eventFilter(QObject* oggetto, QEvent* evento) {
    // The right press is consumed here and never reaches the tree, so it does not move the
    // selection: the menu is about the current node, even if the mouse is over another one.
    if (oggetto == navig_->viewport() && evento->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        if (mouse->button() == Qt::RightButton) {
            const QPoint punto = mouse->globalPosition().toPoint();
            Protetto([this, punto] { MenuTema(punto); });
            return true;
        }
    }
    return ModuloCampi::eventFilter(oggetto, evento);
}

// Only a background theme, not its group, can be removed; nothing asks for confirmation.
void ElencoTemi::MenuTema(const QPoint& puntoSchermo) {
    QTreeWidgetItem* nodo = navig_->currentItem();
    // The group node and its themes carry the same tag; only the key separates them, being the
    // layer's name for a theme. The popup is optional, and without one there is no menu.
    if (!popup_ || !nodo || TagNodo(nodo) != QLatin1String(GruppoSfondo) ||
        Chiave(nodo) == QLatin1String(GruppoSfondo))
        return;
    AzzeraMenuPopup(*popup_);
    popup_->Zzpregeo(0)->setText(U(VoceEliminaSfondo));
    popup_->Zzpregeo(0)->setVisible(true);
    // The answer comes back through this shared value. It is set to "-1" first so that an old "0"
    // cannot pass for a choice; after the menu only "0", the first entry, leads to the removal.
    stato_.ValoreScambio = QStringLiteral("-1");
    popup_->Mostra(puntoSchermo);
    if (stato_.ValoreScambio != QLatin1String("0"))
        return;
    // The name is copied before the node is deleted, and the layer is searched by it because the
    // map removes by position, which the tree does not keep. If no layer has the name, both tree
    // and map stay as they are.
    const QString nome = Chiave(nodo);
    int posizione = -1;
    for (int i = 0; i < mappa_.NumeroLayer() && posizione < 0; ++i)
        if (mappa_.Layer(i)->Name == nome)
            posizione = i;
    if (posizione < 0)
        return;
    delete nodo;
    mappa_.RimuoviLayer(posizione);
    // Deleting the node makes the tree settle on another current item, or none. Choosing it again
    // replaces the details of the removed layer, and a null node just hides them.
    ScegliNodo(navig_->currentItem());
}

QPoint ElencoTemi::PosizioneIniziale(QSize dimensione) const {
    // The base class supplies the starting corner, and each coordinate is replaced on its own if
    // the INI file has it, so a file with only "Top" still gives a complete position.
    QPoint angolo = ModuloCampi::PosizioneIniziale(dimensione);
    const QString sezione = QString::fromLatin1(SezioneElencoTemi);
    if (const auto alto = LeggiIni(sezione, QStringLiteral("Top"), stato_.FileIni()))
        angolo.setY(static_cast<int>(Val(*alto)));
    if (const auto sinistra = LeggiIni(sezione, QStringLiteral("Left"), stato_.FileIni()))
        angolo.setX(static_cast<int>(Val(*sinistra)));
    return angolo;
}

void ElencoTemi::ScaricaModulo() {
    const QString sezione = QString::fromLatin1(SezioneElencoTemi);
    ScriviIni(sezione, QStringLiteral("Top"), stato_.FileIni(), QString::number(TwipsDaPixel(y())));
    ScriviIni(sezione, QStringLiteral("Left"), stato_.FileIni(),
              QString::number(TwipsDaPixel(x())));
}

void ApriElencoTemi(StatoProgramma& stato, Interazione& interazione, Mappa& MappaCorrente,
                    MenuPopup* popup, QWidget* parent) {
    // The dialog lives on the stack for the length of exec, so the call returns only once the
    // window is closed.
    ElencoTemi dialogo(stato, interazione, MappaCorrente, popup, parent);
    dialogo.exec();
}

} // namespace gravo
