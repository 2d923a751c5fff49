/*
 * Lays out two result grids, fills the catalogue one from the archive's tables, and keeps column
 * widths and the last selection in an INI file. Setup gives a grid its columns and header texts; a
 * fill then replaces the rows below the header, so setup has to come first. Heading, alignment
 * digit, stored width and database field are tied together by column index alone. Nothing is
 * remembered here between calls: the state lives in the grid, the archive and the INI file passed
 * in.
 */
#include "fiducial/core/elenco_pf_dati.h"

#include "app/core/archivio.h"
#include "app/core/carica_griglia.h"
#include "app/core/geometria_finestra.h"
#include "platform/db/database.h"
#include "platform/db/nomi_sql.h"
#include "platform/ini/file_ini.h"
#include "platform/modello_griglia/modello_griglia.h"

#include <QLocale>
#include <cmath>

namespace gravo {

namespace {

struct Colonna {
    const char* intestazione;
    int larghezza; // design width, twips
};

// The order is that of the `PF_Catasto` fields after the first, since CaricaPuntiFoglio fills by
// position. Moving an entry means moving its digit in both alignment strings too.
constexpr Colonna ColonneCatalogo[ColonneLavori] = {
    {"Comune", 1050},      {"Foglio", 800},     {"Numero", 1050},  {"Sigla", 1300},
    {"Descrizione", 3600}, {"Coord.X", 1400},   {"Coord.Y", 1400}, {"Att", 600},
    {"Num.1", 900},        {"Num.2", 1050},     {"Data", 1200},    {"Note", 1500},
    {"Descr_Quota", 2700}, {"Att_Quota", 1200}, {"Quota", 1200},
};
// One digit per column, read by index: the compiler does not check the length against the number
// of columns, so a new column needs a digit in each string.
constexpr auto AllineamentiCatalogo = "077007777740047";
constexpr auto AllineamentiIntestazioneCatalogo = "044444444444444";

constexpr Colonna ColonneMisure[ColonneMisurate] = {
    {"", 600},     {"Com_1", 900},     {"Sez_1", 900},     {"Fg_1", 750},    {"All_1", 900},
    {"PF_1", 750}, {"Com_2", 900},     {"Sez_2", 900},     {"Fg_2", 750},    {"All_2", 900},
    {"PF_2", 750}, {"Prot/Uff", 1650}, {"Misurata", 1200}, {"Scarto", 1050},
};
constexpr auto AllineamentiMisure = "74474744747077";
constexpr auto AllineamentiIntestazioneMisure = "74444444444444";

// The digit is the numeric value of the enumerator, '7' giving 7; no range check is made.
Allineamento AllineamentoCifra(char cifra) {
    return static_cast<Allineamento>(cifra - '0');
}

// N is deduced from both the column table and the widths, so a mismatch between those two does not
// compile.
template <std::size_t N>
void ImpostaColonne(ModelloGriglia& griglia, const Colonna (&colonne)[N], const char* celle,
                    const char* intestazioni, const std::array<std::optional<int>, N>& larghezze) {
    griglia.setCols(static_cast<int>(N));
    for (std::size_t c = 0; c < N; ++c) {
        const int i = static_cast<int>(c);
        griglia.setColAlignment(i, AllineamentoCifra(celle[c]));
        griglia.setFixedAlignment(i, AllineamentoCifra(intestazioni[c]));
        griglia.setTextMatrix(0, i, QString::fromLatin1(colonne[c].intestazione));
        // Only an absent width falls back to the design one; a stored 0 is applied as 0.
        griglia.setColWidth(i, larghezze[c].value_or(colonne[c].larghezza));
    }
}

// A table name cannot be bound as a query parameter, so it goes into the SQL text through NomeSql.
QString NomeTabella(const char* nome) {
    return db::NomeSql(QString::fromLatin1(nome));
}

QString ChiaveColonna(const char* prefisso, std::size_t colonna) {
    return QString::fromLatin1(prefisso) + QString::number(colonna);
}

} // namespace

std::vector<ComuneElenco> LeggiComuni(db::Database& archivio) {
    db::Recordset rs =
        archivio.OpenRecordset(QStringLiteral("SELECT * FROM ") + NomeTabella(TabellaCodiciComuni) +
                                   QStringLiteral(" ORDER BY Chiave"),
                               db::dbOpenSnapshot);
    // An archive whose upgrade has not run has no code field: the key is the code then.
    bool conCodice = false;
    // The field is looked for before the rows are read, so that it is asked for by name only where
    // it exists.
    for (int i = 0; i < rs.Fields().Count(); ++i)
        conCodice = conCodice || rs.Fields(i).Name() == QLatin1String("Codice Comune");
    std::vector<ComuneElenco> comuni;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant chiave = rs.Fields(QStringLiteral("Chiave")).Value();
        const QVariant nome = rs.Fields(QStringLiteral("Comune")).Value();
        const QVariant codice =
            conCodice ? rs.Fields(QStringLiteral("Codice Comune")).Value() : QVariant();
        // Each half falls back to the key by itself: a row with a name but a Null code shows the
        // name and queries by the key.
        comuni.push_back({(nome.isNull() ? chiave : nome).toString(),
                          (codice.isNull() ? chiave : codice).toString().toUpper()});
    }
    return comuni;
}

