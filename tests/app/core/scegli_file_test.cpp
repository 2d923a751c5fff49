/*
 * Runs ScegliFile and the cursor functions against a scripted interface instead of a real window.
 * Answers and expected messages are queued before the call, then the recorded requests, errors,
 * status and beeps are read back. InterazioneGuasta replaces only the chooser, so a throw inside
 * it still passes through the scripted messages and status.
 */
#include "app/core/cursore_attesa.h"
#include "app/core/scegli_file.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(ScegliFile, PercorsoComeSceltoOVuoto) {
    InterazioneScritta ui;
    ui.attendiFile("/home/rilievi/Lavori/rilievo1.mdb");
    // Queued answers are used in call order: this empty one goes to the second call, which must
    // return it without an error.
    ui.attendiFile("");
    EXPECT_EQ(ScegliFile(ui, "Selezionare Lavoro da Aprire", "Formato Access (*.MDB)|*.mdb",
                         "/home/rilievi/Lavori"),
              "/home/rilievi/Lavori/rilievo1.mdb");
    // The fifth argument arrives in the request as salva; left out, as in the call above, it is
    // false.
    EXPECT_EQ(ScegliFile(ui, "Selezionare Nuovo Nome del Lavoro", "", "", true), "");
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    ASSERT_EQ(ui.richiesteFile().size(), 2);
    EXPECT_EQ(ui.richiesteFile()[0].filtro, "Formato Access (*.MDB)|*.mdb");
    EXPECT_EQ(ui.richiesteFile()[0].cartella, "/home/rilievi/Lavori");
    EXPECT_FALSE(ui.richiesteFile()[0].salva);
    EXPECT_TRUE(ui.richiesteFile()[1].salva);
}

// A chooser that fails, as the dialog might when the system refuses it.
class InterazioneGuasta : public InterazioneScritta {
public:
    QString scegliFile(const RichiestaFile&) override {
        throw Errore(32755, "Impossibile aprire la finestra di scelta");
    }
};

TEST(ScegliFile, GuastoDaProntoErroreEVuoto) {
    InterazioneGuasta ui;
    // A different status is set first, so finding "Pronto" at the end proves that ScegliFile reset
    // it.
    ui.stato("Lettura dati, Prego attendere...");
    ui.attendiMessaggio("The following Error occurred:\r\n\r\nImpossibile aprire la finestra di "
                        "scelta\r\nNumber: 32755");
    EXPECT_EQ(ScegliFile(ui, "Indicare il nome di file di PREGEO", "Tutti i file (*.*)|*.*", ""),
              "");
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(ui.ultimoStato(), "Pronto");
    EXPECT_EQ(ui.contaBeep(), 1);
}

TEST(CursoreAttesa, AttesaENormaleSiBilanciano) {
    InterazioneScritta ui;
    CursoreAttesa(ui);
    EXPECT_EQ(ui.attesePendenti(), 1);
    CursoreNormale(ui);
    EXPECT_EQ(ui.attesePendenti(), 0);
}

} // namespace
} // namespace gravo
