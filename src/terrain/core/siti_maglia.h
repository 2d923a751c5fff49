// The places the mesh's edges end at, and the edges known by them. Every end of an edge lies on
// a point of the drawing or on an end of a fixed line, so the ends take few distinct plane
// positions: the sites. Each site knows once and for all which other sites lie within the snap
// of it, and which edge ends lie on it. The questions the builder asks over and over (is there
// an edge between these two places, which edges end near here) then become look-ups by number,
// where they were searches by position; the snap tests are the builder's own, run once for each
// pair of sites when the later one comes.
#pragma once

#include "terrain/core/elenchi_a_posti.h"
#include "terrain/core/griglie_maglia.h"

#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace gravo {

// The builder's two snap tests on plane positions: within the snap (the distance, in single
// precision, at most the snap) and closer than the snap (strictly under it). Positions apart by
// more than the radius along an axis are told apart before the distance is worked out.
struct ProvaSnap {
    double raggio;
    float snap;

    enum Esito { Fuori = 0, Entro = 1, PiuVicino = 2 };
    Esito Confronta(const PosizioneMaglia& a, const PosizioneMaglia& b) const {
        const double dx = a.X - b.X, dy = a.Y - b.Y;
        if (std::abs(dx) > raggio || std::abs(dy) > raggio)
            return Fuori;
        // Ends shared by edges meet here all the time: their distance is 0 without more ado.
        const auto d = dx == 0.0 && dy == 0.0 ? 0.0f : static_cast<float>(std::hypot(dx, dy));
        return d < snap ? PiuVicino : d <= snap ? Entro : Fuori;
    }
};

class SitiMaglia {
public:
    static constexpr std::uint32_t Nessuno = 0xFFFFFFFFu;

    explicit SitiMaglia(const ProvaSnap& prova);

    // The sites around a position: the one at exactly it (Nessuno for none), and every one
    // within the snap of it with how near.
    struct Vicinato {
        std::uint32_t stesso = Nessuno;
        std::vector<std::pair<std::uint32_t, ProvaSnap::Esito>> vicini;
    };
    void Esplora(const PosizioneMaglia& p, Vicinato& vicinato) const;

    // The site at exactly this plane position, made when there is none yet; from what
    // Esplora found around it, if that is at hand.
    std::uint32_t Sito(const PosizioneMaglia& p);
    std::uint32_t Sito(const PosizioneMaglia& p, const Vicinato& vicinato);
    // The site at exactly this plane position, Nessuno when there is none.
    std::uint32_t Cerca(const PosizioneMaglia& p) const;

    // The plane position of site s: that of every edge end on it (up to the sign of a zero).
    const PosizioneMaglia& Posizione(std::uint32_t s) const { return siti_[s].posizione; }

    // The first point of the drawing taken at the site, Nessuno for none. Two points share a
    // site only under a snap that holds no distance at all, where which one is asked never
    // matters.
    std::uint32_t Punto(std::uint32_t s) const { return siti_[s].punto; }
    void SegnaPunto(std::uint32_t s, std::uint32_t punto) {
        if (siti_[s].punto == Nessuno)
            siti_[s].punto = punto;
    }

    // Every site that may lie within the snap of `p` (and more).
    template <class Funzione> void PerOgniSitoPresso(const PosizioneMaglia& p, Funzione&& f) const {
        griglia_.PerOgniVicino(p, f);
    }

    // Every site within the snap of site s, the site itself included when it is within the snap
    // of itself (not so for a position that is not a number, or a snap below zero), each with
    // whether it is closer than the snap: f(site, closer).
    template <class Funzione> void PerOgniVicino(std::uint32_t s, Funzione&& f) const {
        // Most sites have no other within the snap: their byte alone answers.
        const std::uint8_t tipo = tipi_[s];
        if ((tipo & MascheraSeStesso) != ProvaSnap::Fuori)
            f(s, (tipo & MascheraSeStesso) == ProvaSnap::PiuVicino);
        if (tipo & ConAltri)
            for (const Vicino& v : altri_[siti_[s].altri])
                f(v.sito, v.piuVicino);
    }

    // Whether the positions of sites s and t are closer than the snap.
    bool PiuVicini(std::uint32_t s, std::uint32_t t) const {
        if (s == t)
            return (tipi_[s] & MascheraSeStesso) == ProvaSnap::PiuVicino;
        if (!(tipi_[s] & ConAltri))
            return false;
        for (const Vicino& v : altri_[siti_[s].altri])
            if (v.sito == t)
                return v.piuVicino;
        return false;
    }

