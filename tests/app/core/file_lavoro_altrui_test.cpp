// Who may make the files named after a job beside it: in a folder where only a file's owner may
// replace or remove it and where others than the folder's owner may add files, only the job's
// owner (or the folder's); anywhere else anybody. Which names are the job's, and what the user
// is told.
#include "app/core/file_lavoro_altrui.h"
#include "platform/errore.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"

#include <QDir>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;

constexpr uid_t Io = 0; // the tests of owners run as root
constexpr uid_t SenzaNome = 4242;

// A folder of `proprietarioCartella` with `modo`, holding LAVORO.mdb of `proprietarioLavoro`
// (none where negative), as this process judges it. The administrator is judged as any account:
// what it made in the folder would be held from the job's owner all the same.
TEST(FileLavoroAltrui, SoloIlProprietarioInUnaCartellaComune) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per dare i file ad altri utenti";
    const struct Caso {
        const char* cartella;
        mode_t modo;
        uid_t proprietarioCartella;
        long proprietarioLavoro;
        std::optional<QString> atteso;
    } casi[] = {
        {"comune", 01777, prova::UtenteNobody, prova::UtenteDaemon, QStringLiteral("daemon")},
        {"di_gruppo", 01770, prova::UtenteNobody, prova::UtenteDaemon, QStringLiteral("daemon")},
        {"altri", 01703, prova::UtenteNobody, prova::UtenteDaemon, QStringLiteral("daemon")},
        {"senza_nome", 01777, prova::UtenteNobody, SenzaNome, QStringLiteral("4242")},
        // Only the folder's owner adds files there: nobody else's name is at stake.
        {"chiusa", 01755, prova::UtenteNobody, prova::UtenteDaemon, std::nullopt},
        // Without the sticky bit the owner replaces or removes any file of the folder.
        {"aperta", 0777, prova::UtenteNobody, prova::UtenteDaemon, std::nullopt},
        {"mia", 01777, Io, prova::UtenteDaemon, std::nullopt},
        {"lavoro_mio", 01777, prova::UtenteNobody, Io, std::nullopt},
        {"senza_lavoro", 01777, prova::UtenteNobody, -1, std::nullopt},
    };
    CartellaProva radice;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cartella);
        const QString cartella = prova::CartellaComune(radice.percorso(), c.cartella, c.modo);
        const QString lavoro = cartella + QStringLiteral("/LAVORO.mdb");
        if (c.proprietarioLavoro >= 0) {
            radice.scrivi(lavoro, "lavoro");
            prova::Cedi(lavoro, static_cast<uid_t>(c.proprietarioLavoro), 0644);
        }
        // Cedi would set the mode of a folder without its sticky bit.
        ASSERT_EQ(::chown(QFile::encodeName(cartella).constData(), c.proprietarioCartella,
                          static_cast<gid_t>(c.proprietarioCartella)),
                  0);
        ASSERT_EQ(::chmod(QFile::encodeName(cartella).constData(), c.modo), 0);
        EXPECT_EQ(ProprietarioFileDelLavoro(lavoro), c.atteso);
        if (c.atteso) {
            try {
                VerificaFileDelLavoro(lavoro);
                ADD_FAILURE() << "nessun rifiuto";
            } catch (const Errore& e) {
                EXPECT_EQ(e.numero(), 75);
                EXPECT_EQ(e.descrizione(), TestoFileDelLavoroAltrui(lavoro, *c.atteso, false));
            }
        } else {
            EXPECT_NO_THROW(VerificaFileDelLavoro(lavoro));
        }
    }
    EXPECT_EQ(ProprietarioFileDelLavoro(QString()), std::nullopt) << "nessun lavoro aperto";
}

TEST(FileLavoroAltrui, NomiDelLavoro) {
    const QString lavoro = QStringLiteral("/lavori/Rilievo.2024.mdb");
    const struct {
        const char* file;
        bool delLavoro;
    } casi[] = {
        {"/lavori/Rilievo.2024.dxf", true},
        {"/lavori/Rilievo.2024.dxf.bak2", true},
        {"/lavori/Rilievo.2024.ord", true},
        {"/lavori/Rilievo.2024.out", true},
        {"/lavori/Rilievo.2024.pdf", true},
        {"/lavori/Rilievo.2024.gsi", true},
        {"/lavori/sotto/../Rilievo.2024.pdf", true},
        {"/lavori/Rilievo.2024_apertura.bmp", true},
        {"/lavori/Rilievo.2024.mdb", false}, // the job itself
        {"/lavori/Rilievo.pdf", false},
        {"/lavori/Rilievo.2024bis.pdf", false},
        {"/lavori/Rilievo.2024_copia.pdf", false},
        {"/altrove/Rilievo.2024.pdf", false},
        {"/lavori/rilievo.2024.pdf", false}, // letter case counts on Linux
        {"", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(NomeDelLavoro(QString::fromLatin1(c.file), lavoro), c.delLavoro) << c.file;
    EXPECT_FALSE(NomeDelLavoro(QStringLiteral("/lavori/Rilievo.2024.pdf"), QString()));
}

// The two endings of the message, written out: where a name was asked the user may choose
// another; where the command named the file, nothing is said of a name.
TEST(FileLavoroAltrui, TestoDelRifiuto) {
    const QString lavoro = QStringLiteral("/comune/JOB.MDB");
    const QString inizio = QString::fromUtf8(
        "Il lavoro \"JOB.MDB\" è dell'utente \"D\", e in questa cartella solo il proprietario di "
        "un file può sostituirlo o eliminarlo: i file che prendono il nome del lavoro (JOB.dxf, "
        "JOB.ord, JOB.out, JOB.pdf e gli altri) li crea solo \"D\".");
    EXPECT_EQ(TestoFileDelLavoroAltrui(lavoro, "D", true),
              inizio + QStringLiteral(" Scegliere un altro nome."));
    EXPECT_EQ(
        TestoFileDelLavoroAltrui(lavoro, "D", false),
        inizio + QString::fromUtf8(" Il comando non è stato eseguito: chiedere all'utente \"D\" di "
                                   "eseguirlo, o lavorare su una copia del lavoro in una cartella "
                                   "propria (File > Salva come ... (Duplica Lavoro))."));
}

} // namespace
} // namespace gravo
