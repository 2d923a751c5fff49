// The survey handed to PREGEO in its older form: the book's identification as one 39-byte
// record of the older archive "arch/arch2" (under PREGEO's folder 1, record n at byte
// (n - 1) x 39, Windows-1252), then the job's stations and readings as the field-book file
// "dati/<yy><protocol>.dat" (under PREGEO's folder 2) in the older reading form: point,
// azimuth, horizontal distance and the note when there is one.
//
// Nothing of the program starts the transfer: the workspace stores books in PREGEO's SQLite
// archive. The header values are the header editor's eight fields.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace gravo {

class Interazione;
namespace db {
class Database;
}

inline constexpr auto TestoTrasferimento = "Trasferimento libretto in corso";
inline constexpr auto DomandaRiscritturaLibretto = "Confermi riscrittura libretto?";
inline constexpr auto DomandaChiudiPregeo = "Chiudere PREGEO e riprovare?";
// %1 what stands at the archive's name in its place (another account's link, a FIFO...).
inline constexpr auto TestoLibrettoNonTrasferito = "Il libretto non \u00E8 stato trasferito. %1";
inline constexpr int LunghezzaRecordArchivio7 = 39;

// The header editor's fields: date dd/mm/yyyy, protocol, municipality code, sheet, parcels,
// surveyor, professional title, province.
struct IntestazioneTrasferimento {
    QString data;
    QString protocollo;
    QString comune;
    QString foglio;
    QString particelle;
    QString tecnico;
    QString titolo;
    QString provincia;
};

// The book's place in the older archive: its record number (0: none yet), the number of
// records the archive holds, and its record text (bytes 11, 18 and 38 are kept from it).
struct PostoArchivio7 {
    qint16 numero = 0;
    qint32 totale = 0;
    QString record;
};

// The record text with the header's values put in place, exactly 39 characters.
QString RecordArchivio7(const IntestazioneTrasferimento& intestazione, const QString& record);

// The field-book file's lines (without their CR LF): the header line, then "1|station|" and
// "2|point|azimuth|distance|[note|]" for each listed station that has readings. Mode "I"
// reduces the slope distance with the zenith (D sin z, pi as `piGreco`); any other mode
// writes the distance as stored.
QStringList LineeLibretto7(const IntestazioneTrasferimento& intestazione,
                           const db::Database& lavoro, const QString& modoCalcolo, double piGreco);

enum class EsitoTrasferimento {
    NonDisponibile,  // PREGEO's archive is missing: said, nothing written
    MancaData,       // a beep: nothing written
    MancaProtocollo, // a beep, or a protocol that cannot name a file (said): nothing written
    Rinunciato,      // No to the rewrite, or to closing PREGEO and trying again
    Trasferito,
};

// The whole transfer. `posto.numero` names the book's record afterwards. A file that cannot be
// written asks "Chiudere PREGEO e riprovare?": Yes tries again, No gives up, and no file is
// left half-written (the data file is written aside and put in place whole). The archive is
// written only where it is a regular file already (never made, never waited on), through no
// link but this account's own: anything else at its name gives up at once, saying what stands
// there (TestoLibrettoNonTrasferito). Failures of the job database reach the caller.
EsitoTrasferimento TrasferisciLibretto(const IntestazioneTrasferimento& intestazione,
                                       PostoArchivio7& posto, const db::Database& lavoro,
                                       const QString& modoCalcolo, double piGreco,
                                       const std::array<QString, 5>& percorsiPregeo,
                                       Interazione& interazione);

} // namespace gravo
