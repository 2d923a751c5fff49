// Many short lists of values numbered 0, 1, 2...: the first `Posti` values of every list in one
// block of memory for them all, the rest of a longer list in a list of its own. Lists of a few
// values each then cost no allocation of their own, and lie side by side.
#pragma once

#include "terrain/core/pagine_grandi.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gravo {

template <class Valore, int Posti> class ElenchiAPosti {
    static_assert(Posti > 0 && Posti < 256);

public:
    // `quanti` empty lists, in place of any there were.
    void Prepara(std::size_t quanti) {
        posti_.clear();
        posti_.reserve(quanti * Posti);
        ChiediPagineGrandi(posti_);
        posti_.resize(quanti * Posti);
        pieni_.assign(quanti, 0);
        oltre_.assign(quanti, {});
    }
    // One more empty list at the end.
    void AggiungiElenco() {
        FaiPosto(pieni_, 1);
        FaiPosto(oltre_, 1);
        FaiPosto(posti_, Posti);
        posti_.resize(posti_.size() + Posti);
        pieni_.push_back(0);
        oltre_.emplace_back();
    }
    std::size_t Elenchi() const { return pieni_.size(); }

    template <class Funzione> void PerOgni(std::size_t e, Funzione&& f) const {
        const Valore* primo = posti_.data() + e * Posti;
        const int pieni = pieni_[e];
        for (const Valore* v = primo; v != primo + pieni; ++v)
            f(*v);
        // A list goes on elsewhere only once its own room is full (Togli keeps it so).
        if (pieni == Posti)
            for (const Valore& v : oltre_[e])
                f(v);
    }
    void Aggiungi(std::size_t e, const Valore& valore) {
        if (pieni_[e] < Posti)
            posti_[e * Posti + pieni_[e]++] = valore;
        else
            oltre_[e].push_back(valore);
    }
    // Takes out the first value `uguale` accepts, the list's last value taking its place.
    template <class Uguale> void Togli(std::size_t e, Uguale&& uguale) {
        Valore* primo = posti_.data() + e * Posti;
        std::vector<Valore>& oltre = oltre_[e];
        Valore* trovato = std::find_if(primo, primo + pieni_[e], uguale);
        if (trovato == primo + pieni_[e]) {
            const auto altrove = std::find_if(oltre.begin(), oltre.end(), uguale);
            if (altrove == oltre.end())
                return;
            trovato = &*altrove;
        }
        if (!oltre.empty()) {
            *trovato = oltre.back();
            oltre.pop_back();
        } else {
            *trovato = primo[--pieni_[e]];
        }
    }

    // The same lists kept in the order `prima` gives: the first values of a list in its own
    // room, the later ones elsewhere, so that a reader may stop half way.
    template <class Prima>
    void AggiungiInOrdine(std::size_t e, const Valore& valore, Prima&& prima) {
        Valore* primo = posti_.data() + e * Posti;
        std::vector<Valore>& oltre = oltre_[e];
        int pieni = pieni_[e];
        if (pieni == Posti) {
            if (!prima(valore, primo[Posti - 1])) {
                oltre.insert(std::upper_bound(oltre.begin(), oltre.end(), valore, prima), valore);
                return;
            }
            oltre.insert(oltre.begin(), primo[Posti - 1]);
            --pieni;
        }
        // Values mostly come in order: the place is looked for from the end.
        int posto = pieni;
        for (; posto > 0 && prima(valore, primo[posto - 1]); --posto)
            primo[posto] = primo[posto - 1];
        primo[posto] = valore;
        pieni_[e] = static_cast<std::uint8_t>(pieni + 1);
    }
    template <class Uguale> void TogliInOrdine(std::size_t e, Uguale&& uguale) {
        Valore* primo = posti_.data() + e * Posti;
        std::vector<Valore>& oltre = oltre_[e];
        const int pieni = pieni_[e];
        Valore* trovato = std::find_if(primo, primo + pieni, uguale);
        if (trovato == primo + pieni) {
            const auto altrove = std::find_if(oltre.begin(), oltre.end(), uguale);
            if (altrove != oltre.end())
                oltre.erase(altrove);
            return;
        }
        std::move(trovato + 1, primo + pieni, trovato);
        if (oltre.empty()) {
            --pieni_[e];
        } else {
            primo[Posti - 1] = oltre.front();
            oltre.erase(oltre.begin());
        }
    }
    // The values of a list in order while `f` asks for more.
    template <class Funzione> void PerOgniFinche(std::size_t e, Funzione&& f) const {
        const Valore* primo = posti_.data() + e * Posti;
        const int pieni = pieni_[e];
        for (const Valore* v = primo; v != primo + pieni; ++v)
            if (!f(*v))
                return;
        if (pieni == Posti)
            for (const Valore& v : oltre_[e])
                if (!f(v))
                    return;
    }

private:
    std::vector<Valore> posti_;
    std::vector<std::uint8_t> pieni_;
    std::vector<std::vector<Valore>> oltre_;
};

} // namespace gravo
