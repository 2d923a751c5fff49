/*
 * Checks and converts the texts typed or pasted into grid cells, edits the rows of the grid model
 * and moves them to and from a database table. RigheDati takes the cells out as lists, which
 * CellaNonNumerica can test and RiscriviRighe can store. Row 0 holds the headers and column 0 the
 * row numbers, so data cells count from 1 while the lists count from 0. The keys read by
 * LeggiRigheCaricate tell RiscriviRighe which records it may replace, and RigheDopoSalvataggio
 * works out that set again for the next save.
 */
#include "editors/core/editor_cella.h"

#include "app/core/testi_numerici.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/db/recordset.h"
#include "platform/db/transazione.h"
#include "platform/ini/file_ini.h"
#include "platform/modello_griglia/modello_griglia.h"

#include <QSet>
#include <algorithm>

namespace gravo {

namespace {

constexpr auto CaratteriNumero = u"0123456789-.";

// Row 0 is the header, so numbering starts at 1 even when a lower row is asked for.
void NumeraRighe(ModelloGriglia& griglia, int da) {
    for (int r = std::max(da, 1); r < griglia.Rows(); ++r)
        griglia.setTextMatrix(r, 0, QString::number(r));
}

} // namespace

// The first letter of the tag is what picks the key rule: "D" is handed to CarattereDigitato for
// number cells, and FiltraTastoCella passes it on to FiltraTasto.
TagEditor TagColonna(TipoColonna tipo) {
    if (tipo == TipoColonna::Testo)
        return {QStringLiteral("AOL"), 16};
    return {QStringLiteral("DOL"), 14};
}

InizioModifica IniziaModifica(TipoColonna tipo, int tasto, const QString& testoCella) {
    if (tasto >= 0 && tasto <= 32)
        return {testoCella, static_cast<int>(testoCella.size())};
    QChar carattere(static_cast<char16_t>(tasto));
    // The conversion has to come before the test below, because CaratteriNumero has "." but no
    // ",": a typed "," becomes "." and opens the editor with ".", while "a" in a number column
    // opens it empty.
    if (tipo == TipoColonna::Numero)
        carattere = CarattereDigitato(TagColonna(tipo).tag.front(), carattere);
    if (tipo == TipoColonna::Testo || QStringView(CaratteriNumero).contains(carattere))
        return {QString(carattere), 1};
    return {};
}

EsitoTasto FiltraTastoCella(const QString& tag, QChar tasto, const QString& testo,
                            qsizetype posizione) {
    if (tasto == QChar(CarattereInvio))
        return EsitoTasto::CampoSuccessivo; // swallowed: Enter commits when it goes down
    // An untagged box is filtered as text, by the same "A" that begins the text tag; this also
    // keeps front() off an empty string.
    return FiltraTasto(tag.isEmpty() ? QChar(u'A') : tag.front(), tasto, testo, posizione);
}

QString PuntoDecimale(const QString& numero) {
    if (!NumeroLeggibile(numero))
        return numero;
    // A number holds one decimal point at most: it is its only ",".
    const QChar tipo = TagColonna(TipoColonna::Numero).tag.front();
    // Characters are replaced one for one, so the length stays the same and a limit checked before
    // this call still holds after it.
    QString testo = numero;
    for (QChar& carattere : testo)
        carattere = CarattereDigitato(tipo, carattere);
    return testo;
}

QString TestoNonNumero(int riga, const QString& colonna, const QString& testo) {
    // The row number goes in first, then column and text together in a single pass, so a "%3"
    // inside a header is printed as it is and not taken for a placeholder.
    return QStringLiteral("Riga %1, colonna \"%2\": \"%3\" non è un numero.")
        .arg(riga)
        .arg(colonna, testo);
}

std::optional<QString> CellaNonNumerica(const std::vector<QStringList>& righe,
                                        const QString& intestazioni,
                                        const std::function<bool(int)>& numerica) {
    // The headers begin with "|", so the piece at 0 belongs to the row numbers and piece c names
    // data column c: "|A|B" gives "A" for c = 1. Cells are tested row by row, left to right, and
    // value() gives an empty name when a header is lacking.
    const QStringList titoli = intestazioni.split(u'|');
    for (size_t r = 0; r < righe.size(); ++r)
        for (int c = 1; c <= righe[r].size(); ++c) {
            const QString& testo = righe[r][c - 1];
            if (numerica(c) && !NumeroLeggibile(testo))
                return TestoNonNumero(static_cast<int>(r + 1), titoli.value(c), testo);
        }
    return std::nullopt;
}

QString SenzaSeparatoreMigliaia(const QString& numero) {
    const qsizetype punto = numero.lastIndexOf(u'.');
    const qsizetype virgola = numero.lastIndexOf(u',');
    // With one kind of separator nothing shows whether it groups thousands, so "1.234" stays as it
    // is and counts as a decimal.
    if (punto < 0 || virgola < 0)
        return numero;
    QString copia = numero;
    // In "1.234,56" the point is at 1 and the comma at 5, so the points go and "1234,56" is left;
    // the comma is turned into a point later, by PuntoDecimale.
    return copia.remove(punto > virgola ? u',' : u'.');
}

std::optional<QString> TestoDopoIncolla(TipoColonna tipo, const QString& incollato,
                                        const QString& testo, int inizio, int lunghezza,
                                        int massimo) {
    QString riga = incollato.section(u'\n', 0, 0);
    // Lines copied with "\r\n" endings still carry the "\r" after the cut at "\n".
    riga.remove(u'\r');
    // Only the pasted part is cleaned, before it is joined to the cell's text, so separators
    // already in the cell don't affect which one is taken as the decimal.
    if (tipo == TipoColonna::Numero)
        riga = SenzaSeparatoreMigliaia(riga.trimmed());
    // Pasting "3" over the first two characters of "12.5" gives "3" + ".5", that is "3.5"; the
    // checks below judge this whole text, not the pasted part.
    const QString risultato = testo.left(inizio) + riga + testo.mid(inizio + lunghezza);
    if (tipo == TipoColonna::Testo)
        return massimo > 0 ? risultato.left(massimo) : risultato;
    // A number is refused when too long, never cut, since dropping digits would change its value.
    // A `massimo` of 0 or less means no limit.
    if ((massimo > 0 && risultato.size() > massimo) || !NumeroLeggibile(risultato))
        return std::nullopt;
    return PuntoDecimale(risultato);
}

void RiempiGriglia(ModelloGriglia& griglia, const QString& intestazioni, int colonneDati,
                   const std::vector<QStringList>& righe) {
    // The fixed row and column are dropped before the grid shrinks to one row and come back once a
    // data row exists, so the header is never the only row while it is fixed.
    griglia.setFixedRows(0);
    griglia.setFixedCols(0);
    griglia.setRows(1);
    griglia.setCols(colonneDati + 1);
    const QStringList titoli = intestazioni.split(u'|');
    for (int c = 0; c <= colonneDati; ++c)
        griglia.setTextMatrix(0, c, titoli.value(c));
    // With no rows this is still 1, and the loop below then fills row 1 with empty texts. Rows
    // shorter than `colonneDati` are padded the same way by value().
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

// Row r takes element r - 1. Too few rows make at() throw after the earlier rows have been
// written; surplus rows are ignored, and short ones leave empty cells.
void ScriviRigheDati(ModelloGriglia& griglia, const std::vector<QStringList>& righe) {
    for (int r = 1; r < griglia.Rows(); ++r)
        for (int c = 1; c < griglia.Cols(); ++c)
            griglia.setTextMatrix(r, c, righe.at(static_cast<size_t>(r - 1)).value(c - 1));
}

void AggiungiRiga(ModelloGriglia& griglia) {
    const int riga = griglia.Row();
    const int colonna = griglia.Col();
    // Rows() counts the header, so before the addition it equals the new row's number: a header
    // and 3 data rows make 4, and the new row is number 4.
    griglia.AddItem(QString::number(griglia.Rows()));
    griglia.setRow(riga);
    griglia.setCol(colonna);
}

void InserisciRiga(ModelloGriglia& griglia) {
    // A current row of 0 would put the new row above the header.
    const int riga = std::max(griglia.Row(), 1);
    const int colonna = griglia.Col();
    griglia.AddItem(QString(), riga);
    // The new row comes in without a number and those under it still carry their old ones, so
    // numbering restarts from the new row itself.
    NumeraRighe(griglia, riga);
    griglia.setRow(riga);
    griglia.setCol(colonna);
}

void EliminaRiga(ModelloGriglia& griglia) {
    const int riga = std::max(griglia.Row(), 1);
    const int colonna = griglia.Col();
    // Fewer than 3 rows means the header and one data row. Its cells are cleared from column 1 on,
    // so its number stays.
    if (griglia.Rows() < 3) {
        for (int c = 1; c < griglia.Cols(); ++c)
            griglia.setTextMatrix(1, c, QString());
    } else {
        griglia.RemoveItem(riga);
        NumeraRighe(griglia, riga);
    }
    // Deleting row 4 of a grid with 5 rows leaves 4, so the current row becomes 3; deleting row 2
    // keeps 2, now the row that followed.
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
        // A missing entry or one that is not a whole number leaves `numero` false, and the column
        // keeps its width, as it does for a negative value; 0 is accepted.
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

RigheCaricate RigheDopoSalvataggio(const RigheCaricate& dopo, const RigheCaricate& prima,
                                   const RigheCaricate& caricate) {
    // Keys are counters or point keys: their texts tell them apart.
    QSet<QString> dellaGriglia;
    for (const QVariant& chiave : caricate.chiavi)
        dellaGriglia.insert(chiave.toString());
    // These are the keys in `prima` but not in `caricate`. Example: loaded 1 and 2, before the
    // save 1, 2 and 7, after it 1, 2, 7 and 8. Only 7 is foreign, so the grid's records become 1,
    // 2 and 8.
    QSet<QString> estranee;
    for (const QVariant& chiave : prima.chiavi)
        if (!dellaGriglia.contains(chiave.toString()))
            estranee.insert(chiave.toString());
    RigheCaricate griglia;
    for (size_t i = 0; i < dopo.chiavi.size(); ++i) {
        if (estranee.contains(dopo.chiavi[i].toString()))
            continue;
        // `chiavi` and `righe` run in parallel, so both must grow together: the same index stands
        // for the same record.
        griglia.chiavi.push_back(dopo.chiavi[i]);
        griglia.righe.push_back(dopo.righe[i]);
    }
    return griglia;
}

RigheCaricate LeggiRigheCaricate(const db::Database& lavoro, const QString& tabella, int campi) {
    RigheCaricate caricate;
    db::Lettura lettura(lavoro);
    db::Recordset rs = lavoro.OpenRecordset(tabella);
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList riga;
        for (int campo = 1; campo <= campi; ++campo) {
            const QVariant valore = rs.Fields(campo).Value();
            riga.append(valore.isNull() ? QString() : valore.toString());
        }
        // Field 0 is the key, kept apart from the texts, which start at field 1.
        caricate.chiavi.push_back(rs.Fields(0).Value());
        caricate.righe.push_back(riga);
    }
    rs.Close();
    return caricate;
}

std::vector<QStringList> LeggiRigheTabella(const db::Database& lavoro, const QString& tabella,
                                           int campi) {
    return LeggiRigheCaricate(lavoro, tabella, campi).righe;
}

QString DomandaRigheCambiate(const QString& oggettoRighe) {
    return QStringLiteral("Dopo il caricamento nella finestra sono state aggiunte, modificate o "
                          "cancellate %1, da un'altra copia del programma o da un altro "
                          "comando.\r\nRicaricarle? Con S\u00EC le modifiche di questa "
                          "finestra non memorizzate andranno perse; con No si pu\u00F2 "
                          "memorizzarle comunque.")
        .arg(oggettoRighe);
}

void RiscriviRighe(db::Database& lavoro, const QString& tabella, int campi,
                   const RigheCaricate& caricate, const std::vector<QStringList>& righe) {
    db::Transazione transazione(lavoro);
    db::Recordset rs = lavoro.OpenRecordset(tabella);
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    // Shared by the writing loop and the deleting loop through the lambda, so no loaded key is
    // tried twice. Example: keys 1, 2, 3 with 2 deleted meanwhile and two rows to write: the first
    // goes to 1, the second to 3. With a single row, 3 is deleted; with three, the third is added.
    size_t prossima = 0;
    // The next loaded record still in the table becomes current; false when none is left.
    const auto trovaCaricata = [&] {
        while (prossima < caricate.chiavi.size()) {
            rs.Seek(QStringLiteral("="), caricate.chiavi[prossima++]);
            if (!rs.NoMatch())
                return true;
        }
        return false;
    };
    for (const QStringList& riga : righe) {
        if (trovaCaricata())
            rs.Edit();
        else
            rs.AddNew();
        // Starts at field 1, so the key is never written here and an edited record keeps its own.
        for (int campo = 1; campo <= campi; ++campo)
            rs.Fields(campo).SetValue(riga.value(campo - 1));
        rs.Update();
    }
    // Must follow the writing loop: what is left of the loaded keys then has no row in the grid.
    while (trovaCaricata())
        rs.Delete();
    rs.Close();
    // Comes last, after every write and deletion, so an exception on the way leaves the
    // transaction uncommitted.
    transazione.Commit();
}

} // namespace gravo
