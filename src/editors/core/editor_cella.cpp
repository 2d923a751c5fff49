#include "editors/core/editor_cella.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ini/file_ini.h"
#include "platform/modello_griglia/modello_griglia.h"

#include <algorithm>

namespace gravo {

namespace {

constexpr auto CaratteriNumero = u"0123456789-.";

void NumeraRighe(ModelloGriglia& griglia, int da) {
    for (int r = std::max(da, 1); r < griglia.Rows(); ++r)
        griglia.setTextMatrix(r, 0, QString::number(r));
}

} // namespace

TagEditor TagColonna(TipoColonna tipo) {
    if (tipo == TipoColonna::Testo)
        return {QStringLiteral("AOL"), 16};
    return {QStringLiteral("DOL"), 14};
}

InizioModifica IniziaModifica(TipoColonna tipo, int tasto, const QString& testoCella) {
    if (tasto >= 0 && tasto <= 32)
        return {testoCella, static_cast<int>(testoCella.size())};
    const QChar carattere(static_cast<char16_t>(tasto));
    if (tipo == TipoColonna::Testo || QStringView(CaratteriNumero).contains(carattere))
        return {QString(carattere), 1};
    return {};
}

EsitoTasto FiltraTastoCella(const QString& tag, QChar tasto, const QString& testo) {
    if (tasto == QChar(CarattereInvio))
        return EsitoTasto::CampoSuccessivo; // swallowed: Enter commits when it goes down
    const QChar tipo = tag.isEmpty() ? QChar(u'A') : tag.front();
    return FiltraTasto(tipo, tasto, testo);
}

void RiempiGriglia(ModelloGriglia& griglia, const QString& intestazioni, int colonneDati,
                   const std::vector<QStringList>& righe) {
    griglia.setFixedRows(0);
    griglia.setFixedCols(0);
    griglia.setRows(1);
    griglia.setCols(colonneDati + 1);
    const QStringList titoli = intestazioni.split(u'|');
    for (int c = 0; c <= colonneDati; ++c)
        griglia.setTextMatrix(0, c, titoli.value(c));
    const int dati = std::max<int>(1, static_cast<int>(righe.size()));
    griglia.setRows(dati + 1);
    for (int r = 1; r <= dati; ++r) {
        griglia.setTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c <= colonneDati; ++c)
            griglia.setTextMatrix(r, c,
                                  r <= static_cast<int>(righe.size())
                                      ? righe[static_cast<size_t>(r - 1)].value(c - 1)
                                      : QString());
    }
    griglia.setFixedRows(1);
    griglia.setFixedCols(1);
    griglia.setRow(1);
    griglia.setCol(1);
}

std::vector<QStringList> RigheDati(const ModelloGriglia& griglia) {
    std::vector<QStringList> righe;
    for (int r = 1; r < griglia.Rows(); ++r) {
        QStringList riga;
        for (int c = 1; c < griglia.Cols(); ++c)
            riga.append(griglia.TextMatrix(r, c));
        righe.push_back(riga);
    }
    return righe;
}

void ScriviRigheDati(ModelloGriglia& griglia, const std::vector<QStringList>& righe) {
    for (int r = 1; r < griglia.Rows(); ++r)
        for (int c = 1; c < griglia.Cols(); ++c)
            griglia.setTextMatrix(r, c, righe.at(static_cast<size_t>(r - 1)).value(c - 1));
}

void AggiungiRiga(ModelloGriglia& griglia) {
    const int riga = griglia.Row();
    const int colonna = griglia.Col();
    griglia.AddItem(QString::number(griglia.Rows()));
    griglia.setRow(riga);
    griglia.setCol(colonna);
}

void InserisciRiga(ModelloGriglia& griglia) {
    const int riga = std::max(griglia.Row(), 1);
    const int colonna = griglia.Col();
    griglia.AddItem(QString(), riga);
    NumeraRighe(griglia, riga);
    griglia.setRow(riga);
    griglia.setCol(colonna);
}

void EliminaRiga(ModelloGriglia& griglia) {
    const int riga = std::max(griglia.Row(), 1);
    const int colonna = griglia.Col();
    if (griglia.Rows() < 3) {
        for (int c = 1; c < griglia.Cols(); ++c)
            griglia.setTextMatrix(1, c, QString());
    } else {
        griglia.RemoveItem(riga);
        NumeraRighe(griglia, riga);
    }
    griglia.setRow(std::min(riga, griglia.Rows() - 1));
    griglia.setCol(colonna);
}

void SpostaConInvio(ModelloGriglia& griglia) {
    if (griglia.Col() < griglia.Cols() - 1) {
        griglia.setCol(griglia.Col() + 1);
    } else if (griglia.Row() < griglia.Rows() - 1) {
        griglia.setRow(griglia.Row() + 1);
        griglia.setCol(1);
    }
}

void LeggiLarghezzeColonne(ModelloGriglia& griglia, const QString& fileIni,
                           const QString& sezione) {
    for (int c = 0; c < griglia.Cols(); ++c) {
        const auto valore = LeggiIni(sezione, QStringLiteral("Colonna%1").arg(c), fileIni);
        bool numero = false;
        const int twips = valore ? valore->trimmed().toInt(&numero) : 0;
        if (numero && twips >= 0)
            griglia.setColWidth(c, twips);
    }
}

void ScriviLarghezzeColonne(const ModelloGriglia& griglia, const QString& fileIni,
                            const QString& sezione) {
    for (int c = 0; c < griglia.Cols(); ++c)
        ScriviIni(sezione, QStringLiteral("Colonna%1").arg(c), fileIni,
                  QString::number(griglia.ColWidth(c)));
}

std::vector<QStringList> LeggiRigheTabella(const db::Database& lavoro, const QString& tabella,
                                           int campi) {
    std::vector<QStringList> righe;
    db::Recordset rs = lavoro.OpenRecordset(tabella);
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList riga;
        for (int campo = 1; campo <= campi; ++campo) {
            const QVariant valore = rs.Fields(campo).Value();
            riga.append(valore.isNull() ? QString() : valore.toString());
        }
        righe.push_back(riga);
    }
    rs.Close();
    return righe;
}

} // namespace gravo
