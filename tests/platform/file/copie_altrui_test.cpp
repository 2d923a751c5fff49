// What another account leaves at the name of a file that the user's program replaces, as a set
// (the contours' drawing and scripts) or keeping a backup (a drawing): its program with the
// set-user bit, its drawing open to everyone, a sparse file of 20 GB. No file of the user's ever
// takes a set-id bit from it, the user's new file takes the user's own rights rather than its
// rights, and it is never copied. A file of the user's own is copied aside no further than a
// file of its kind may be.
//
// Run as root, playing the accounts (file_altrui.h); skipped otherwise.
#include "platform/errore.h"
#include "platform/file/insieme_file.h"
#include "platform/file/scrittura_file.h"
#include "support/cartella_prova.h"
#include "support/file_altrui.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace gravo {
namespace {

using prova::CartellaProva;

QRegularExpression FormaCurve() {
    return QRegularExpression(
        QStringLiteral("^(curve\\.dxf|fit\\.scr|spline\\.scr|decurve\\.scr)$"),
        QRegularExpression::CaseInsensitiveOption);
}

// D's contours: the drawing and its script, replaced as one set.
void ScriviCurve(const QString& cartella) {
    ScritturaFile curve(cartella + QStringLiteral("/curve.dxf"));
    ScritturaFile fit(cartella + QStringLiteral("/fit.scr"));
    curve.scrivi("nuovo di D");
    fit.scrivi("nuovo di D");
    SostituisciInsieme(cartella + QStringLiteral("/curve.dxf"), {&curve, &fit}, FormaCurve());
}

// D's drawing, the earlier one kept as its backup.
void ScriviDisegno(const QString& cartella) {
    ScritturaFile disegno(cartella + QStringLiteral("/J.dxf"));
    disegno.scrivi("nuovo di D");
    ConfermaConRiserva(disegno, cartella + QStringLiteral("/J.dxf.bak"),
                       QStringLiteral("Riserva impossibile"));
}

struct Scrittura {
    const char* file; // the name where N's file stands
    void (*scrivi)(const QString& cartella);
};
const Scrittura Scritture[] = {
    {"fit.scr", ScriviCurve}, {"curve.dxf", ScriviCurve}, {"J.dxf", ScriviDisegno}};

class CopieAltrui : public ::testing::Test {
protected:
    void SetUp() override {
        if (!prova::Amministratore())
            GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    }
    void TearDown() override { prova::SeguiPassi({}); }

    // Each write of D's over N's file made by `prepara`, in each shared folder; `verifica`
    // looks at the folder and at the file after it.
    void
    PerOgniCaso(const std::function<void(const QString& file)>& prepara,
                const std::function<void(const QString& cartella, const QString& file)>& verifica) {
        for (const prova::CartellaCondivisa& c : prova::CartelleCondivise)
            for (const Scrittura& s : Scritture) {
                SCOPED_TRACE(std::string(c.nome) + " " + s.file);
                const QString cartella = prova::CreaCartellaCondivisa(
                    base.percorso(), {(std::string(c.nome) + "_" + s.file).c_str(), c.modo});
                const QString file = cartella + u'/' + QString::fromLatin1(s.file);
                prepara(file);
                QElapsedTimer tempo;
                tempo.start();
                try {
                    const prova::ComeD d;
                    std::optional<prova::ScrittureLimitate> limite;
                    if (limiteScritture > 0)
                        limite.emplace(limiteScritture);
                    s.scrivi(cartella);
                } catch (const Errore& e) {
                    ADD_FAILURE() << e.descrizione().toStdString();
                }
                EXPECT_LT(tempo.elapsed(), 20000);
                verifica(cartella, file);
            }
    }

