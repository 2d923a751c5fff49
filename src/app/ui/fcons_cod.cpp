#include "app/ui/fcons_cod.h"

#include "app/core/cursore_attesa.h"
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "app/core/strumenti_testo.h"
#include "app/core/testo_campo.h"
#include "app/ui/f_zoom.h"
#include "platform/errore.h"
#include "platform/griglia/griglia.h"
#include "platform/tastiera/codice_tasto.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace gravo {

namespace {

// Initial geometry of the list, in twips.
constexpr QRect GeometriaLista(4110, 2955, 13455, 8040);
// The zoom opens this far below and right of the list's corner, in twips.
constexpr QPoint ScostamentoZoom(250, 1200);
constexpr int CampiMostrati = 15; // the key and the fields 1 to 14
constexpr int LunghezzaMemo = 255;

// Width in characters of a column by the field's type.
int LarghezzaTipo(db::TipoCampo tipo) {
    switch (tipo) {
    case db::dbBoolean:
    case db::dbByte:
    case db::dbLongBinary:
        return 4;
    case db::dbInteger:
        return 7;
    case db::dbDate:
        return 8;
    case db::dbText:
        return 15;
    default:
        return 10;
    }
}

void FormatoColonne(Griglia& griglia, const db::Recordset& rs, int colonne) {
    ModelloGriglia& g = griglia.modello();
    const int unita = TwipsDaPixel(griglia.fontMetrics().horizontalAdvance(u'A'));
    for (int i = 1; i < colonne; ++i) {
        const db::Field& campo = rs.Fields(i);
        if (campo.Type() == db::dbText) {
            g.setColWidth(i, unita * std::min(campo.Size(), 10));
        } else if (campo.Type() == db::dbMemo) {
            g.setColWidth(i, unita * 10);
        } else {
            g.setColWidth(i, static_cast<int>(unita * 0.6 * LarghezzaTipo(campo.Type())));
            g.setColAlignment(i, campo.Type() == db::dbDate ? Allineamento::SinistraBasso
                                                            : Allineamento::SinistraCentro);
        }
        g.setTextMatrix(0, i, campo.Name().toUpper());
    }
}

QString TestoCella(const db::Field& campo, const SeparatoriDecimali& separatori) {
    if (campo.Type() != db::dbMemo)
        return TestoCampo(campo.Value(), separatori);
    return PulisciTesto(TestoCampo(campo.Value(), separatori).left(LunghezzaMemo));
}

// One row per record from the current one, at most `massimo`, numbered from 1; the result is
// the number of rows added plus one.
int RiempiGriglia(Griglia& griglia, db::Recordset& rs, int massimo,
                  const SeparatoriDecimali& separatori) {
    ModelloGriglia& g = griglia.modello();
    g.setRows(2);
    g.setFixedRows(0);
    g.setRows(1);
    const int colonne = std::min(rs.Fields().Count(), CampiMostrati);
    g.setCols(colonne);
    FormatoColonne(griglia, rs, colonne);
    int n = 1;
    for (; !rs.Eof() && n <= massimo; rs.MoveNext(), ++n) {
        QStringList celle{QString::number(n)};
        for (int i = 1; i < colonne; ++i)
            celle.append(TestoCella(rs.Fields(i), separatori));
        g.AddItem(celle.join(u'\t'));
    }
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setRow(1);
    g.setCol(1);
    return n;
}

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
    CursoreAttesa(interazione_);
    try {
        db::Recordset rs = ApriConsultazione(stato_, tabella_, query_);
        if (rs.Eof() || RiempiGriglia(*gri_, rs, RigheConsultazione, stato_.Separatori) == 0)
            gri_->hide();
    } catch (const Errore& errore) {
        gri_->hide();
        CursoreNormale(interazione_);
        MostraErrore(interazione_, errore);
        return false;
    }
    CursoreNormale(interazione_);
    return true;
}

void FconsCOD::Scegli() {
    const ModelloGriglia& g = gri_->modello();
    codiceScelto_ = g.TextMatrix(g.Row(), 1);
    accept();
}

void FconsCOD::Zoom() {
    try {
        const ModelloGriglia& g = gri_->modello();
        const QString titolo = g.TextMatrix(0, g.Col());
        const QPoint angolo(TwipsDaPixel(x()) + ScostamentoZoom.x(),
                            TwipsDaPixel(y()) + ScostamentoZoom.y());
        MostraZoom(titolo, g.Text(), angolo, this);
    } catch (const Errore& errore) {
        MostraErrore(interazione_, errore);
    }
}

std::optional<QString> ConsultaTabella(StatoProgramma& stato, Interazione& interazione,
                                       int tabellaConsultazione,
                                       const SqlConsultazione& sqlConsultazione,
                                       ModoConsultazione modo, QWidget* parent) {
    FconsCOD lista(stato, interazione, tabellaConsultazione, sqlConsultazione, modo, parent);
    if (!lista.Carica())
        return std::nullopt;
    lista.exec();
    return lista.CodiceScelto();
}

} // namespace gravo
