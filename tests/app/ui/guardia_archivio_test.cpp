// The program's archive is guarded from the moment it opens: a copy that starts, or opens the
// archive again after its own repair or compaction, while another copy compacts, repairs or
// replaces it waits a moment, then says why and ends without touching it.
#include "altra_copia.h"
#include "app/core/archivio.h"
#include "app/core/guardia_archivio.h"
#include "app/ui/applicazione.h"
#include "app/ui/finestra_principale.h"
#include "app/ui/menu_finestra.h"
#include "main/composizione.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace gravo {
namespace {

using namespace std::chrono_literals;

// A copy of the program on the test's program folder, its interaction scripted.
struct Copia {
    explicit Copia(const prova::CartellaProva& cartella) {
        auto scritta = std::make_unique<prova::InterazioneConPausa>();
        ui = scritta.get();
        app = std::make_unique<Applicazione>(cartella.percorso(), ComponiGravo, std::move(scritta));
        app->ImpostaFineProgramma([this](int codice) { uscita = codice; });
        app->guardiaArchivio() = GuardiaArchivio(100ms);
    }
    prova::InterazioneConPausa* ui = nullptr;
    std::unique_ptr<Applicazione> app;
    std::optional<int> uscita;
};

// While the first copy compacts the archive through its File menu, a second copy's start waits,
// then says so and ends with the archive not open; once the compaction is over, a third starts
// and shares the archive with the first.
TEST(GuardiaArchivio, UnAvvioDuranteLaCompattazioneDellArchivioNonLoApre) {
    prova::CartellaProva cartella;
    Copia prima(cartella);
    ASSERT_TRUE(prima.app->Avvia());
    const QString archivio = PercorsoArchivio(prima.app->stato().CartellaProgramma);

    bool provato = false;
    prima.ui->attendiFile(archivio);
    prima.ui->allaClessidra = [&] {
        Copia seconda(cartella);
        seconda.ui->attendiMessaggio(TestoArchivioInManutenzione(archivio));
        EXPECT_FALSE(seconda.app->Avvia());
        EXPECT_FALSE(seconda.app->stato().DbArchivio.has_value());
        EXPECT_FALSE(seconda.app->stato().PresaArchivio.Preso());
        EXPECT_EQ(seconda.ui->errori(), QStringList());
        provato = true;
    };
    prima.app->finestra().menu().Azione({Menu::File, 6})->trigger();
    ASSERT_TRUE(provato);
    EXPECT_TRUE(prima.ui->ultimoStato().startsWith("Compattato"))
        << prima.ui->ultimoStato().toStdString();
    ASSERT_TRUE(prima.app->stato().DbArchivio.has_value());
    EXPECT_TRUE(prima.app->stato().PresaArchivio.Preso());

    Copia terza(cartella);
    ASSERT_TRUE(terza.app->Avvia());
    EXPECT_TRUE(terza.app->stato().PresaArchivio.AltriUtenti());
    EXPECT_EQ(prima.ui->errori(), QStringList());
    EXPECT_EQ(terza.ui->errori(), QStringList());
}

// The archive let go for a repair of this copy's own is taken meanwhile by another copy's
// compaction: it is not opened again behind that copy's back. The user is told why, and the
// program ends.
TEST(GuardiaArchivio, LArchivioNonSiRiapreMentreUnAltraCopiaLoCompatta) {
    prova::CartellaProva cartella;
    Copia copia(cartella);
    ASSERT_TRUE(copia.app->Avvia());
    const QString archivio = PercorsoArchivio(copia.app->stato().CartellaProgramma);

    std::optional<BloccoFile> altraCopia;
    copia.ui->allaScelta = [&] {
        altraCopia.emplace(archivio, BloccoFile::Modo::Esclusivo);
        EXPECT_TRUE(altraCopia->Preso()) << "the archive is let go during the command";
    };
    copia.ui->attendiFile(QString()); // the user cancels the choice
    copia.ui->attendiMessaggio(TestoArchivioInManutenzione(archivio));
    copia.app->finestra().menu().Azione({Menu::File, 5})->trigger();
    EXPECT_EQ(copia.uscita, 1);
    EXPECT_FALSE(copia.app->stato().DbArchivio.has_value());
    EXPECT_FALSE(copia.app->stato().PresaArchivio.Preso());
    EXPECT_EQ(copia.ui->errori(), QStringList());
}

} // namespace
} // namespace gravo