    CartellaProva base;
    // Where above 0, no file D's write makes grows past it (ScrittureLimitate).
    qint64 limiteScritture = 0;
};

// N's program, mode 4755: while D's write runs (at every change of a name) and after it, no file
// of D's in the folder has a set-user, set-group or sticky bit, and D's file holds D's bytes.
TEST_F(CopieAltrui, NessunFileDellUtentePrendeIBitSpeciali) {
    QStringList durante;
    QString osservata;
    prova::SeguiPassi([&] { durante += prova::ConBitSpeciali(osservata, prova::UtenteDaemon); });
    PerOgniCaso(
        [&](const QString& file) {
            osservata = QFileInfo(file).path();
            prova::FileDiN(file, "#!/bin/sh\nid\n", 04755);
        },
        [&](const QString& cartella, const QString& file) {
            EXPECT_EQ(durante, QStringList());
            durante.clear();
            EXPECT_EQ(prova::ConBitSpeciali(cartella, prova::UtenteDaemon), QStringList());
            EXPECT_EQ(base.leggi(file), "nuovo di D");
        });
}

// N's file open to everyone, 0666: D's new file is D's with D's own rights (0666 less the
// mask 022), not open to N for writing.
TEST_F(CopieAltrui, IlFileNuovoHaIDirittiDellUtente) {
    PerOgniCaso([](const QString& file) { prova::FileDiN(file, "di N", 0666); },
                [](const QString&, const QString& file) {
                    struct stat voce {};
                    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &voce), 0);
                    EXPECT_EQ(voce.st_uid, prova::UtenteDaemon);
                    EXPECT_EQ(voce.st_mode & 07777, 0644u);
                });
}

// N's sparse file of 20 GB, readable by all: D's write is quick and copies nothing of it (the
// writes of the test stop at 64 MB, so that a copy fails at once rather than fill the disk).
TEST_F(CopieAltrui, UnFileGrandeDiUnAltroNonVieneCopiato) {
    limiteScritture = qint64{64} << 20;
    PerOgniCaso([](const QString& file) { prova::FileDiN(file, "di N", 0644, qint64{20} << 30); },
                [this](const QString& cartella, const QString& file) {
                    EXPECT_LT(prova::DiscoOccupato(cartella, prova::UtenteDaemon), 1 << 20);
                    ASSERT_LT(QFileInfo(file).size(), 1024);
                    EXPECT_EQ(base.leggi(file), "nuovo di D");
                });
}

// D's own earlier file of 20 GB (sparse), where a copy would keep it aside (no second name
// for the drawing's backup): the write is refused before anything changes, in words that name
// the file, and the file stays.
TEST_F(CopieAltrui, UnFileProprioOltreIlLimiteRifiutaLaScrittura) {
    constexpr qint64 Limite = qint64{512} << 20;
    const QString cartella =
        prova::CreaCartellaCondivisa(base.percorso(), prova::CartelleCondivise[0]);
    const QString curve = cartella + QStringLiteral("/curve.dxf");
    const QString disegno = cartella + QStringLiteral("/J.dxf");
    const struct {
        const char* caso;
        QString file;
        std::function<void()> scrivi;
    } casi[] = {
        {"curve", curve,
         [&] {
             ScritturaFile nuovo(curve);
             nuovo.scrivi("nuovo di D");
             SostituisciInsieme(curve, {&nuovo}, FormaCurve(), {}, Limite);
         }},
        {"disegno", disegno,
         [&] {
             ScritturaFile nuovo(disegno);
             nuovo.scrivi("nuovo di D");
             ConfermaConRiserva(nuovo, disegno + QStringLiteral(".bak"),
                                QStringLiteral("Riserva impossibile"), {}, {}, Limite);
         }},
    };
    prova::SimulaRiservaSoloPerCopia(true);
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        {
            const prova::ComeD d;
            QFile file(caso.file);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(qint64{20} << 30));
        }
        try {
            const prova::ComeD d;
            const prova::ScrittureLimitate limite(qint64{64} << 20);
            caso.scrivi();
            ADD_FAILURE() << "scrittura riuscita";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            EXPECT_TRUE(e.descrizione().contains(
                QStringLiteral("Il file \"%1\" \u00E8 pi\u00F9 grande di 512 MB").arg(caso.file)))
                << e.descrizione().toStdString();
        }
        EXPECT_EQ(QFileInfo(caso.file).size(), qint64{20} << 30);
        EXPECT_LT(prova::DiscoOccupato(cartella, prova::UtenteDaemon), 1 << 20);
    }
    prova::SimulaRiservaSoloPerCopia(false);
}

} // namespace
} // namespace gravo
