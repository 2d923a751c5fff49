// The points of the job's result listing as the survey drawing takes them: the tie-in fiducial
// points, the traverse stations and the isolated vertices of a traverse between tie-ins, the
// stations of an unoriented traverse, and the radiated points of every station, each read at
// the listing's fixed columns.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace gravo {

// How a radiated point is labelled: by its name, by its description (the name when it has
// none), or by both ("12-PALO").
enum class EtichettaPunto { Codice = 0, Descrizione = 1, CodiceEDescrizione = 2 };

// A point as the listing gives it: the label and the three value texts, trimmed. The drawing's
// x is the east value, its y the north value, in metres.
struct PuntoListato {
    QString etichetta;
    QString nord;
    QString est;
    QString quota;

    bool operator==(const PuntoListato&) const = default;
};

// Whether the listing is the unoriented traverse's (local frame), by its first line; else it
// is the traverse's between tie-ins.
bool ListatoNonOrientato(const QStringList& righe);

// The points in the order the listing gives them. Radiated points whose description begins
// with "*" are left out. Throws Errore 62 naming the listing and its last line when it ends
// inside a block that must go on (the heading lines, a station block, the closing tie-in).
std::vector<PuntoListato> LeggiPuntiListato(const QStringList& righe, EtichettaPunto scelta,
                                            const QString& nomeListato);

} // namespace gravo