    // The key of the position of site s (ChiaveEstremo), as the ends on it carry it. Kept as
    // 64-bit words in text order, so that two keys compare without going through their text.
    void SegnaChiave(std::uint32_t s, const QString& chiave);
    // Whether the key of site s comes before that of site t, as text; false when either key is
    // not kept (not a plain 32-character text, or two texts on one site).
    bool ChiavePrima(std::uint32_t s, std::uint32_t t, bool& prima) const {
        if (!(tipi_[s] & tipi_[t] & ChiaveNota))
            return false;
        prima = chiavi_[s] < chiavi_[t];
        return true;
    }

    // How site s stands to itself (a ProvaSnap::Esito), when no other site lies within the
    // snap of it; NonSolitario when some other does.
    std::uint8_t Solitario(std::uint32_t s) const {
        const std::uint8_t tipo = tipi_[s];
        return (tipo & ConAltri) ? static_cast<std::uint8_t>(NonSolitario) : tipo;
    }
    static constexpr std::uint8_t NonSolitario = 0xFF;

    // The edge ends on each site, as 2 x the edge's id + the end (0 or 1).
    void AggiungiEstremo(std::uint32_t s, std::uint32_t estremo) { estremi_.Aggiungi(s, estremo); }
    void TogliEstremo(std::uint32_t s, std::uint32_t estremo) {
        estremi_.Togli(s, [&](std::uint32_t v) { return v == estremo; });
    }
    template <class Funzione> void PerOgniEstremo(std::uint32_t s, Funzione&& f) const {
        estremi_.PerOgni(s, f);
    }

private:
    struct Vicino {
        std::uint32_t sito;
        bool piuVicino;
    };
    struct DatiSito {
        PosizioneMaglia posizione;
        std::uint32_t punto = Nessuno;
        std::uint32_t altri = Nessuno; // its list in altri_, for the few sites that have one
    };
    // A site's byte: how it stands to itself (a ProvaSnap::Esito), and whether it has others.
    static constexpr std::uint8_t MascheraSeStesso = 3;
    static constexpr std::uint8_t ConAltri = 4;
    static constexpr std::uint8_t ChiaveNota = 8;
    static constexpr std::uint8_t ChiaveIncerta = 16;
    static bool StessaPosizione(const PosizioneMaglia& a, const PosizioneMaglia& b);
    void Accosta(std::uint32_t s, std::uint32_t t, bool piuVicino);

    ProvaSnap prova_;
    GrigliaVicinanza griglia_;
    std::vector<DatiSito> siti_;
    std::vector<std::uint8_t> tipi_;
    std::vector<std::array<std::uint64_t, 4>> chiavi_;
    std::vector<std::vector<Vicino>> altri_;
    ElenchiAPosti<std::uint32_t, 8> estremi_; // about six a site
    Vicinato vicinato_;                       // scratch of Sito
};

// How many edges join each ordered pair of sites (end 0 on the first, end 1 on the second): an
// open-addressing table, since it is asked a few times for every candidate of every edge.
class CoppieSiti {
public:
    CoppieSiti();
    void Aggiungi(std::uint32_t da, std::uint32_t a);
    void Togli(std::uint32_t da, std::uint32_t a);
    bool Contiene(std::uint32_t da, std::uint32_t a) const {
        const std::uint64_t chiave = Chiave(da, a);
        for (std::size_t n = Posto(chiave);; n = (n + 1) & maschera_) {
            if (chiavi_[n] == chiave)
                return true;
            if (chiavi_[n] == Vuota)
                return false;
        }
    }
    void Riserva(std::size_t quante);

private:
    static constexpr std::uint64_t Vuota = ~0ull;
    static std::uint64_t Chiave(std::uint32_t da, std::uint32_t a) {
        return (static_cast<std::uint64_t>(da) << 32) | a;
    }
    std::size_t Posto(std::uint64_t chiave) const {
        return static_cast<std::size_t>((chiave * 0x9E3779B97F4A7C15ull) >> spostamento_);
    }
    void Ridistribuisci(std::size_t posti);

    std::vector<std::uint64_t> chiavi_;
    std::vector<std::uint32_t> conteggi_;
    std::size_t maschera_ = 0;
    int spostamento_ = 64;
    std::size_t quante_ = 0;
};

} // namespace gravo
