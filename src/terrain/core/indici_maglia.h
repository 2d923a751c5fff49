// The indexes of one mesh builder, kept in step with its edge list.
#pragma once

#include "terrain/core/griglie_maglia.h"
#include "terrain/core/siti_maglia.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace gravo {

struct IndiciMaglia {
    explicit IndiciMaglia(const ProvaSnap& prova) : siti(prova) {}

    // The sites of the points and of the edges' ends; the site of each point by number.
    SitiMaglia siti;
    std::vector<std::uint32_t> sitoDelPunto;
    SitiMaglia::Vicinato vicinato; // scratch of AggiungiPunto
    CoppieSiti coppie;             // the edges by the sites of their ends
    // The lasting id of the edge at each place of the list: ids are handed out in growing order
    // to appended edges and kept by an edge written over another, so they ascend with the places
    // and the lowest id is the lowest edge number.
    std::vector<std::uint32_t> idLati;
    std::vector<std::array<std::uint32_t, 2>> sitiPerId;
    std::vector<StatoLato> statoPerId; // as the edge list has it
    // The triangle count of each edge by id, -1 when it has to be worked out (again).
    std::vector<std::int32_t> triangoliPerId;
    std::uint32_t prossimoId = 0;
    // The place in the list of the edge with this id.
    std::size_t PostoDi(std::uint32_t id) const {
        return static_cast<std::size_t>(std::lower_bound(idLati.begin(), idLati.end(), id) -
                                        idLati.begin());
    }
    IndicePunti punti;
    IndiceSegmenti segmenti;

    // A search over the segment index meets an edge once for each of its cells: the searches
    // mark the edges they have tested with a number of their own, and skip those met again.
    std::uint32_t NuovoGiro() const {
        if (++giro_ == 0) { // wrapped round: the old marks could match again
            std::fill(visti_.begin(), visti_.end(), 0u);
            giro_ = 1;
        }
        if (visti_.size() < prossimoId)
            visti_.resize(std::max<std::size_t>(prossimoId, 2 * visti_.size()), 0u);
        return giro_;
    }
    // Whether the edge was met already in this search; marks it met.
    bool GiaVisto(std::uint32_t id, std::uint32_t giro) const {
        if (visti_[id] == giro)
            return true;
        visti_[id] = giro;
        return false;
    }

    // The edges with an end within the snap of site s (and their own end there): f(id).
    template <class Funzione> void PerOgniLatoPresso(std::uint32_t s, Funzione&& f) const {
        siti.PerOgniVicino(s, [&](std::uint32_t t, bool) {
            siti.PerOgniEstremo(t, [&](std::uint32_t v) { f(v / 2); });
        });
    }

    // An edge with ends on these sites comes, goes or moves. An edge's triangle count looks
    // only at the edges with an end closer than the snap to one of its own ends; such an edge
    // has an end on a site within the snap of these, so forgetting their counts leaves every
    // kept count right.
    void DimenticaConteggi(const std::array<std::uint32_t, 2>& sitiEstremi) {
        for (std::uint32_t s : sitiEstremi)
            PerOgniLatoPresso(s, [&](std::uint32_t id) { triangoliPerId[id] = -1; });
    }

    // Whether an edge has end 0 within the snap of site `da` and end 1 within the snap of site
    // `a`; with `piuVicino`, closer than the snap at both ends.
    bool EsisteTra(std::uint32_t da, std::uint32_t a, bool piuVicino = false) const {
        // Most sites have no other within the snap: then only the pair itself can answer.
        const std::uint8_t soloDa = siti.Solitario(da), soloA = siti.Solitario(a);
        if (soloDa != SitiMaglia::NonSolitario && soloA != SitiMaglia::NonSolitario) {
            const std::uint8_t serve = piuVicino ? ProvaSnap::PiuVicino : ProvaSnap::Entro;
            return soloDa >= serve && soloA >= serve && coppie.Contiene(da, a);
        }
        bool trovato = false;
        siti.PerOgniVicino(da, [&](std::uint32_t s, bool sVicino) {
            if (trovato || (piuVicino && !sVicino))
                return;
            siti.PerOgniVicino(a, [&](std::uint32_t t, bool tVicino) {
                trovato = trovato || ((!piuVicino || tVicino) && coppie.Contiene(s, t));
            });
        });
        return trovato;
    }

private:
    mutable std::vector<std::uint32_t> visti_; // by edge id, the last search that met it
    mutable std::uint32_t giro_ = 0;
};

} // namespace gravo
