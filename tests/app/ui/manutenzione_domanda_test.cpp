// The File menu's commands on whole jobs against what changes beside a job while they run, and
// against names that lead to the job itself:
// - the delete and the duplicate remove or replace only the files their question named, as they
//   were: a file that came while the question was shown stays and is named; one at a name the
//   copy writes stops the copy before any work;
// - a job named X.BAK, or one whose backup's name is a link to it, is refused compaction and
//   repair before any work; a duplicate onto a link to its source is a copy onto itself;
// - the duplicate's clean-up beside the job it holds leaves a second name of that job alone.
#include "altra_copia.h"
#include "app/core/file_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "platform/db/piu_nomi.h"
#include "platform/errore.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

const QMap<QString, QString> LettureLavoro = {{"S1", "stazione"}, {"S1 P1", "punto"}};
const QMap<QString, QString> LettureSorgente = {{"S9", "altro"}};

class ManutenzioneDomandaTest : public ::testing::Test {
protected:
    QString lavoro(const QString& nome, const QMap<QString, QString>& letture = LettureLavoro) {
        const QString percorso = cartella.file(nome);
        prova::CreaLavoroProva(percorso, letture).Close();
        return percorso;
    }
    // A file holding its own name, or `contenuto`.
    QString file(const QString& nome, const QByteArray& contenuto = {}) {
        cartella.scrivi(nome, contenuto.isEmpty() ? nome.toUtf8() : contenuto);
        return cartella.file(nome);
    }
    // The files of the test's folder (or of its folder `sotto`), without the guard's lock files.
    QStringList fileIn(const QString& sotto = QString()) const {
        QStringList file =
            QDir(cartella.file(sotto)).entryList(QDir::Files | QDir::System, QDir::Name);
        file.removeIf([](const QString& f) { return f.endsWith(".lock"); });
        return file;
    }
    void fine() {
        EXPECT_TRUE(copia.ui.errori().isEmpty()) << copia.ui.errori().join('\n').toStdString();
        EXPECT_EQ(copia.ui.attesePendenti(), 0);
        if (!copia.stato.PercorsoLavoro.isEmpty()) {
            EXPECT_TRUE(copia.lavoro.ChiudiLavoro());
        }
    }

    prova::CartellaProva cartella;
    prova::AltraCopia copia;
};

// The question names the job, its listing and its index. While it is shown a colleague exports
// the drawing, the backup and a picture, and makes the listing anew: the "Sì" removes the job
// and the index, and names the four files that stay as they are.
TEST_F(ManutenzioneDomandaTest, EliminaTogliSoloIFileCheLaDomandaNomina) {
    const QString x = lavoro("X.MDB");
    const QString listato = file("X.out");
    const QString indice = file("X.ord");
    const QStringList comparsi = {listato, cartella.file("X.dxf"), cartella.file("X.BAK"),
                                  cartella.file("X_apertura.bmp")};
    copia.ui.attendiFile(x);
    copia.ui.attendiDomanda(DomandaEliminazione(x, {x, listato, indice}), true);
    copia.ui.attendiMessaggio(TestoFileComparsi(x, "eliminato", comparsi));
    copia.ui.allaDomanda = [&] {
        ASSERT_TRUE(QFile::remove(listato));
        for (const QString& f : comparsi)
            cartella.scrivi(f, "nuovo");
    };
    copia.manutenzione.EliminaLavoro();
    fine();
    EXPECT_EQ(fileIn(), QStringList({"X.BAK", "X.dxf", "X.out", "X_apertura.bmp"}));
    for (const QString& f : comparsi)
        EXPECT_EQ(cartella.leggi(f), "nuovo") << f.toStdString();
}

// A duplicate of S (with its index S.ord) over X (with its listing X.out). While the question is
// shown a file comes beside X: a drawing, which the copy does not write, stays and is named after
// the copy; an index, which the copy would replace, stops the copy before any work.
TEST_F(ManutenzioneDomandaTest, DuplicaNonSostituisceIFileComparsiDopoLaDomanda) {
    const struct {
        const char* comparso;
        bool copiato;
    } casi[] = {{"X.dxf", true}, {"X.ord", false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.comparso);
        const QString sotto = c.copiato ? QStringLiteral("copiato") : QStringLiteral("fermato");
        ASSERT_TRUE(QDir(cartella.percorso()).mkdir(sotto));
        const QString sorgente = lavoro(sotto + "/S.MDB", LettureSorgente);
        file(sotto + "/S.ord");
        const QString x = lavoro(sotto + "/X.MDB");
        const QString listato = file(sotto + "/X.out");
        const QString comparso = cartella.file(sotto + "/" + c.comparso);

        copia.ui.attendiFile(sorgente);
        copia.ui.attendiFile(x);
        copia.ui.attendiDomanda(DomandaSostituzione(x, {x, listato}), true);
        copia.ui.attendiMessaggio(c.copiato ? TestoFileComparsi(x, "sostituito", {comparso})
                                            : TestoComparsoDaSostituire(x, comparso));
        copia.ui.allaDomanda = [&] { cartella.scrivi(comparso, "comparso"); };
        copia.manutenzione.DuplicaLavoro();
        EXPECT_EQ(copia.stato.PercorsoLavoro, c.copiato ? x : QString());
        fine();
        EXPECT_EQ(cartella.leggi(comparso), "comparso");
        if (c.copiato) {
            EXPECT_EQ(fileIn(sotto), QStringList({"S.MDB", "S.ord", "X.MDB", "X.dxf", "X.ord"}));
            EXPECT_EQ(cartella.leggi(sotto + "/X.ord"), (sotto + "/S.ord").toUtf8());
            EXPECT_EQ(prova::LetturePunti(x), LettureSorgente);
        } else {
            EXPECT_EQ(fileIn(sotto), QStringList({"S.MDB", "S.ord", "X.MDB", "X.ord", "X.out"}));
            EXPECT_EQ(cartella.leggi(listato), (sotto + "/X.out").toUtf8());
            EXPECT_EQ(prova::LetturePunti(x), LettureLavoro);
        }
    }
}

