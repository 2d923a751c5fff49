// The four most recent jobs of the File menu, most recent first. They live in memory during
// the run and in keys "File1" to "File4" of section "Gravo" between runs.
#pragma once

#include <QString>
#include <array>

namespace gravo {

class ElencoRecenti {
public:
    static constexpr int Posti = 4;

    // An empty text is a free place.
    const QString& percorso(int posto) const { return percorsi_.at(static_cast<size_t>(posto)); }
    bool vuoto() const;

    void Carica(const QString& fileIni);
    // All four keys, a free place written empty.
    void Salva(const QString& fileIni) const;

    // Puts the job at the top: a path already listed (compared without regard to letter case)
    // moves up, the others move down one place and the last one falls off. Paths are compared as the file
    // system compares them.
    void AggiornaRecent(const QString& percorsoLavoro);
    // Takes a place off the list; the places below move up one.
    void Togli(int posto);

private:
    std::array<QString, Posti> percorsi_;
};

} // namespace gravo
