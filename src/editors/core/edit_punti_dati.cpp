/*
 * Loads one station's points as grid rows, tidies their names and writes them back under keys
 * built from station and point name. PuntiCaricati returns rows and keys together, and
 * MemorizzaPuntiStazione deletes exactly those keys before it inserts the rows, so the load result
 * must be kept until the save. MarcaRipetuti, RinumeraPunti and RigheIncollate work on rows in
 * memory only. The table number chooses the table, its column count and its headings, and must be
 * the same at load and save.
 */
#include "editors/core/edit_punti_dati.h"

#include "app/core/schema_lavoro.h"
#include "app/core/testi_numerici.h"
#include "compute/core/elenco_stazioni.h"
#include "compute/core/tabelle_lavoro.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <algorithm>
#include <cmath>

namespace gravo {

namespace {

namespace TL = tabelle_lavoro;

// Jet's number for a write that would duplicate a key.
constexpr long ErroreChiaveDoppia = 3022;
// Fields 0 to 2 of both tables: Chiave, Vertice, Punto; the grid shows from field 2.
constexpr int PrimoCampoGriglia = 2;

// The one form in which MarcaRipetuti and RinumeraPunti compare names: "p1 " and "P1" count as the
// same point.
QString NomeConfronto(const QString& nome) {
    return nome.trimmed().toUpper();
}

// What is left under a row's key once the loaded points went is a record the grid never
// showed: a point the station received after the load, or another station's row (a name cut
// at 16 characters). It is not overwritten.
QString ChiaveOccupata(const db::Recordset& occupante, size_t riga, const QString& nome,
                       const QString& stazione) {
    // The recordset must still stand on the record that Seek found: its station, field 1, decides
    // which of the two messages is given.
    const QString altraStazione = occupante.Fields(1).Value().toString().trimmed();
    if (altraStazione.compare(stazione, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Riga %1: il punto \"%2\" ha la chiave del punto \"%3\", aggiunto "
                              "alla stazione dopo il caricamento; nulla è stato memorizzato.")
            .arg(riga)
            .arg(nome.trimmed(), occupante.Fields(2).Value().toString().trimmed());
    return QStringLiteral("Riga %1: il punto \"%2\" ha la chiave di un punto della stazione "
                          "\"%3\"; nulla è stato memorizzato.")
        .arg(riga)
        .arg(nome.trimmed(), altraStazione);
}

} // namespace

QString NomeTabellaPunti(int tabella) {
    return QString::fromLatin1(tabella == TabellaCoordinate ? TL::CoordinatePunti
                                                            : TL::PuntiBattuti);
}

int ColonneDatiPunti(int tabella) {
    return tabella == TabellaCoordinate ? 3 : 6;
}

QString IntestazioniPunti(int tabella, const QString& modoCalcolo) {
    if (tabella == TabellaCoordinate)
        return QStringLiteral("|Punto|Coordinata X|Coordinata Y|");
    if (modoCalcolo == QStringLiteral("R"))
        return QStringLiteral("|Punto|Descrizione|H.prisma|dist.rid|disliv|azimut|");
    return QStringLiteral("|Punto|Descrizione|H.prisma|dist.incl|zenith|azimut|");
}

TipoColonna TipoColonnaPunti(int tabella, int colonna) {
    if (colonna == 1 || (colonna == 2 && tabella != TabellaCoordinate))
        return TipoColonna::Testo;
    return TipoColonna::Numero;
}

TagEditor TagColonnaPunti(int tabella, int colonna) {
    if (colonna == 2 && tabella != TabellaCoordinate)
        return {QStringLiteral("AOL"), 40};
    return TagColonna(TipoColonnaPunti(tabella, colonna));
}

QStringList StazioniPunti(const db::Database& lavoro, int tabella) {
    QStringList nomi;
    if (tabella == TabellaCoordinate) {
        nomi = ElencoStazioniCoordinate(lavoro);
    } else {
        for (const StazioneElenco& stazione : ElencoStazioni(lavoro))
            nomi.append(stazione.Vertice);
    }
    // The sort is stable, so names that differ only in case keep the order in which the lists gave
    // them.
    std::stable_sort(nomi.begin(), nomi.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return nomi;
}

std::vector<QStringList> LeggiPuntiStazione(const db::Database& lavoro, int tabella,
                                            const QString& stazione) {
    return PuntiCaricati(lavoro, tabella, stazione).righe;
}

RigheCaricate PuntiCaricati(const db::Database& lavoro, int tabella, const QString& stazione) {
    const int colonne = ColonneDatiPunti(tabella);
    // The condition on Punto leaves out the station's own row, whose point name is blank. Its key
    // is therefore never among the loaded ones, and a save does not delete it.
    db::Recordset rs = lavoro.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE TRIM(Vertice) = ? COLLATE NOCASE "
                       "AND TRIM(Punto) <> '' ORDER BY Chiave")
            .arg(NomeTabellaPunti(tabella)),
        db::dbOpenSnapshot, {stazione.trimmed()});
    RigheCaricate caricate;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList riga;
        for (int c = 0; c < colonne; ++c) {
            const QVariant valore = rs.Fields(PrimoCampoGriglia + c).Value();
            riga.append(valore.isNull() ? QString() : valore.toString());
        }
        // Key and row are added in the same pass, so both lists keep the same order and length.
        caricate.chiavi.push_back(rs.Fields(0).Value());
        caricate.righe.push_back(riga);
    }
    rs.Close();
    return caricate;
}

