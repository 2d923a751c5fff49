#include "terrain/core/concatena_segmenti.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace gravo {

namespace {

constexpr std::size_t Nessuno = std::numeric_limits<std::size_t>::max();

// The segments that touch each point, in number order (a segment whose two ends are one point
// is listed once there).
class SegmentiPerPunto {
public:
    SegmentiPerPunto(const std::vector<EstremiSegmento>& segmenti, std::size_t punti)
        : inizio_(punti + 1, 0) {
        for (const EstremiSegmento& s : segmenti) {
            ++inizio_[s.a + 1];
            if (s.b != s.a)
                ++inizio_[s.b + 1];
        }
        for (std::size_t p = 0; p < punti; ++p)
            inizio_[p + 1] += inizio_[p];
        elenco_.resize(inizio_[punti]);
        std::vector<std::size_t> posto(inizio_.begin(), inizio_.end() - 1);
        for (std::size_t m = 0; m < segmenti.size(); ++m) {
            elenco_[posto[segmenti[m].a]++] = m;
            if (segmenti[m].b != segmenti[m].a)
                elenco_[posto[segmenti[m].b]++] = m;
        }
    }

    // The lowest-numbered free segment at `punto` numbered `da` or more; Nessuno when none.
    std::size_t PrimoLibero(std::size_t punto, std::size_t da,
                            const std::vector<char>& usato) const {
        const auto fine = elenco_.begin() + static_cast<std::ptrdiff_t>(inizio_[punto + 1]);
        auto it = std::lower_bound(
            elenco_.begin() + static_cast<std::ptrdiff_t>(inizio_[punto]), fine, da);
        for (; it != fine; ++it)
            if (!usato[*it])
                return *it;
        return Nessuno;
    }

private:
    std::vector<std::size_t> inizio_;
    std::vector<std::size_t> elenco_;
};

// One pass from segment 1 on: joins, in number order, every free segment that touches an end
// of the line as it stands when the pass reaches it. True when anything joined.
bool Passata(std::deque<std::size_t>& linea, const std::vector<EstremiSegmento>& segmenti,
             const SegmentiPerPunto& indice, std::vector<char>& usato) {
    bool unito = false;
    for (std::size_t da = 1;;) {
        const std::size_t m = std::min(indice.PrimoLibero(linea.front(), da, usato),
                                       indice.PrimoLibero(linea.back(), da, usato));
        if (m == Nessuno)
            return unito;
        const EstremiSegmento& s = segmenti[m];
        if (linea.front() == s.a)
            linea.push_front(s.b);
        else if (linea.front() == s.b)
            linea.push_front(s.a);
        else if (linea.back() == s.a)
            linea.push_back(s.b);
        else
            linea.push_back(s.a);
        usato[m] = 1;
        unito = true;
        da = m + 1;
    }
}

} // namespace

std::vector<std::vector<std::size_t>> ConcatenaSegmenti(const std::vector<EstremiSegmento>& segmenti,
                                                        std::size_t punti) {
    std::vector<std::vector<std::size_t>> linee;
    if (segmenti.empty())
        return linee;
    const SegmentiPerPunto indice(segmenti, punti);
    std::vector<char> usato(segmenti.size(), 0);
    std::size_t seme = 0;
    for (;;) {
        while (seme < segmenti.size() && usato[seme])
            ++seme;
        if (seme == segmenti.size())
            break;
        usato[seme] = 1;
        std::deque<std::size_t> linea{segmenti[seme].a, segmenti[seme].b};
        for (std::size_t passata = 1; passata < segmenti.size(); ++passata)
            if (!Passata(linea, segmenti, indice, usato))
                break;
        linee.emplace_back(linea.begin(), linea.end());
    }
    return linee;
}

} // namespace gravo
