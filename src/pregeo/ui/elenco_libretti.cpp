/*
 * Fills the list in the constructor, first from the window settings in the ini file, then from the
 * archive, and keeps the grid's rows in step with the ids in `id_`. A choice is stored in
 * `scelta_` and the window then closes; `ScegliLibretto` reads it once the modal loop has ended.
 * `ScaricaModulo` writes size and column widths back under the keys the constructor reads.
 */
#include "pregeo/ui/elenco_libretti.h"

#include "app/core/geometria_finestra.h"
#include "app/core/stato_programma.h"
#include "app/ui/f_zoom.h"
#include "platform/griglia/griglia.h"
#include "platform/ini/file_ini.h"
#include "platform/interazione/interazione.h"
#include "platform/tastiera/codice_tasto.h"
#include "platform/twips.h"
#include "pregeo/core/archivio_pregeo.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace gravo {

namespace {

using A = Allineamento;

constexpr int Colonne = 7;
constexpr int ColonnaProtocollo = 1;
constexpr const char* Intestazioni[Colonne] = {"",       "Prot.",   "Anno", "cod.",
                                               "Foglio", "Tecnico", "F"};
constexpr A Allineamenti[Colonne] = {A::DestraCentro, A::DestraCentro, A::CentroCentro,
                                     A::CentroCentro, A::CentroCentro, A::SinistraAlto,
                                     A::SinistraAlto};
// The design size, twips; the window never gets smaller than the least one.
constexpr QSize MisuraIniziale(9000, 6000);
constexpr QSize MisuraMinima(1000, 4000);
// The zoom opens this far below and right of the list's corner, in twips.
constexpr QPoint ScostamentoZoom(250, 1200);

// Ini key of a column's width, used for both reading and writing: column 0 gives "Colonna0",
// column 6 "Colonna6". With another form the widths already stored would no longer be found.
QString Chiave(int colonna) {
    return QStringLiteral("Colonna%1").arg(colonna);
}

} // namespace

