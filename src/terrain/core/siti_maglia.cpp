#include "terrain/core/siti_maglia.h"

#include "terrain/core/pagine_grandi.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace gravo {

SitiMaglia::SitiMaglia(const ProvaSnap& prova) : prova_(prova), griglia_(prova.raggio) {}

// Positions equal as numbers (+0 and -0 alike) share a site; one that is not a number has a
// site of its own each time, as it equals nothing.
bool SitiMaglia::StessaPosizione(const PosizioneMaglia& a, const PosizioneMaglia& b) {
    return a.X == b.X && a.Y == b.Y;
}

// Equal positions fall in one cell of the grid, or both among those out of its reach.
std::uint32_t SitiMaglia::Cerca(const PosizioneMaglia& p) const {
    std::uint32_t trovato = Nessuno;
    griglia_.PerOgniVicino(p, [&](std::uint32_t t) {
        if (StessaPosizione(siti_[t].posizione, p))
            trovato = t;
    });
    return trovato;
}

void SitiMaglia::Esplora(const PosizioneMaglia& p, Vicinato& vicinato) const {
    vicinato.stesso = Nessuno;
    vicinato.vicini.clear();
    griglia_.PerOgniVicino(p, [&](std::uint32_t t) {
        if (StessaPosizione(siti_[t].posizione, p))
            vicinato.stesso = t;
        const ProvaSnap::Esito esito = prova_.Confronta(siti_[t].posizione, p);
        if (esito != ProvaSnap::Fuori)
            vicinato.vicini.emplace_back(t, esito);
    });
}

std::uint32_t SitiMaglia::Sito(const PosizioneMaglia& p) {
    Esplora(p, vicinato_);
    return Sito(p, vicinato_);
}

std::uint32_t SitiMaglia::Sito(const PosizioneMaglia& p, const Vicinato& vicinato) {
    if (vicinato.stesso != Nessuno)
        return vicinato.stesso;
    const auto s = static_cast<std::uint32_t>(siti_.size());
    DatiSito sito;
    sito.posizione = p;
    FaiPosto(siti_, 1);
    FaiPosto(tipi_, 1);
    FaiPosto(chiavi_, 1);
    siti_.push_back(sito);
    chiavi_.push_back({});
    tipi_.push_back(static_cast<std::uint8_t>(prova_.Confronta(p, p)));
    estremi_.AggiungiElenco();
    for (const auto& [t, esito] : vicinato.vicini) {
        Accosta(s, t, esito == ProvaSnap::PiuVicino);
        Accosta(t, s, esito == ProvaSnap::PiuVicino);
    }
    griglia_.Aggiungi(p, s);
    return s;
}

void SitiMaglia::SegnaChiave(std::uint32_t s, const QString& chiave) {
    if (tipi_[s] & ChiaveIncerta)
        return;
    std::array<std::uint64_t, 4> parole{};
    const bool semplice =
        chiave.size() == 32 &&
        std::all_of(chiave.cbegin(), chiave.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (semplice)
        for (qsizetype i = 0; i < 32; ++i)
            parole[static_cast<std::size_t>(i / 8)] |= std::uint64_t{chiave[i].unicode()}
                                                       << (8 * (7 - i % 8));
    if (!semplice || ((tipi_[s] & ChiaveNota) && chiavi_[s] != parole)) {
        tipi_[s] = static_cast<std::uint8_t>((tipi_[s] & ~ChiaveNota) | ChiaveIncerta);
        return;
    }
    chiavi_[s] = parole;
    tipi_[s] |= ChiaveNota;
}

void SitiMaglia::Accosta(std::uint32_t s, std::uint32_t t, bool piuVicino) {
    if (siti_[s].altri == Nessuno) {
        siti_[s].altri = static_cast<std::uint32_t>(altri_.size());
        altri_.emplace_back();
        tipi_[s] |= ConAltri;
    }
    altri_[siti_[s].altri].push_back({t, piuVicino});
}

CoppieSiti::CoppieSiti() {
    Ridistribuisci(1024);
}

// The table stays at most half full, its size a power of two.
void CoppieSiti::Ridistribuisci(std::size_t posti) {
    std::vector<std::uint64_t> chiavi;
    std::vector<std::uint32_t> conteggi;
    chiavi.reserve(posti);
    conteggi.reserve(posti);
    ChiediPagineGrandi(chiavi);
    ChiediPagineGrandi(conteggi);
    chiavi.assign(posti, Vuota);
    conteggi.assign(posti, 0);
    chiavi.swap(chiavi_);
    conteggi.swap(conteggi_);
    maschera_ = posti - 1;
    spostamento_ = 64 - std::countr_zero(posti);
    for (std::size_t n = 0; n < chiavi.size(); ++n) {
        if (chiavi[n] == Vuota)
            continue;
        std::size_t m = Posto(chiavi[n]);
        while (chiavi_[m] != Vuota)
            m = (m + 1) & maschera_;
        chiavi_[m] = chiavi[n];
        conteggi_[m] = conteggi[n];
    }
}

void CoppieSiti::Riserva(std::size_t quante) {
    std::size_t posti = chiavi_.size();
    while (posti < 2 * quante)
        posti *= 2;
    if (posti != chiavi_.size())
        Ridistribuisci(posti);
}

void CoppieSiti::Aggiungi(std::uint32_t da, std::uint32_t a) {
    const std::uint64_t chiave = Chiave(da, a);
    std::size_t n = Posto(chiave);
    for (; chiavi_[n] != Vuota; n = (n + 1) & maschera_)
        if (chiavi_[n] == chiave) {
            ++conteggi_[n];
            return;
        }
    chiavi_[n] = chiave;
    conteggi_[n] = 1;
    if (++quante_ * 2 > chiavi_.size())
        Ridistribuisci(chiavi_.size() * 2);
}

void CoppieSiti::Togli(std::uint32_t da, std::uint32_t a) {
    const std::uint64_t chiave = Chiave(da, a);
    std::size_t n = Posto(chiave);
    while (chiavi_[n] != chiave) {
        if (chiavi_[n] == Vuota)
            return;
        n = (n + 1) & maschera_;
    }
    if (--conteggi_[n] > 0)
        return;
    // Takes the key out and moves back the later keys of its run that could sit in the gap, so
    // that every key stays reachable from its home without markers of deleted keys.
    --quante_;
    std::size_t vuoto = n;
    for (std::size_t m = (n + 1) & maschera_; chiavi_[m] != Vuota; m = (m + 1) & maschera_) {
        const std::size_t casa = Posto(chiavi_[m]);
        // The key at m may move to the gap when its home does not lie in (gap, m], cyclically.
        const bool casaDopoIlVuoto = ((casa - vuoto - 1) & maschera_) < ((m - vuoto) & maschera_);
        if (casaDopoIlVuoto)
            continue;
        chiavi_[vuoto] = chiavi_[m];
        conteggi_[vuoto] = conteggi_[m];
        vuoto = m;
    }
    chiavi_[vuoto] = Vuota;
    conteggi_[vuoto] = 0;
}

} // namespace gravo
