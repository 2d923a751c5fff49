// The survey sketch's view of the field book: what only the book knows and the sketch draws
// beside the surveyed points. One pass over the book's records collects the stations, the
// connections from each station to the stations and fiducial points it sighted, the fiducial
// points, the boundary lines of the line-list records and the sheet for the title; the lists
// are then matched to a list of surveyed points by name (`RisolviSchema`).
//
// Ids are compared and ordered as exact text, case-sensitive, by character code.
// - A connection entry: the two ids joined by one blank, the lower first ("100 200").
// - A boundary entry: the lower id, a blank, the higher id, a blank and the code (the code
//   field in upper case, two blanks when the record has none): "10 11 V". A one-point record
//   (first field 1) gives its id twice and its third field as written: "15 15 PV".
#pragma once

#include "pregeo/core/record_libretto.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

namespace gravo {

// The lists of one scan, in book order.
struct SchemaLibretto {
    // The first three characters of the header's sheet read as a number, written as a whole
    // number with a leading blank ("0120" -> " 12", "" -> " 0"); empty without a header.
    QString foglio;
    QStringList stazioni;     // ids of the station records, duplicates included
    QStringList collegamenti; // distinct connection entries
    QStringList fiduciali;    // point-record ids beginning with "PF" in any case, as written
    QStringList confini;      // distinct boundary entries

    bool operator==(const SchemaLibretto&) const = default;
};

// A view of an id's characters, valid while the text lives: ids are keyed in standard hash
// containers without a copy, which take tens of thousands of them in a fraction of the time
// QHash and QSet take.
inline std::u16string_view VistaId(const QString& id) {
    return {QStringView(id).utf16(), static_cast<std::size_t>(id.size())};
}

// The scan of the book's records. A continuation of a line (first field 0) at the head of the
// book joins an empty id: nothing carries over from an earlier scan.
SchemaLibretto EstraiColleg(const std::vector<RigaLibretto>& righe);

// A surveyed point as the sketch places it: id, east and north.
struct PuntoSchizzo {
    QString id;
    double est = 0;
    double nord = 0;
};

// A resolved pair: the coordinates (east, north) of its two ends.
struct SegmentoSchizzo {
    QPointF da;
    QPointF a;

    bool operator==(const SegmentoSchizzo&) const = default;
};

// How a resolved boundary is drawn, from its code: "PV" and "PD" a point symbol at its first
// end; any other code a line whose colour follows the first character ("R" red, "V" green, "N"
// black, else none of its own) and whose style follows the last ("P" dotted, "D" dashed, else
// continuous).
enum class ColoreConfine { Nessuno, Rosso, Verde, Nero };
enum class TrattoConfine { Continuo, Punteggiato, Tratteggiato };
struct StileConfine {
    bool simbolo = false;
    ColoreConfine colore = ColoreConfine::Nessuno;
    TrattoConfine tratto = TrattoConfine::Continuo;

    bool operator==(const StileConfine&) const = default;
};
StileConfine StileDelConfine(const QString& codice);

struct ConfineSchizzo {
    SegmentoSchizzo segmento;
    QString codice;

    bool operator==(const ConfineSchizzo&) const = default;
};

// The scan matched to the points. A name matches a point when it equals the point's id, or
// when it begins with "PF" and the id begins with the whole name. A pair is resolved only
// when each of its two ends has been matched; walking the points in order, a later match of
// an end replaces its coordinates until both are found. Fiducial pairs and connections give a
// point to their first end, else to their second (a point matching both names serves the first
// end only); a boundary's point serves every end it matches, so "15 15 PV" is resolved by 15.
// The unresolved entries are listed, in order, for one message.
struct SchemaRisolto {
    std::vector<SegmentoSchizzo> fiduciali; // the polygon of two or three fiducial points
    std::vector<SegmentoSchizzo> collegamenti;
    std::vector<ConfineSchizzo> confini;
    QStringList fiducialiMancanti;    // "PF1 PF2" for each pair not resolved
    QStringList collegamentiAlterati; // connection entries not resolved
    QStringList confiniMancanti;      // boundary entries not resolved

    bool operator==(const SchemaRisolto&) const = default;
};
SchemaRisolto RisolviSchema(const SchemaLibretto& schema, const std::vector<PuntoSchizzo>& punti);

// The connections kept by the filter, in order: each end that does not begin with "PF" must be
// a station of the book.
QStringList CollegamentiFiltrati(const SchemaLibretto& schema);

} // namespace gravo
