// The job database: the identification table `Gravo` and the eight data tables of the table
// numbers 0 to 7, every field in the order the program addresses them by, and the creation of
// a new job's tables with their starting rows.
//
// Survey numbers (readings, heights, coordinates) are stored as texts of 14 characters and read
// through NormalizzaNumero. The readings and coordinates are keyed by the point key; the other
// data tables by a counter.
#pragma once

#include "app/core/schema_tabella.h"

#include <optional>

namespace gravo {

inline constexpr auto TabellaGravo = "Gravo";
inline constexpr auto TabellaDatiGenerali = "Dati_generali";
// The format version a new job is created with.
inline constexpr auto VersioneCorrente = "6.01";
inline constexpr int LunghezzaUtente = 50;

// The nine tables in the order a new job creates them: `Gravo` first, then the data tables.
std::span<const SchemaTabella> TabelleLavoro();
// The description of a job table by its name (letter case ignored); none for another name.
const SchemaTabella* SchemaLavoro(const QString& nome);

// Builds the nine tables in a database that holds none of them, with their starting rows:
// `Gravo` with the current version, `Dati_generali` with the tolerance (metres) and the
// calculation mode given, the two tie-in rows 1 and 2 of `Fuori_centro` and the empty row of
// `Relazione_PREGEO`. The first failure ends it and reaches the caller; what was made before
// stays.
void CreaTabelleBase(db::Database& db, float tolleranza, const QString& modoCalcolo);

// Makes the new job database `percorso` with what CreaTabelleBase puts in it, and opens it.
// The empty job is built table by table once per process for each tolerance and mode, and
// each later job is that file written whole: building the tables costs many times more than
// writing the pages they fill. Throws 3204 when `percorso` exists (left as it was), and the
// errors of a file written whole or of a database opened; a failure leaves no file there.
db::Database CreaLavoroVuoto(const QString& percorso, float tolleranza, const QString& modoCalcolo);

// The point key of `Punti_battuti` and `Coordinate_punti`: station and point names each
// without leading and trailing blanks, left-aligned in 16 characters (filled with blanks, cut after
// the 16th), in upper case. A station's own row has an empty point name, so 16 blanks.
QString ChiavePunto(const QString& stazione, const QString& punto);

} // namespace gravo