void MarcaRipetuti(std::vector<QStringList>& righe) {
    for (size_t i = 0; i < righe.size(); ++i) {
        const QString nome = NomeConfronto(righe[i].value(0));
        if (nome.isEmpty())
            continue;
        // Each pass marks the later rows equal to row i, and marked rows are compared again when
        // their turn comes. For A, a, A the first pass gives A, A*, A*, and the second, on A*,
        // turns the last into A**. The first occurrence keeps its spelling, while marked ones
        // become trimmed upper case.
        for (size_t j = i + 1; j < righe.size(); ++j)
            if (!righe[j].isEmpty() && NomeConfronto(righe[j][0]) == nome)
                righe[j][0] = nome + QLatin1Char('*');
    }
}

std::optional<QString> ConflittoChiavi(const std::vector<QStringList>& righe,
                                       const QString& stazione) {
    std::vector<std::pair<QString, size_t>> chiavi;
    for (size_t i = 0; i < righe.size(); ++i) {
        const QString nome = righe[i].value(0);
        if (nome.trimmed().isEmpty())
            continue;
        // Keys are compared rather than names, because different names can share one: two names of
        // 17 characters that differ only in the last give the same key. Blank names are passed
        // over, as they are not stored.
        const QString chiave = ChiavePunto(stazione, nome);
        const auto uguale = std::find_if(chiavi.begin(), chiavi.end(),
                                         [&chiave](const auto& c) { return c.first == chiave; });
        if (uguale != chiavi.end())
            return QStringLiteral("Riga %1: il punto \"%2\" avrebbe la stessa chiave della "
                                  "riga %3 (i nomi dei punti contano fino a 16 caratteri). "
                                  "Correggere il nome prima di memorizzare.")
                .arg(i + 1)
                .arg(nome.trimmed())
                .arg(uguale->second + 1);
        chiavi.emplace_back(chiave, i);
    }
    return std::nullopt;
}