QStringList FogliComune(db::Database& archivio, const QString& codice) {
    // Texts made only of digits rank 0 and sort by value, the others rank 1: "10", "5A", "2" come
    // out as "2", "10", "5A". The last sort term settles equal values such as "07" and "7".
    db::Recordset rs = archivio.OpenRecordset(
        QStringLiteral("SELECT DISTINCT Foglio FROM ") + NomeTabella(TabellaPFCatasto) +
            QStringLiteral(" WHERE Comune = ? ORDER BY CASE WHEN Foglio <> '' AND Foglio NOT "
                           "GLOB '*[^0-9]*' THEN 0 ELSE 1 END, CAST(Foglio AS INTEGER), Foglio"),
        db::dbOpenSnapshot, {codice.toUpper()});
    QStringList fogli;
    for (; !rs.Eof(); rs.MoveNext())
        fogli.append(rs.Fields(0).Value().toString());
    return fogli;
}

void ImpostaGrigliaLavori(ModelloGriglia& griglia,
                          const std::array<std::optional<int>, ColonneLavori>& larghezze) {
    // The header is left unfixed here, as it is the grid's only row; PreparaRighe fixes it once a
    // row stands below it.
    griglia.setFixedRows(0);
    griglia.setFixedCols(0);
    griglia.setRows(1);
    ImpostaColonne(griglia, ColonneCatalogo, AllineamentiCatalogo, AllineamentiIntestazioneCatalogo,
                   larghezze);
}

void ImpostaGrigliaMisurate(ModelloGriglia& griglia,
                            const std::array<std::optional<int>, ColonneMisurate>& larghezze) {
    griglia.setFixedRows(0);
    griglia.setFixedCols(0);
    // The second row is the empty data row, there before the header and the numbering column are
    // fixed.
    griglia.setRows(2);
    ImpostaColonne(griglia, ColonneMisure, AllineamentiMisure, AllineamentiIntestazioneMisure,
                   larghezze);
    griglia.setFixedRows(1);
    griglia.setFixedCols(1);
}

// The rows below the header go; `righe` empty rows come after it.
void PreparaRighe(ModelloGriglia& griglia, int righe) {
    // The two grids differ here, 0 fixed columns in the catalogue and 1 in the measured distances,
    // so the count is taken from the grid and put back at the end.
    const int fisseColonne = griglia.FixedCols();
    griglia.setFixedRows(0);
    // Shrinking to the header first drops the old rows; going from 6 rows straight to 4 would not
    // remove rows 1 to 3.
    griglia.setRows(1);
    // 5 results give 6 rows, 0 results give 2.
    griglia.setRows(1 + std::max(righe, 1));
    griglia.setFixedRows(1);
    griglia.setFixedCols(fisseColonne);
}

void SvuotaGriglia(ModelloGriglia& griglia) {
    PreparaRighe(griglia, 0);
    griglia.setCellaCorrente(1, 0);
}

