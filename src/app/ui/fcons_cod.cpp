/*
 * Shows the result of a look-up query in a grid, where a row can be chosen or a cell zoomed.
 * ConsultaTabella builds the dialog, loads it, runs it modal and returns what was chosen. The
 * grid's signals drive the rest: Enter and a double click choose only in the mode Scelta, while F2
 * zooms whatever the mode.
 */
#include "app/ui/fcons_cod.h"

#include "app/core/carica_griglia.h"
#include "app/core/cursore_attesa.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/ui/f_zoom.h"
#include "platform/errore.h"
#include "platform/griglia/griglia.h"
#include "platform/tastiera/codice_tasto.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

namespace gravo {

namespace {

// Initial geometry of the list, in twips.
constexpr QRect GeometriaLista(4110, 2955, 13455, 8040);
// The zoom opens this far below and right of the list's corner, in twips.
constexpr QPoint ScostamentoZoom(250, 1200);
} // namespace

FconsCOD::FconsCOD(StatoProgramma& stato, Interazione& interazione, int tabellaConsultazione,
                   SqlConsultazione sqlConsultazione, ModoConsultazione modo, QWidget* parent)
    : QDialog(parent), stato_(stato), interazione_(interazione), tabella_(tabellaConsultazione),
      query_(std::move(sqlConsultazione)), modo_(modo), gri_(new Griglia(this)) {
    setObjectName(QStringLiteral("FconsCOD"));
    setWindowTitle(QStringLiteral("Elenco codici"));
    gri_->setObjectName(QStringLiteral("Gri"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(gri_);
    setGeometry(PixelDaTwips(GeometriaLista.x()), PixelDaTwips(GeometriaLista.y()),
                PixelDaTwips(GeometriaLista.width()), PixelDaTwips(GeometriaLista.height()));
    // Enter is accepted in every mode, but goes on to Scegli only where a choice is wanted.
    connect(gri_, &Griglia::tastoPremuto, this, [this](int codice, QKeyEvent* evento) {
        if (codice == TastoInvio) {
            evento->accept();
            if (modo_ == ModoConsultazione::Scelta)
                Scegli();
        }
    });
    connect(gri_, &Griglia::tastoRilasciato, this, [this](int codice, QKeyEvent* evento) {
        if (codice == TastoF2) {
            evento->accept();
            Zoom();
        }
    });
    connect(gri_, &Griglia::doppioClic, this, [this] {
        if (modo_ == ModoConsultazione::Scelta)
            Scegli();
    });
}

bool FconsCOD::Carica() {
    // Both ways out below put the normal cursor back, and the failing one does so before its error
    // box opens.
    CursoreAttesa(interazione_);
    try {
        db::Recordset rs = ApriConsultazione(stato_, tabella_, query_);
        // The width unit of the columns: the letter "A" in the grid's font, in twips.
        const double unita = TwipsDaPixel(gri_->fontMetrics().horizontalAdvance(u'A'));
        // An empty result is not passed to the loader. With no rows the grid is hidden but the
        // load still counts as done, so the dialog opens without a list.
        if (rs.Eof() || CaricaGriglia(gri_->modello(), rs, RigheConsultazione, 0, unita, QLocale(),
                                      interazione_) == 0)
            gri_->hide();
    } catch (const std::exception& eccezione) {
        gri_->hide();
        CursoreNormale(interazione_);
        MostraErrore(interazione_, ErroreDaEccezione(eccezione));
        return false;
    }
    CursoreNormale(interazione_);
    return true;
}

void FconsCOD::Scegli() {
    const ModelloGriglia& g = gri_->modello();
    // The code is taken from column 1 of the current row, whichever cell is current, so the loaded
    // grid must have it there.
    codiceScelto_ = g.TextMatrix(g.Row(), 1);
    accept();
}

void FconsCOD::Zoom() {
    // Called from a Qt signal, through which no exception may pass, so a failure ends here in a
    // message.
    try {
        const ModelloGriglia& g = gri_->modello();
        // Row 0 holds the headers, so the zoom is titled after the current column.
        const QString titolo = g.TextMatrix(0, g.Col());
        // The window's position is in pixels and is converted before the offset is added: at 15
        // twips a pixel, x = 274 gives 4110 + 250 = 4360.
        const QPoint angolo(TwipsDaPixel(x()) + ScostamentoZoom.x(),
                            TwipsDaPixel(y()) + ScostamentoZoom.y());
        MostraZoom(titolo, g.Text(), angolo, this);
    } catch (const std::exception& eccezione) {
        MostraErrore(interazione_, ErroreDaEccezione(eccezione));
    }
}

std::optional<QString> ConsultaTabella(StatoProgramma& stato, Interazione& interazione,
                                       int tabellaConsultazione,
                                       const SqlConsultazione& sqlConsultazione,
                                       ModoConsultazione modo, QWidget* parent) {
    FconsCOD lista(stato, interazione, tabellaConsultazione, sqlConsultazione, modo, parent);
    // An empty optional from here means that the load failed, and its error has already been
    // shown.
    if (!lista.Carica())
        return std::nullopt;
    lista.exec();
    return lista.CodiceScelto();
}

} // namespace gravo