ElencoLibretti::ElencoLibretti(StatoProgramma& stato, Interazione& interazione, QWidget* parent)
    : ModuloCampi(stato, interazione, parent), lavori_(new Griglia(this)),
      command1_(new QPushButton(QStringLiteral("&File ..."), this)),
      btUscita_(new QPushButton(QStringLiteral("&Chiudi"), this)) {
    setObjectName(QStringLiteral("ElencoLibretti"));
    setWindowTitle(QStringLiteral("Elenco Libretti"));
    lavori_->setObjectName(QStringLiteral("Lavori"));
    command1_->setObjectName(QStringLiteral("Command1"));
    btUscita_->setObjectName(QStringLiteral("BtUscita"));
    ImpostaPulsanteChiudi(btUscita_);
    auto* schede = new QTabBar(this);
    schede->addTab(QStringLiteral("Generale"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(schede);
    colonna->addWidget(lavori_, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(command1_);
    pulsanti->addWidget(btUscita_);
    colonna->addLayout(pulsanti);
    setMinimumSize(PixelDaTwips(MisuraMinima.width()), PixelDaTwips(MisuraMinima.height()));

    const QString ini = stato_.FileIni();
    const GeometriaFinestra g = LeggiGeometria(ini, QString::fromLatin1(SezioneLibretti));
    // Width and height fall back on the design size separately, so a stored width still counts
    // when the height is missing.
    resize(PixelDaTwips(g.larghezza.value_or(MisuraIniziale.width())),
           PixelDaTwips(g.altezza.value_or(MisuraIniziale.height())));
    if (g.stato == StatoFinestra::Massimizzata)
        setWindowState(Qt::WindowMaximized);

    ModelloGriglia& m = lavori_->modello();
    m.setCols(Colonne);
    // The heading and one blank row: what remains when the archive is unavailable or fails to
    // load, so that the row 1 selected at the end exists.
    m.setRows(2);
    m.setFixedRows(1);
    m.setFixedCols(1);
    // Only a default, measured in the window's font; it must precede the loop, which replaces it
    // when a width for column 0 is stored.
    m.setColWidth(0, TwipsDaPixel(QFontMetrics(font()).horizontalAdvance(QStringLiteral(" 00 "))));
    for (int c = 0; c < Colonne; ++c) {
        m.setTextMatrix(0, c, QString::fromLatin1(Intestazioni[c]));
        m.setColAlignment(c, Allineamenti[c]);
        m.setFixedAlignment(c, c == 0 ? A::DestraCentro : A::CentroCentro);
        if (const auto larghezza =
                LeggiLarghezzaColonna(ini, QString::fromLatin1(SezioneLibretti), Chiave(c)))
            m.setColWidth(c, *larghezza);
    }

    connect(command1_, &QPushButton::clicked, this, [this] {
        // Set before `close()`, because the caller reads the choice as soon as the modal loop
        // ends.
        scelta_ = {SceltaLibretto::File, 0};
        close();
    });
    connect(btUscita_, &QPushButton::clicked, this, &QWidget::close);
    connect(lavori_, &Griglia::doppioClic, this, [this] { Scegli(); });
    connect(lavori_, &Griglia::tastoPremuto, this, [this](int codice, QKeyEvent* evento) {
        if (codice == TastoInvio) {
            // Marks the key as used: an Enter passed on to a dialog could press its default
            // button.
            evento->accept();
            Scegli();
        }
    });
    connect(lavori_, &Griglia::tastoRilasciato, this, [this](int codice, QKeyEvent* evento) {
        if (codice == TastoF2) {
            evento->accept();
            Zoom();
        }
    });
    // This runs before the window is shown, so the message about a missing PREGEO comes first; the
    // list opens all the same.
    if (ArchivioDisponibile())
        LeggiLibrettiArchivio();
    m.setRow(1);
    m.setCol(1);
}

// Tests only whether path 0 is set; the archive itself is read from path 1. It gives the message
// itself, so callers just return on false.
bool ElencoLibretti::ArchivioDisponibile() {
    if (!stato_.PercorsiPregeo[0].isEmpty())
        return true;
    interazione_.messaggio(
        MessaggioPregeoNonDisponibile(stato_.PercorsiPregeo[1], stato_.FileIni()));
    return false;
}

// A failing archive is said; the list then stays empty and "&File ..." still works.
void ElencoLibretti::LeggiLibrettiArchivio() {
    Protetto([this] {
        // Read in full before the grid is touched: if this throws, the blank row and the empty
        // `id_` stay as they were.
        const std::vector<VoceArchivio> voci =
            LeggiLibretti(PercorsoArchivioPregeo(stato_.PercorsiPregeo[1]));
        ModelloGriglia& m = lavori_->modello();
        // At least one row below the heading: 3 books give 4 rows, no books give 2, with row 1
        // blank.
        m.setRows(1 + std::max<int>(static_cast<int>(voci.size()), 1));
        for (std::size_t i = 0; i < voci.size(); ++i) {
            const VoceArchivio& v = voci[i];
            const int r = static_cast<int>(i) + 1;
            const QString celle[Colonne] = {QString::number(r), v.protocollo, v.anno, v.codice,
                                            v.foglio,           v.tecnico,    v.stato};
            for (int c = 0; c < Colonne; ++c)
                m.setTextMatrix(r, c, celle[c]);
            // Appended in row order, so row r has its id at index r - 1. Sorting or removing grid
            // rows without doing the same here would hand back the wrong book.
            id_.push_back(v.id);
        }
    });
}

// Serves both double click and Enter. Availability is asked again, so without PREGEO each attempt
// repeats the message instead of silently doing nothing.
void ElencoLibretti::Scegli() {
    if (!ArchivioDisponibile())
        return;
    const ModelloGriglia& m = lavori_->modello();
    const int riga = m.Row();
    // Refuses the heading, the blank row of an empty list (with no ids, row 1 is already past the
    // end) and a book without a protocol, which is listed but cannot be chosen.
    if (riga < 1 || riga > static_cast<int>(id_.size()) ||
        m.TextMatrix(riga, ColonnaProtocollo).isEmpty())
        return;
    scelta_ = {SceltaLibretto::Archivio, id_[static_cast<std::size_t>(riga - 1)]};
    close(); // closed as by "&Chiudi", so that the window's settings are stored
}

void ElencoLibretti::Zoom() {
    Protetto([this] {
        const ModelloGriglia& m = lavori_->modello();
        // The window's position is in pixels and the offset in twips, so the position is converted
        // before the two are added.
        const QPoint angolo(TwipsDaPixel(x()) + ScostamentoZoom.x(),
                            TwipsDaPixel(y()) + ScostamentoZoom.y());
        MostraZoom(m.TextMatrix(0, m.Col()), m.Text(), angolo, this);
    });
}

void ElencoLibretti::ScaricaModulo() {
    const QString ini = stato_.FileIni();
    GeometriaFinestra g;
    g.stato = isMaximized() ? StatoFinestra::Massimizzata : StatoFinestra::Normale;
    g.altezza = TwipsDaPixel(height());
    g.larghezza = TwipsDaPixel(width());
    ScriviGeometria(ini, QString::fromLatin1(SezioneLibretti), g);
    for (int c = 0; c < Colonne; ++c)
        ScriviIni(QString::fromLatin1(SezioneLibretti), Chiave(c), ini,
                  QString::number(lavori_->modello().ColWidth(c)));
}

// Leaving without a choice keeps the initial `Nessuna` with id 0, so callers must test `tipo`
// before using `id`.
SceltaLibretto ScegliLibretto(StatoProgramma& stato, Interazione& interazione, QWidget* parent) {
    ElencoLibretti elenco(stato, interazione, parent);
    elenco.exec();
    return elenco.Scelta();
}

} // namespace gravo