void MemorizzaPuntiStazione(db::Database& lavoro, int tabella, const QString& stazione,
                            const RigheCaricate& caricate, const std::vector<QStringList>& righe) {
    // Checked before the transaction opens, so a clash between two grid rows is reported with both
    // row numbers and nothing has been touched.
    if (const auto conflitto = ConflittoChiavi(righe, stazione))
        throw Errore(ErroreChiaveDoppia, *conflitto);
    const QString nomeTabella = NomeTabellaPunti(tabella);
    const QString vertice = stazione.trimmed();
    db::Transazione transazione(lavoro);
    // The deletion goes by loaded key, not by station name, which spares points added since the
    // load. It must come before the Seek below, or an unchanged point would find its own old
    // record and be refused.
    for (const QVariant& chiave : caricate.chiavi)
        lavoro.Execute(QStringLiteral("DELETE FROM [%1] WHERE Chiave = ?").arg(nomeTabella),
                       {chiave});
    db::Recordset rs = lavoro.OpenRecordset(nomeTabella);
    rs.SetIndex(QString::fromLatin1(TL::IndicePrimario));
    const int colonne = ColonneDatiPunti(tabella);
    for (size_t i = 0; i < righe.size(); ++i) {
        const QStringList& riga = righe[i];
        // A row without a name is not written, so blanking the name of a loaded point removes it
        // from the table.
        if (riga.value(0).trimmed().isEmpty())
            continue;
        const QString chiave = ChiavePunto(vertice, riga.value(0));
        // The loaded records are gone by now, so a hit is a record the grid did not show. The
        // throw leaves before Commit.
        rs.Seek(QStringLiteral("="), chiave);
        if (!rs.NoMatch())
            throw Errore(ErroreChiaveDoppia, ChiaveOccupata(rs, i + 1, riga.value(0), vertice));
        rs.AddNew();
        rs.Fields(0).SetValue(chiave);
        rs.Fields(1).SetValue(vertice);
        // Column 0 of the grid goes to field 2, the point name; cells missing from a short row are
        // written as empty strings.
        for (int c = 0; c < colonne; ++c)
            rs.Fields(PrimoCampoGriglia + c).SetValue(riga.value(c));
        rs.Update();
    }
    rs.Close();
    transazione.Commit();
}

void RinumeraPunti(std::vector<QStringList>& righe, const QString& stazione,
                   const QStringList& stazioni) {
    // Counting starts just above the station's number. For station 100 the points 5, P1, 7 become
    // 101, P1, 102; a station name that Val reads as 0 starts the points at 1.
    long numero = std::lround(Val(stazione));
    for (QStringList& riga : righe) {
        if (riga.isEmpty())
            continue;
        const QString nome = NomeConfronto(riga[0]);
        if (Val(nome) == 0.0)
            continue;
        // A point named like a station keeps its name and uses up no number.
        const bool diStazione =
            std::any_of(stazioni.begin(), stazioni.end(), [&](const QString& s) {
                return s.trimmed().compare(nome, Qt::CaseInsensitive) == 0;
            });
        if (diStazione)
            continue;
        riga[0] = QString::number(++numero);
    }
}

QChar SeparatoreIncollato(const QString& linea) {
    return linea.contains(u'\t') ? u'\t' : u';';
}

// `primoNumero` is a 0-based index: with 2, the fields at 0 and 1 stay as pasted, spaces included.
// In the coordinates table X is at index 1, so it is normalised only when 1 is passed. A line with
// fewer fields simply skips the loop.
QStringList CampiIncollati(const QString& linea, QChar separatore, int primoNumero) {
    QStringList campi = linea.split(separatore);
    for (qsizetype c = primoNumero; c < campi.size(); ++c)
        campi[c] = NormalizzaNumero(SenzaSeparatoreMigliaia(campi[c].trimmed()));
    return campi;
}

std::vector<QStringList> RigheIncollate(const QString& testo, int colonne, int primoNumero) {
    const QStringList linee = DividiRighe(testo);
    if (linee.isEmpty())
        return {};
    // The first line decides for the whole paste, so a ";" inside a description does not split a
    // later line of a TAB copy.
    const QChar separatore = SeparatoreIncollato(linee.front());
    std::vector<QStringList> righe;
    for (const QString& linea : linee) {
        // The row is cut and then filled up to `colonne`: with 6, "P1;palo;1,50" gives three
        // filled cells and three empty ones.
        QStringList riga = CampiIncollati(linea, separatore, primoNumero).mid(0, colonne);
        while (riga.size() < colonne)
            riga.append(QString());
        righe.push_back(riga);
    }
    return righe;
}

} // namespace gravo
