/*
 * Runs menu commands through EsecutoreComandi against a scripted user interface and counts what
 * happens around each one. Esegui finds the entry in the table, asks the prologue where the entry
 * needs it, shows the hourglass for some entries, calls the command and turns a thrown Errore into
 * a message box. The command and prologue lambdas write to local counters, which the tests read
 * after Esegui returns.
 */
#include "app/core/esecutore_comandi.h"
#include "app/core/tabella_comandi.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

// The rules around a command: the prologue, the hourglass, the error convention.
TEST(EsecutoreComandi, ProloguoClessidraEdErroreAlConfine) {
    struct Caso {
        const char* nome;
        IdVoce voce;
        bool lavoroAperto; // what the prologue answers
        bool fallisce;
        int chiamateAttese;
        int attese; // hourglasses shown
        const char* ultimoStato;
    } casi[] = {
        {"prologue cancelled", {Menu::Poligonale, 3}, false, false, 0, 0, ""},
        {"prologue, then hourglass", {Menu::Poligonale, 3}, true, false, 1, 1, ""},
        {"no prologue, no hourglass", {Menu::Pregeo, 1}, false, false, 1, 0, ""},
        {"failure: error box", {Menu::Utilita, 13}, false, true, 1, 1, "Pronto"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TabellaComandi tabella;
        InterazioneScritta ui;
        // clessidraDurante is written only inside the command, so it stays 0 when the prologue
        // answers false.
        int chiamate = 0, prologhi = 0, clessidraDurante = 0;
        tabella.Registra(c.voce, [&] {
            ++chiamate;
            // Sampled while the command runs, because the count is back to 0 once Esegui returns.
            clessidraDurante = ui.attesePendenti();
            if (c.fallisce)
                throw Errore(53, "File non trovato");
        });
        EsecutoreComandi esecutore(tabella, ui, [&] {
            ++prologhi;
            return c.lavoroAperto;
        });
        // The box has to be announced before Esegui, since the command throws and the error is
        // shown within that call.
        if (c.fallisce)
            ui.attendiMessaggio(
                "The following Error occurred:\r\n\r\nFile non trovato\r\nNumber: 53");
        esecutore.Esegui(c.voce);
        EXPECT_EQ(chiamate, c.chiamateAttese);
        EXPECT_EQ(clessidraDurante, c.attese);
        EXPECT_EQ(ui.attesePendenti(), 0) << "the pointer is normal again";
        EXPECT_EQ(ui.ultimoStato(), QString::fromLatin1(c.ultimoStato));
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
        // The prologue is asked once for Poligonale, even when it refuses, and not for the Pregeo
        // and Utilita entries.
        EXPECT_EQ(prologhi, c.voce.menu == Menu::Poligonale ? 1 : 0);
    }
}

TEST(EsecutoreComandi, VoceSenzaComandoODisabilitataNonFaNulla) {
    TabellaComandi tabella;
    InterazioneScritta ui;
    int chiamate = 0, prologhi = 0;
    tabella.Registra({Menu::File, 1}, [&] { ++chiamate; });
    tabella.Abilita({Menu::File, 1}, false);
    // Answers true from the first call, so it would not itself stop an entry; the counter shows
    // whether it was asked.
    EsecutoreComandi esecutore(tabella, ui, [&] { return ++prologhi > 0; });
    esecutore.Esegui({Menu::File, 1});
    // Nothing is registered here. The same entry asks the prologue in the test above, so a count
    // of 0 shows that the table is consulted first.
    esecutore.Esegui({Menu::Poligonale, 3});
    EXPECT_EQ(chiamate, 0);
    EXPECT_EQ(prologhi, 0);
    EXPECT_FALSE(tabella.Abilitata({Menu::File, 1}));
    // Disabling keeps the registered command: enabling the entry again is enough to run the same
    // lambda.
    tabella.Abilita({Menu::File, 1}, true);
    esecutore.Esegui({Menu::File, 1});
    EXPECT_EQ(chiamate, 1);
}

} // namespace
} // namespace gravo
