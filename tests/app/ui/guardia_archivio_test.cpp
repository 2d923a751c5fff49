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
#include "platform/db/db_engine.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/come_utente.h"
#include "support/due_account.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include <cstdio>
#include <unistd.h>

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

// In a program folder open to all, another account's link put at the archive's name while this
// copy has let the archive go for its own repair or compaction, leading to a job of this
// user's in a folder nobody else may enter: the archive opened again is checked as at the
// start, refused in words that say what stands there, and the program ends without having
// opened the job as its archive.
TEST(GuardiaArchivio, LArchivioRiapertoVerificatoComeAllAvvio) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "another account's link needs the administrator to make it";
    const struct {
        const char* caso;
        int voce;
    } comandi[] = {{"riparazione", 5}, {"compattamento", 6}};
    for (const auto& comando : comandi) {
        SCOPED_TRACE(comando.caso);
        prova::CartellaProva cartella;
        const QString programma =
            prova::CartellaComune(cartella.percorso(), QStringLiteral("programma"), 0777);
        prova::Cedi(programma, prova::UtenteDaemon, 0777);
        const QString privata = cartella.file(QStringLiteral("privata"));
        ASSERT_TRUE(QDir().mkdir(privata));
        prova::Cedi(privata, prova::UtenteDaemon, 0700);
        const QString lavoro = cartella.file(QStringLiteral("privata/P.MDB"));
        db::CreaDatabaseIntero(lavoro, [](db::Database&) {});
        prova::Cedi(lavoro, prova::UtenteDaemon, 0600);
        const QByteArray lavoroPrima = cartella.leggi(QStringLiteral("privata/P.MDB"));
        {
            // A first start fills the empty program folder.
            const prova::ComeUtente utente(prova::UtenteDaemon);
            Copia prima(cartella);
            ASSERT_TRUE(prima.app->Avvia()) << prima.ui->errori().join('\n').toStdString();
        }
        // The other account's link, made beside the archive beforehand; it takes the
        // archive's name by a rename, which the folder lets anyone make.
        const QString altrui = QDir(programma).filePath(QStringLiteral("altrui"));
        ASSERT_EQ(
            ::symlink(QFile::encodeName(lavoro).constData(), QFile::encodeName(altrui).constData()),
            0);
        prova::Cedi(altrui, prova::UtenteNobody, 0);
        {
            const prova::ComeUtente utente(prova::UtenteDaemon);
            Copia copia(cartella);
            ASSERT_TRUE(copia.app->Avvia()) << copia.ui->errori().join('\n').toStdString();
            const QByteArray archivio =
                QFile::encodeName(PercorsoArchivio(copia.app->stato().CartellaProgramma));
            copia.ui->allaScelta = [&] {
                EXPECT_EQ(std::rename(archivio.constData(), (archivio + ".prima").constData()), 0);
                EXPECT_EQ(std::rename(QFile::encodeName(altrui).constData(), archivio.constData()),
                          0);
            };
            copia.ui->attendiFile(QString()); // the user cancels the choice
            copia.app->finestra().menu().Azione({Menu::File, comando.voce})->trigger();
            EXPECT_EQ(copia.uscita, 1);
            EXPECT_FALSE(copia.app->stato().DbArchivio.has_value());
            EXPECT_FALSE(copia.app->stato().PresaArchivio.Preso());
            const QStringList errori = copia.ui->errori();
            ASSERT_EQ(errori.size(), 1) << errori.join('\n').toStdString();
            EXPECT_TRUE(errori[0].contains(
                QString::fromUtf8("L'archivio del programma non \u00E8 stato aperto.")))
                << errori[0].toStdString();
            EXPECT_TRUE(
                errori[0].contains(QStringLiteral("collegamento simbolico dell'utente \"nobody\"")))
                << errori[0].toStdString();
        }
        EXPECT_EQ(cartella.leggi(QStringLiteral("privata/P.MDB")), lavoroPrima);
    }
}

} // namespace
} // namespace gravo
