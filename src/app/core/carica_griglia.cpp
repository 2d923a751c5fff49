#include "app/core/carica_griglia.h"

#include "app/core/mostra_errore.h"
#include "app/core/separatori_decimali.h"
#include "app/core/strumenti_testo.h"
#include "app/core/testo_data.h"
#include "platform/db/recordset.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/numeri_runtime.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace gravo {

namespace {

// Str's digits as a cell shows them: no leading blank, a "0" before a bare point, the
// locale's decimal separator.
QString TestoNumero(QString testo, const QLocale& locale) {
    testo = testo.trimmed();
    if (testo.startsWith(u'.'))
        testo.prepend(u'0');
    else if (testo.startsWith(QStringLiteral("-.")))
        testo.insert(1, u'0');
    testo.replace(u'.', SeparatoriDaLocale(locale).decimale);
    return testo;
}

// A date as the boxes show it, dd/mm/yyyy in every locale; a time of day only when there is one.
QString TestoDataOra(const QDateTime& data) {
    QString testo = TestoData(data.date());
    if (data.time() != QTime(0, 0))
        testo += QLatin1Char(' ') + data.time().toString(QStringLiteral("HH:mm:ss"));
    return testo;
}

constexpr int CaratteriData = 10;

void ImpostaColonne(ModelloGriglia& griglia, const db::Recordset& rs, int colonne, double unita) {
    for (int i = 1; i < colonne; ++i) {
        const db::Field& campo = rs.Fields(i);
        double larghezza = 0.0;
        if (campo.Type() == db::dbText) {
            larghezza = unita * std::min(campo.Size(), 10);
        } else if (campo.Type() == db::dbMemo) {
            larghezza = unita * 10;
        } else if (campo.Type() == db::dbDate) {
            // Room for the ten characters of dd/mm/yyyy, as a text of ten letters has.
            larghezza = unita * CaratteriData;
            griglia.setColAlignment(i, Allineamento::SinistraBasso);
        } else {
            larghezza = unita * 0.6 * LarghezzaTipo(campo.Type());
            griglia.setColAlignment(i, Allineamento::SinistraCentro);
        }
        // A column is never narrower than its header: a cut field name leaves the user guessing
        // which field the column shows. One more letter's width covers the cell's margins.
        larghezza = std::max(larghezza, unita * (campo.Name().size() + 1));
        griglia.setColWidth(i, qRound(larghezza));
    }
}

QString TestoCella(const db::Field& campo, const QLocale& locale) {
    if (campo.Type() != db::dbMemo)
        return TestoDaValore(campo.Value(), locale);
    const QVariant valore = campo.FieldSize() < LunghezzaMemoGriglia
                                ? campo.Value()
                                : campo.GetChunk(0, LunghezzaMemoGriglia);
    return PulisciTesto(TestoDaValore(valore, locale));
}

} // namespace

QString TestoDaValore(const QVariant& valore, const QLocale& locale) {
    if (valore.isNull())
        return {};
    switch (valore.typeId()) {
    case QMetaType::Bool:
        return QString::fromLatin1(valore.toBool() ? "True" : "False");
    case QMetaType::Float:
        return TestoNumero(Str(valore.toFloat()), locale);
    case QMetaType::Double:
        return TestoNumero(Str(valore.toDouble()), locale);
    case QMetaType::QDateTime:
        return TestoDataOra(valore.toDateTime());
    case QMetaType::QDate:
        return TestoDataOra(valore.toDate().startOfDay());
    case QMetaType::QByteArray:
        return QString::fromLatin1(valore.toByteArray());
    default:
        return valore.toString();
    }
}

int LarghezzaTipo(int tipo) {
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

int CaricaGriglia(ModelloGriglia& griglia, db::Recordset& rs, int massimo, int scostamento,
                  double unita, const QLocale& locale, Interazione& interazione) {
    try {
        griglia.setRows(2);
        griglia.setFixedRows(0);
        griglia.setRows(1);
        const int colonne = std::min(rs.Fields().Count(), CampiGrigliaMassimi);
        griglia.setCols(colonne);
        if (scostamento == 0) {
            try {
                ImpostaColonne(griglia, rs, colonne, unita);
            } catch (const Errore&) {
                // Widths and alignments are a matter of looks: the list is shown without them.
            }
            for (int i = 1; i < colonne; ++i)
                griglia.setTextMatrix(0, i, rs.Fields(i).Name().toUpper());
        }
        int n = 1;
        for (; !rs.Eof() && n <= massimo; ++n) {
            QStringList celle{QString::number(n + scostamento)};
            for (int i = 1; i < colonne; ++i)
                celle << TestoCella(rs.Fields(i), locale);
            griglia.AddItem(celle.join(u'\t'));
            rs.MoveNext();
        }
        griglia.setFixedRows(1);
        griglia.setFixedCols(1);
        griglia.setRow(1);
        griglia.setCol(1);
        return n;
    } catch (const Errore& errore) {
        MostraErrore(interazione, errore);
        return 0;
    }
}

} // namespace gravo
