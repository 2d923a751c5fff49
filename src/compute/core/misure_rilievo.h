// The small rules every survey computation shares: how a stored reading is read as a number,
// gon to radians and back with the program's own pi, how station names are matched, and the
// text a computed number is handed to the line formatter as.
#pragma once

#include <QString>

namespace gravo {

// The value of a survey number as the job stores it: NormalizzaNumero, then the leading number
// ("1,50 " reads 1.5; an empty text or one that does not start with a number reads 0).
double LeggiMisura(const QString& testo);

// Conversions with pi = 3.141592654, as every listing of the program was computed.
double Radianti(double gon);
double Gon(double radianti);

// The azimuth of the next leg from the previous leg's azimuth plus the angle at the station:
// less 400 above 600, then plus 200 below 200 and less 200 otherwise (limits strict). With
// readings of 0 to 400 the result lies in 0 to 400.
double PiegaAzimut(double azimut);

// Two station names name the same station: compared trimmed and without regard to letter case,
// since the readings' keys hold names in upper case while the editors keep them as typed.
bool StessoNome(const QString& primo, const QString& secondo);

// The text without its trailing blanks, as names are quoted in messages.
QString SenzaSpaziFinali(const QString& testo);

// A computed number as the line formatter receives it: the old runtime's decimal text, at most
// 15 significant digits.
QString TestoNumero(double valore);

} // namespace gravo
