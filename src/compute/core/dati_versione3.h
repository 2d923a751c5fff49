// The files of a version-3 job set besides the job text file: the readings (".dat"), the
// coordinates (".rtd"), the general data (".rel"), the report for PREGEO (".lib") and the
// surface verification (".rtf"), read whole into memory so that a failure in any of them is
// known before the new job is written.
#pragma once

#include "compute/core/lavoro_v3.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace gravo {

// A row of `Punti_battuti` or `Coordinate_punti`: the key and the texts of the other fields
// in the table's order.
struct RigaPuntoV3 {
    QString Chiave;
    QStringList campi;
};

struct DatiGeneraliV3 {
    QString Descrizione;
    QString Descrizionee;
    QString Note;
    QDate Data;
    QString Relazione;
};

struct VerificaSuperficiV3 {
    long Scala = 0;
    QString Particelle;
};

struct DatiVersione3 {
    std::optional<LavoroV3> lavoro;                     // ".grv"
    std::optional<std::vector<RigaPuntoV3>> letture;    // ".dat"
    std::optional<DatiGeneraliV3> datiGenerali;         // ".rel"
    std::optional<QString> relazionePregeo;             // ".lib"
    std::optional<std::vector<RigaPuntoV3>> coordinate; // ".rtd"
    std::optional<VerificaSuperficiV3> verifica;        // ".rtf"
};

// Number of the failures of a set's content (a line too long or too short, a bad scale, a
// letter in a numeric field of the readings or the coordinates).
inline constexpr long ErroreDatoV3 = 13;

// The set whose files are `percorsoBase` followed by the six extensions; a missing file leaves
// its part empty. A failure throws Errore naming the file and the line or record.
DatiVersione3 LeggiDatiVersione3(const QString& percorsoBase);

// The report text: the lines joined, trailing blanks removed, every character 249 a line break
// (CR LF) with the blanks before it removed. More than 41 lines is a failure.
QString TestoRelazioneV3(const QStringList& righe, const QString& nomeFile, int primaRiga);

// The date of ddmmyy: years 0-29 are 2000-2029, 30-99 are 1930-1999; a month or a day out of
// range carries into the year or the month.
QDate DataV3(int giorno, int mese, int anno);

} // namespace gravo
