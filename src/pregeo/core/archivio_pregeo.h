// PREGEO's own archive `arch2.db` (folder "arch" of PREGEO's folder 1): the book saved as one
// row of its table `arch2`, the books listed, a book read back with PREGEO's listing and its
// points (table `Punti`).
//
// The archive is PREGEO's file, not ours: it is opened only for the length of one command,
// never created, its journal mode kept, nothing added to its schema; a lock PREGEO holds is
// waited for up to 5 s. The code relies only on the columns it names: `arch2` (IDLibretto,
// Anno, Protocollo, Stato, Natura, dat, EstMedia, Versw, Datae, QuotaMedia, NomeDat,
// Diagnostici, agg) and, of `Punti`, `IDLibretto` and `NPunto` by name and the point's columns
// by their place. Every value reaches SQLite as a bound parameter. A failing archive ends the
// command with ErroreDb whose description names the archive, says whether it was being read or
// written and what is wrong (not a database, locked, a table or column missing) in Italian;
// SQLite's own text stays in testoSqlite(). A save that fails leaves the archive as it was.
//
// The records of `agg` are PREGEO's: it reads them after those of `dat` and keeps them itself.
// They open with the book, marked (RigaLibretto::aggiunta). A save back to the row the book was
// opened from writes into `dat` only the book's own records, so that no record is doubled
// however often the book is opened and saved; saved to any other row (a new protocol, or over
// another book), the book takes them along as its own, after its other records, since that
// row's `agg` does not hold them.
#pragma once

#include "pregeo/core/record_libretto.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace gravo {

inline constexpr auto FunzioniPregeoNonDisponibili = "Funzioni PREGEO non disponibili";
inline constexpr auto DomandaModestaEntita = "Modesta entità?";
inline constexpr auto DomandaSovrascriviLibretto = "Libretto già presente, sovrascrivi?";
inline constexpr auto LibrettoSalvatoInArchivio = "Salvato libretto nell'archivio di Pregeo";

// The archive's path under PREGEO's folder 1.
QString PercorsoArchivioPregeo(const QString& cartellaPregeo);

// "Funzioni PREGEO non disponibili", said with what the user can do about it: start-up found
// no archive under PREGEO's folder 1 (`cartellaPregeo`), and the folders are the keys PREGEO0
// to PREGEO4 of section [Parametri] of the settings file `fileIni`, read at start-up.
QString MessaggioPregeoNonDisponibile(const QString& cartellaPregeo, const QString& fileIni);

// What a save writes, taken from the book's header (type 0) and parameters (type 9) records,
// found by their type codes.
struct LibrettoDaSalvare {
    int anno = 0;       // the date's four-digit year
    QString protocollo; // trimmed
    qint64 quotaMedia = 0;
    qint64 estMedia = 0;
    QString dat; // every record line followed by CR LF, those from `agg` and empty rows left out
    // The lines of the records from `agg`, in their order: left to PREGEO when the save goes
    // back to the row `origine` (the `IDLibretto` whose `agg` they were read from), appended to
    // `dat` anywhere else. An unknown origin keeps nothing back: a record written twice is
    // better than one lost.
    QString aggiunte;
    std::optional<qint64> origine;
};

// Errore 13 naming the record or field when a header or parameters record is missing, the date
// is not eight digits (ddmmyyyy), the protocol is empty, or the mean height or east is not a
// whole number: the save stops before the archive is opened. `origine`: the archived book
// the marked rows came from.
LibrettoDaSalvare PreparaLibrettoDaSalvare(const std::vector<RigaLibretto>& righe,
                                           std::optional<qint64> origine = std::nullopt);

enum class EsitoSalvataggio { Salvato, Rinunciato };

// Stores the book into `arch2`: the row of the same year and protocol (the archive's
// protocol trimmed) is rewritten, its `IDLibretto`, `Diagnostici` and `agg` kept, when
// `sovrascrivi` says so; otherwise a new row with the largest id plus 1. The records from
// `agg` go into `dat` unless the row written is the book's origin. `sovrascrivi` is
// asked with no transaction open, so PREGEO may write its archive while the user answers; the
// look-up again, the new id and the write are then one immediate transaction, so no other
// program slips a book in between, and a book that is no longer the one asked about starts the
// save over (Errore 13 after three such changes, nothing written).
// `natura`: "M" (of small extent) or "S"; `adesso` gives `Datae`.
EsitoSalvataggio SalvaLibrettoInArchivio(const QString& archivio, const LibrettoDaSalvare& libretto,
                                         const QString& natura, const QDateTime& adesso,
                                         const std::function<bool()>& sovrascrivi);

// One book of the list, from the first line of its `dat` (cells untrimmed).
struct VoceArchivio {
    qint64 id = 0;
    QString protocollo;
    QString anno; // the year's last two digits
    QString codice;
    QString foglio;
    QString tecnico;
    QString stato;
};

// The archived books in `IDLibretto` order; a book whose `dat` is empty or whose first line has
// fewer than seven pieces is left out and the list goes on. Only each `dat`'s first line is
// read.
std::vector<VoceArchivio> LeggiLibretti(const QString& archivio);

// A point of `Punti`: the number as the points grid shows it (NPunto + 1), name, and east,
// north and height with three decimals ("" when null).
struct PuntoArchiviato {
    QString id;
    QString nome;
    QString est;
    QString nord;
    QString quota;

    bool operator==(const PuntoArchiviato&) const = default;
};

struct LibrettoArchiviato {
    // The lines of `dat`, then those of `agg`, marked. Copies of the whole `agg` block at the
    // end of `dat`, which saves of earlier versions left there, are left out.
    std::vector<RigaLibretto> righe;
    QStringList scarti;       // lines that are no record, by their number
    QStringList elaborazione; // the pieces of `Diagnostici` split at "~"
    std::vector<PuntoArchiviato> punti;
    // Why the archived points could not be read (no table `Punti`, fewer columns than read):
    // the book opens without them.
    std::optional<QString> puntiNonLetti;
};

// The book of that id; none when the archive holds no such book. `Punti` is read by the
// place of its columns (from 0: 1 the number, 2 the name, 3 to 5 east, north and height).
std::optional<LibrettoArchiviato> LeggiLibrettoArchiviato(const QString& archivio, qint64 id);

// The note after a book opened without its archived points.
QString MessaggioPuntiNonLetti(const QString& motivo);

// The points grid of an opened book: the archived points, then a row for every planimetric
// point record of the book, numbered by the row it takes (north and east as written).
std::vector<PuntoArchiviato> PuntiDelLibretto(const LibrettoArchiviato& libretto);

} // namespace gravo
