/*
 * Keeps the job paths in a fixed array whose order is their ranking, and copies it from and to the
 * ini file. AggiornaRecent and Togli change memory only: a change outlasts the run once Salva is
 * called.
 */
#include "app/core/elenco_recenti.h"

#include "platform/ini/file_ini.h"
#include "platform/percorso.h"

namespace gravo {

namespace {
const QString SezioneGravo = QStringLiteral("Gravo");
// Places count from 0 in memory and from 1 in the file.
QString Chiave(int posto) { return QStringLiteral("File%1").arg(posto + 1); }
} // namespace

bool ElencoRecenti::vuoto() const {
    return std::all_of(percorsi_.begin(), percorsi_.end(),
                       [](const QString& p) { return p.isEmpty(); });
}

void ElencoRecenti::Carica(const QString& fileIni) {
    // A key that gives no value empties its place.
    for (int i = 0; i < Posti; ++i)
        percorsi_[static_cast<size_t>(i)] = LeggiIni(SezioneGravo, Chiave(i), fileIni).value_or(QString());
}

void ElencoRecenti::Salva(const QString& fileIni) const {
    for (int i = 0; i < Posti; ++i)
        ScriviIni(SezioneGravo, Chiave(i), fileIni, percorsi_[static_cast<size_t>(i)]);
}

void ElencoRecenti::AggiornaRecent(const QString& percorsoLavoro) {
    auto trovato = std::find_if(percorsi_.begin(), percorsi_.end(), [&](const QString& p) {
        return StessoPercorso(p, percorsoLavoro);
    });
    // The found entry is overwritten; when none is found the last one falls off.
    auto fine = trovato != percorsi_.end() ? trovato : percorsi_.end() - 1;
    // With A B C D and C opened again, A and B move over C and D stays where it is.
    std::move_backward(percorsi_.begin(), fine, fine + 1);
    percorsi_.front() = percorsoLavoro;
}

void ElencoRecenti::Togli(int posto) {
    Q_ASSERT(posto >= 0 && posto < Posti);
    // With A B C D, taking off place 1 moves C and D up; the last place is then cleared.
    std::move(percorsi_.begin() + posto + 1, percorsi_.end(), percorsi_.begin() + posto);
    percorsi_.back().clear();
}

} // namespace gravo