// A job whose backup's name is the job itself: "X.BAK", or "Y.MDB" beside a link "Y.BAK" to it.
// Compaction and repair are refused before any work, saying why; the job's file is the same,
// with the same bytes, and nothing is made beside it.
TEST_F(ManutenzioneDomandaTest, UnLavoroCheESuaRiservaNonSiCompattaNeSiRipara) {
    const QString x = lavoro("X.BAK");
    const QString y = lavoro("Y.MDB");
    const QString collegamento = cartella.file("Y.BAK");
    ASSERT_EQ(::symlink("Y.MDB", QFile::encodeName(collegamento).constData()), 0);
    const QStringList prima = fileIn();
    for (const auto& [percorso, riserva, stessoNome] :
         {std::tuple{x, x, true}, std::tuple{y, collegamento, false}}) {
        struct stat lavoroPrima {};
        ASSERT_EQ(::stat(QFile::encodeName(percorso).constData(), &lavoroPrima), 0);
        const QByteArray byte = cartella.leggi(percorso);
        for (const auto& [voce, azione] : {std::pair{6, "compattato"}, std::pair{5, "riparato"}}) {
            SCOPED_TRACE((percorso + " " + azione).toStdString());
            copia.ui.attendiFile(percorso);
            copia.ui.attendiMessaggio(TestoRiservaSulLavoro(percorso, azione, riserva, stessoNome));
            if (voce == 6)
                copia.manutenzione.CompattaArchivio();
            else
                copia.manutenzione.RiparaArchivio();
            fine();
            struct stat lavoroDopo {};
            ASSERT_EQ(::stat(QFile::encodeName(percorso).constData(), &lavoroDopo), 0);
            EXPECT_EQ(lavoroDopo.st_ino, lavoroPrima.st_ino);
            EXPECT_EQ(cartella.leggi(percorso), byte);
            EXPECT_EQ(fileIn(), prima);
        }
    }
}

// A duplicate of S onto "L.MDB", a link of the user's to S: a copy onto itself, refused before
// any question; S and its listing stay.
TEST_F(ManutenzioneDomandaTest, DuplicaSuUnCollegamentoAllaSorgenteERifiutata) {
    const QString sorgente = lavoro("S.MDB");
    file("S.out");
    const QString collegamento = cartella.file("L.MDB");
    ASSERT_EQ(::symlink("S.MDB", QFile::encodeName(collegamento).constData()), 0);
    const QByteArray byte = cartella.leggi(sorgente);
    copia.ui.attendiFile(sorgente);
    copia.ui.attendiFile(collegamento);
    try {
        copia.manutenzione.DuplicaLavoro();
        ADD_FAILURE() << "nessun errore";
    } catch (const Errore& e) {
        EXPECT_EQ(e.descrizione(),
                  "Il lavoro non può essere copiato su se stesso: " + collegamento);
    }
    fine();
    EXPECT_EQ(cartella.leggi(sorgente), byte);
    EXPECT_EQ(fileIn(), QStringList({"L.MDB", "S.MDB", "S.out"}));
    EXPECT_EQ(cartella.leggi(cartella.file("S.out")), "S.out");
}

// While the duplicate holds X under the engine's lock, a second name of X comes at the name of
// a temporary that a killed copy of X.out would have left. The copy's clean-up beside X.out
// leaves it alone (its opening and closing would drop the lock): it is still X afterwards, and
// the copy is made, opened for reading as a job with two names.
TEST_F(ManutenzioneDomandaTest, LaPuliziaDellaDuplicaNonAprendeIlLavoroTenuto) {
    const QString sorgente = lavoro("S.MDB", LettureSorgente);
    file("S.out");
    const QString x = lavoro("X.MDB");
    const QString listato = file("X.out");
    const QString secondo = cartella.file("X.out.000000.tmp");
    copia.ui.attendiFile(sorgente);
    copia.ui.attendiFile(x);
    copia.ui.attendiDomanda(DomandaSostituzione(x, {x, listato}), true);
    copia.ui.allaClessidra = [&] {
        ASSERT_EQ(::link(QFile::encodeName(x).constData(), QFile::encodeName(secondo).constData()),
                  0);
        copia.ui.attendiMessaggio(db::TestoLavoroConPiuNomi(x));
    };
    copia.manutenzione.DuplicaLavoro();
    EXPECT_EQ(copia.stato.PercorsoLavoro, x);
    fine();
    struct stat lavoroDopo {};
    struct stat secondoDopo {};
    ASSERT_EQ(::stat(QFile::encodeName(x).constData(), &lavoroDopo), 0);
    ASSERT_EQ(::stat(QFile::encodeName(secondo).constData(), &secondoDopo), 0);
    EXPECT_EQ(secondoDopo.st_ino, lavoroDopo.st_ino);
    EXPECT_EQ(cartella.leggi(listato), "S.out");
    EXPECT_EQ(prova::LetturePunti(x), LettureSorgente);
}

} // namespace
} // namespace gravo
