/*
 * Drives InterazioneScritta as a test would: expected messages, answers and file choices are
 * queued first, then the calls consume them in that order. Departures are collected in errori(),
 * which has to be read at the end.
 */
#include "platform/interazione/interazione_scritta.h"

#include <gtest/gtest.h>

using gravo::InterazioneScritta;

TEST(InterazioneScritta, SeguitaInOrdineNonRiportaErrori) {
    InterazioneScritta ui;
    ui.attendiMessaggio("Primo");
    ui.attendiDomanda("Confermi eliminazione dati?", true);
    ui.attendiFile("/tmp/lavoro.mdb");

    ui.messaggio("Primo");
    EXPECT_TRUE(ui.domanda("Confermi eliminazione dati?"));
    EXPECT_EQ(ui.scegliFile({"Selezionare Lavoro da Aprire", "", "", false}), "/tmp/lavoro.mdb");
    EXPECT_TRUE(ui.errori().isEmpty());
}

TEST(InterazioneScritta, RiportaMessaggiInattesiFuoriOrdineEMancanti) {
    InterazioneScritta inatteso;
    inatteso.messaggio("Nessuno lo aspetta");
    EXPECT_EQ(inatteso.errori().size(), 1);

    InterazioneScritta fuoriOrdine;
    fuoriOrdine.attendiDomanda("Vuoi salvare i cambiamenti?", true);
    EXPECT_FALSE(fuoriOrdine.domanda("Altra domanda?")); // wrong question never answers Yes
    EXPECT_EQ(fuoriOrdine.errori().size(), 1);

    // Nothing is shown here, so the expectation left over is itself the error, and it quotes the
    // missing text.
    InterazioneScritta mancante;
    mancante.attendiMessaggio("Mai mostrato");
    ASSERT_EQ(mancante.errori().size(), 1);
    EXPECT_TRUE(mancante.errori().first().contains("Mai mostrato"));
}
