// What another account leaves at a theme's file in an office's shared folder of themes: its
// program with the set-user bit, a file open to everyone, a sparse file of 20 GB. The user's
// write of the theme never gives a file of the user's a set-id bit, gives the new file the
// user's own rights, and never copies the other account's file.
//
// Run as root, playing the accounts (file_altrui.h); skipped otherwise.
#include "map/core/scrittore_shp.h"
#include "platform/errore.h"
#include "support/cartella_prova.h"
#include "support/file_altrui.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace gravo {
namespace {

using prova::CartellaProva;

class TemiAltrui : public ::testing::Test {
protected:
    void SetUp() override {
        if (!prova::Amministratore())
            GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    }
    void TearDown() override { prova::OsservaConfermaTemi({}); }

    // D's theme "punti" written over N's file `file` made by `prepara`, in each shared folder;
    // `verifica` looks at the folder after it.
    void PerOgniCartella(const char* file, const std::function<void(const QString&)>& prepara,
                         const std::function<void(const QString& cartella)>& verifica) {
        for (const prova::CartellaCondivisa& c : prova::CartelleCondivise) {
            SCOPED_TRACE(c.nome);
            const QString cartella = prova::CreaCartellaCondivisa(base.percorso(), c);
            base.scrivi(cartella + QStringLiteral("/punti.txt"), "A\t1\t2\t0\nB\t3\t4\t0\n");
            prova::Cedi(cartella + QStringLiteral("/punti.txt"), prova::UtenteDaemon, 0644);
            prepara(cartella + u'/' + QString::fromLatin1(file));
            QElapsedTimer tempo;
            tempo.start();
            try {
                const prova::ComeD d;
                std::optional<prova::ScrittureLimitate> limite;
                if (limiteScritture > 0)
                    limite.emplace(limiteScritture);
                ScriviShpPunti(cartella, QStringLiteral("punti.txt"), QStringLiteral("punti"));
            } catch (const Errore& e) {
                ADD_FAILURE() << e.descrizione().toStdString();
            }
            EXPECT_LT(tempo.elapsed(), 20000);
            // The three files of the theme are D's, as shapelib's reader sees them: a .shp of
            // two points is 100 + 2 × 28 bytes.
            EXPECT_EQ(QFileInfo(cartella + QStringLiteral("/punti.shp")).size(), 156);
            EXPECT_EQ(prova::Proprietario(cartella + QStringLiteral("/punti.dbf")),
                      static_cast<long>(prova::UtenteDaemon));
            verifica(cartella);
        }
    }

    CartellaProva base;
    // Where above 0, no file D's write makes grows past it (ScrittureLimitate).
    qint64 limiteScritture = 0;
};

// N's program, mode 4755, at punti.shp: after every rename of D's write and after it, no file
// of D's in the folder has a set-user, set-group or sticky bit.
TEST_F(TemiAltrui, NessunFileDellUtentePrendeIBitSpeciali) {
    QStringList durante;
    QString osservata;
    prova::OsservaConfermaTemi(
        [&](int) { durante += prova::ConBitSpeciali(osservata, prova::UtenteDaemon); });
    PerOgniCartella(
        "punti.shp",
        [&](const QString& file) {
            osservata = QFileInfo(file).path();
            prova::FileDiN(file, "#!/bin/sh\nid\n", 04755);
        },
        [&](const QString& cartella) {
            EXPECT_EQ(durante, QStringList());
            durante.clear();
            EXPECT_EQ(prova::ConBitSpeciali(cartella, prova::UtenteDaemon), QStringList());
        });
}

// N's punti.shp open to everyone, 0666: D's new punti.shp has D's own rights (0666 less the
// mask 022).
TEST_F(TemiAltrui, IlFileNuovoHaIDirittiDellUtente) {
    PerOgniCartella(
        "punti.shp", [](const QString& file) { prova::FileDiN(file, "di N", 0666); },
        [](const QString& cartella) {
            struct stat voce {};
            ASSERT_EQ(::lstat(QFile::encodeName(cartella + "/punti.shp").constData(), &voce), 0);
            EXPECT_EQ(voce.st_mode & 07777, 0644u);
        });
}

// N's sparse punti.dbf of 20 GB, readable by all: D's write is quick and copies nothing of it
// (the test's writes stop at 64 MB, so that a copy fails at once rather than fill the disk).
TEST_F(TemiAltrui, UnFileGrandeDiUnAltroNonVieneCopiato) {
    limiteScritture = qint64{64} << 20;
    PerOgniCartella(
        "punti.dbf",
        [](const QString& file) { prova::FileDiN(file, "di N", 0644, qint64{20} << 30); },
        [](const QString& cartella) {
            EXPECT_LT(prova::DiscoOccupato(cartella, prova::UtenteDaemon), 1 << 20);
        });
}

} // namespace
} // namespace gravo