int CaricaPuntiFoglio(ModelloGriglia& griglia, db::Database& archivio, const QString& codice,
                      const QString& foglio, const QLocale& locale) {
    db::Recordset rs = archivio.OpenRecordset(
        QStringLiteral("SELECT * FROM ") + NomeTabella(TabellaPFCatasto) +
            QStringLiteral(" WHERE Foglio = ? AND Comune = ? ORDER BY Chiave"),
        db::dbOpenSnapshot, {foglio.trimmed(), codice.toUpper()});
    // The grid is sized from this count before the loop, which does not check `riga` against it,
    // so it must cover every row the loop reads.
    const int righe = static_cast<int>(rs.RecordCount());
    PreparaRighe(griglia, righe);
    // Field 0 is not shown, hence the 1 taken off: a table of 12 fields fills 11 columns, one of
    // 20 stops at 15.
    const int campi = std::min(rs.Fields().Count() - 1, ColonneLavori);
    for (int riga = 1; !rs.Eof(); rs.MoveNext(), ++riga)
        for (int c = 0; c < campi; ++c)
            griglia.setTextMatrix(riga, c, TestoDaValore(rs.Fields(c + 1).Value(), locale));
    griglia.setCellaCorrente(1, 0);
    // 0 when nothing matched, although the grid then holds one empty row.
    return righe;
}

QString TestoContenutoGriglia(const ModelloGriglia& griglia) {
    QString testo;
    for (int r = 0; r < griglia.Rows(); ++r)
        for (int c = 0; c < griglia.Cols(); ++c) {
            testo += griglia.TextMatrix(r, c);
            testo += c + 1 < griglia.Cols() ? QStringLiteral("\t") : QStringLiteral("\r\n");
        }
    return testo;
}

ImpostazioniElencoPF LeggiImpostazioniElencoPF(const QString& fileIni) {
    const QString sezione = QString::fromLatin1(SezionePFCatasto);
    ImpostazioniElencoPF impostazioni;
    impostazioni.geometria = LeggiGeometria(fileIni, sezione);
    // The key carries the column's index, so reordering the columns would give saved widths to the
    // wrong ones.
    for (std::size_t c = 0; c < ColonneLavori; ++c)
        impostazioni.colonne[c] = LeggiLarghezzaColonna(
            fileIni, QString::fromLatin1(SezionePFCatasto), ChiaveColonna("Colonna", c));
    for (std::size_t c = 0; c < ColonneMisurate; ++c)
        impostazioni.colonneMisure[c] = LeggiLarghezzaColonna(
            fileIni, QString::fromLatin1(SezionePFCatasto), ChiaveColonna("Col_mis", c));
    impostazioni.ultimoComune = LeggiIni(sezione, QStringLiteral("UltimoComune"), fileIni);
    impostazioni.ultimoFoglio = LeggiIni(sezione, QStringLiteral("UltimoFoglio"), fileIni);
    return impostazioni;
}

void ScriviImpostazioniElencoPF(const QString& fileIni, const ImpostazioniElencoPF& impostazioni) {
    const QString sezione = QString::fromLatin1(SezionePFCatasto);
    ScriviGeometria(fileIni, sezione, impostazioni.geometria);
    // An absent width is skipped, leaving whatever the file already holds under that key.
    const auto scrivi = [&](const QString& chiave, const std::optional<int>& valore) {
        if (valore)
            ScriviIni(sezione, chiave, fileIni, QString::number(*valore));
    };
    for (std::size_t c = 0; c < ColonneLavori; ++c)
        scrivi(ChiaveColonna("Colonna", c), impostazioni.colonne[c]);
    for (std::size_t c = 0; c < ColonneMisurate; ++c)
        scrivi(ChiaveColonna("Col_mis", c), impostazioni.colonneMisure[c]);
    ScriviIni(sezione, QStringLiteral("UltimoComune"), fileIni,
              impostazioni.ultimoComune.value_or(QString()));
    ScriviIni(sezione, QStringLiteral("UltimoFoglio"), fileIni,
              impostazioni.ultimoFoglio.value_or(QString()));
}

} // namespace gravo
