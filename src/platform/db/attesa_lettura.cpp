// The program's wait for a lock: the engine's own (growing sleeps up to the limit), with a view.
#include "platform/db/attesa_lettura.h"

#include "platform/db/istruzione.h"

#include <QString>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>

namespace gravo::db {

namespace {

using std::chrono::milliseconds;

// Another copy of the program may hold the lock for a moment; wait for it rather than fail at
// once.
constexpr milliseconds Limite{5000};
// A short hold ends well within this: a longer wait is shown.
constexpr milliseconds MostraDopo{500};
// The sleeps between the tries, as the engine's own wait makes them: a lock let go at once is
// taken within a millisecond or two, and the view is answered within the longest.
constexpr int PauseMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

MostraVistaAttesa& Mostra() {
    static MostraVistaAttesa mostra;
    return mostra;
}

// The wait under way in this thread: a busy handler runs within the step that waits. A wait
// given up on a file refuses at once the next ones on it, until that wait would have run out:
// an opening reads the job through more than one connection, and the user said not to wait.
struct Attesa {
    sqlite3* db = nullptr;
    std::chrono::steady_clock::time_point inizio;
    std::unique_ptr<VistaAttesa> vista;
    QString fileRinunciato;
    std::chrono::steady_clock::time_point fineRinuncia;
};

Attesa& InCorso() {
    thread_local Attesa attesa;
    return attesa;
}

// Whether a view is shown in this thread: asked after every step, without touching the rest.
thread_local bool mostrata = false;

void Chiudi(Attesa& attesa) {
    attesa.vista.reset();
    attesa.db = nullptr;
    mostrata = false;
}

// One round of the wait: 0 gives it up, and the operation that waited fails as busy.
int Giro(void* connessione, int volte) {
    auto* db = static_cast<sqlite3*>(connessione);
    Attesa& attesa = InCorso();
    const auto ora = std::chrono::steady_clock::now();
    if (volte == 0 || attesa.db != db) {
        Chiudi(attesa);
        if (ora < attesa.fineRinuncia && FileDatabase(db) == attesa.fileRinunciato)
            return 0;
        attesa.db = db;
        attesa.inizio = ora;
    }
    const auto trascorso = std::chrono::duration_cast<milliseconds>(ora - attesa.inizio);
    if (trascorso >= Limite) {
        Chiudi(attesa);
        return 0;
    }
    // A commit waiting for the readers shows its own wait, which says what giving it up does.
    if (!attesa.vista && trascorso >= MostraDopo && Mostra() &&
        sqlite3_txn_state(db, nullptr) != SQLITE_TXN_WRITE) {
        attesa.vista = Mostra()(FileDatabase(db), Limite);
        mostrata = attesa.vista != nullptr;
    }
    if (attesa.vista && !attesa.vista->Prosegui(trascorso)) {
        attesa.fileRinunciato = FileDatabase(db);
        attesa.fineRinuncia = attesa.inizio + Limite;
        Chiudi(attesa);
        return 0;
    }
    const int pausa = PauseMs[std::min<std::size_t>(static_cast<std::size_t>(std::max(volte, 0)),
                                                    std::size(PauseMs) - 1)];
    sqlite3_sleep(
        static_cast<int>(std::min<milliseconds::rep>(pausa, (Limite - trascorso).count())));
    return 1;
}

} // namespace

void ImpostaAttesaLettura(MostraVistaAttesa mostra) {
    Mostra() = std::move(mostra);
}

void AttendiBlocchi(sqlite3* db) {
    sqlite3_busy_handler(db, &Giro, db);
}

void FineAttesaBlocchi() {
    if (mostrata)
        Chiudi(InCorso());
}

} // namespace gravo::db
