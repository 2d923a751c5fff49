// The station lists of the job, for the station choosers of the points editor and of the
// field-book workspace: every name that stands for a station, once, in the order the tables
// give them.
//
// A name is listed once whatever its letter case or surrounding blanks (the readings' keys hold
// names in upper case); a name met again keeps the instrument height of its first occurrence.
// Blank names are not listed. The lists take any number of names: only the traverse
// computation bounds its stations. Database errors reach the caller.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace gravo::db {
class Database;
}

namespace gravo {

struct StazioneElenco {
    QString Vertice;
    QString H_Strum; // as stored; empty when the table holds none

    bool operator==(const StazioneElenco&) const = default;
};

// The traverse stations ("Poligonale"), then the isolated vertices ("Vertici_isolati"), then the
// station rows of the readings ("Punti_battuti", key order), each with its instrument height.
std::vector<StazioneElenco> ElencoStazioni(const db::Database& lavoro);

// The stations of the coordinates table ("Coordinate_punti"), in key order.
QStringList ElencoStazioniCoordinate(const db::Database& lavoro);

// A key of "Punti_battuti" or "Coordinate_punti" whose point part (characters 17 to 22) is
// blank: the station's own row.
bool ChiaveDiStazione(const QString& chiave);

// The station part of such a key, trimmed.
QString StazioneDellaChiave(const QString& chiave);

} // namespace gravo
