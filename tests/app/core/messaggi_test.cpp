/*
 * Checks the texts that MessaggioStato and ConcludiConErrore hand to the user interface.
 * InterazioneScritta stands in for the windows: it keeps the last status text, counts beeps, and
 * lists in errori() what departs from the script.
 */
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(MessaggioStato, TestoDelPannello) {
    struct Caso {
        const char* testo;
        bool occupato;
        const char* atteso;
    } casi[] = {
        {"", true, "Pronto"},
        {"", false, "Pronto"},
        {"Recupero letture punti", true, "Recupero letture punti, Prego attendere..."},
        {"Recupero letture punti", false, "Recupero letture punti"},
    };
    for (const Caso& c : casi) {
        InterazioneScritta ui;
        MessaggioStato(ui, QString::fromUtf8(c.testo), c.occupato);
        EXPECT_EQ(ui.ultimoStato(), QString::fromUtf8(c.atteso)) << c.testo;
    }
}

TEST(MostraErrore, BeepPoiQuattroRigheConNumero) {
    InterazioneScritta ui;
    // Scripted before the call, because an unscripted message would end up in errori(). The second
    // line stays empty and the number closes the text.
    ui.attendiMessaggio("The following Error occurred:\r\n\r\nFile non trovato\r\nNumber: 53");
    ConcludiConErrore(ui, Errore(53, "File non trovato"));
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(ui.contaBeep(), 1);
    EXPECT_EQ(ui.ultimoStato(), "Pronto");
}

} // namespace
} // namespace gravo
