#include "dxf/core/riserva_disegno.h"

#include "app/ui/processo_figlio.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/intralci_altrui.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

namespace gravo {
namespace {

using namespace prova;

// A drawing of the program put in place: the mark, then one line of its own.
QString ScriviDisegnoProgramma(const QString& percorso, const char* riga,
                               const std::function<void()>& dopo = {}) {
    ScritturaTesto canale(percorso);
    ScriviFirmaDXF(canale);
    canale.scriviRiga(QString::fromLatin1(riga));
    return SostituisciDisegno(canale, percorso, dopo);
}

// The backups by what they hold: the user's drawings stay in theirs, a backup of the program's
// own drawing is taken over; a drawing whose mark a CAD program dropped is the user's.
TEST(RiservaDisegno, IlDisegnoDellUtenteNonESovrascritto) {
    CartellaProva cartella;
    const QString disegno = cartella.file("lavoro.dxf");
    cartella.scrivi("lavoro.dxf", "utente\r\n");
    ScriviDisegnoProgramma(disegno, "prima");
    EXPECT_EQ(cartella.leggi("lavoro.dxf.bak"), QByteArray("utente\r\n"));
    EXPECT_FALSE(QFileInfo::exists(cartella.file("lavoro.dxf.bak2")));

    for (const char* riga : {"seconda", "terza"})
        EXPECT_EQ(ScriviDisegnoProgramma(disegno, riga), cartella.file("lavoro.dxf.bak2"));
    EXPECT_EQ(cartella.leggi("lavoro.dxf.bak"), QByteArray("utente\r\n"));
    EXPECT_EQ(cartella.leggi("lavoro.dxf.bak2"), QByteArray("999\r\nGravo\r\nseconda\r\n"));
    EXPECT_FALSE(QFileInfo::exists(cartella.file("lavoro.dxf.bak3")));

    // The user saved the program's drawing from CAD: the mark is gone, the backup is theirs.
    cartella.scrivi("lavoro.dxf", "  0\r\nSECTION\r\nutente 2\r\n");
    EXPECT_FALSE(DisegnoDelProgramma(disegno));
    ScriviDisegnoProgramma(disegno, "quarta");
    EXPECT_EQ(cartella.leggi("lavoro.dxf.bak2"), QByteArray("  0\r\nSECTION\r\nutente 2\r\n"));
    EXPECT_TRUE(DisegnoDelProgramma(disegno));
}

// The companion file fails once the new drawing is in place: the old drawing comes back with
// no backup made of it, and where there was none the new one goes; the error reaches the
// caller.
TEST(RiservaDisegno, CompagnoFallitoRimetteIlDisegno) {
    CartellaProva cartella;
    const QString disegno = cartella.file("lavoro.dxf");
    const auto fallisce = [] { throw Errore(75, QStringLiteral("indice")); };
    EXPECT_THROW(ScriviDisegnoProgramma(disegno, "nuovo", fallisce), Errore);
    EXPECT_FALSE(QFileInfo::exists(disegno));

    cartella.scrivi("lavoro.dxf", "utente\r\n");
    EXPECT_THROW(ScriviDisegnoProgramma(disegno, "nuovo", fallisce), Errore);
    EXPECT_EQ(cartella.leggi("lavoro.dxf"), QByteArray("utente\r\n"));
    EXPECT_FALSE(QFileInfo::exists(cartella.file("lavoro.dxf.bak")));

    bool eseguito = false;
    ScriviDisegnoProgramma(disegno, "nuovo", [&] { eseguito = true; });
    EXPECT_TRUE(eseguito);
    EXPECT_EQ(cartella.leggi("lavoro.dxf"), QByteArray("999\r\nGravo\r\nnuovo\r\n"));
}

QStringList FileIn(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A drawing that is a link the user made is written through: the file it leads to receives
// each drawing, with the same backups as a drawing in its place, and the link stays as it was;
// nothing is left beside either.
TEST(RiservaDisegno, UnCollegamentoDellUtenteVieneSeguito) {
    CartellaProva cartella;
    ASSERT_TRUE(QDir(cartella.percorso()).mkdir("altrove"));
    cartella.scrivi("altrove/disegno.dxf", "999\r\nGravo\r\nprima\r\n");
    const QString disegno = cartella.file("lavoro.dxf");
    std::filesystem::create_symlink("altrove/disegno.dxf", disegno.toStdString());
    for (const char* riga : {"seconda", "terza"})
        EXPECT_EQ(ScriviDisegnoProgramma(disegno, riga), cartella.file("lavoro.dxf.bak"));
    EXPECT_EQ(std::filesystem::read_symlink(disegno.toStdString()),
              std::filesystem::path("altrove/disegno.dxf"));
    EXPECT_EQ(cartella.leggi("altrove/disegno.dxf"), QByteArray("999\r\nGravo\r\nterza\r\n"));
    EXPECT_EQ(cartella.leggi("lavoro.dxf.bak"), QByteArray("999\r\nGravo\r\nseconda\r\n"));
    EXPECT_EQ(FileIn(cartella.file("altrove")), QStringList{"disegno.dxf"});
    EXPECT_EQ(FileIn(cartella.percorso()), (QStringList{"lavoro.dxf", "lavoro.dxf.bak"}));
}

// A drawing or its backup that the user made read-only is refused, naming it, and stays as it
// was with its rights; nothing is left of the new drawing.
TEST(RiservaDisegno, UnFileDiSolaLetturaERifiutato) {
    for (const char* bloccato : {"lavoro.dxf", "lavoro.dxf.bak"}) {
        SCOPED_TRACE(bloccato);
        CartellaProva cartella;
        const QString disegno = cartella.file("lavoro.dxf");
        cartella.scrivi("lavoro.dxf", "999\r\nGravo\r\nvecchio\r\n");
        cartella.scrivi("lavoro.dxf.bak", "999\r\nGravo\r\nriserva\r\n");
        const QByteArray file = QFile::encodeName(cartella.file(bloccato));
        ASSERT_EQ(::chmod(file.constData(), 0444), 0);
        try {
            ScriviDisegnoProgramma(disegno, "nuovo");
            ADD_FAILURE() << "disegno sostituito";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            EXPECT_EQ(e.descrizione(),
                      QString::fromUtf8(testi_riserva::SolaLettura)
                          .arg(QDir::toNativeSeparators(cartella.file(bloccato)),
                               QDir::toNativeSeparators(disegno)));
        }
        EXPECT_EQ(cartella.leggi("lavoro.dxf"), QByteArray("999\r\nGravo\r\nvecchio\r\n"));
        EXPECT_EQ(cartella.leggi("lavoro.dxf.bak"), QByteArray("999\r\nGravo\r\nriserva\r\n"));
        struct stat voce {};
        ASSERT_EQ(::stat(file.constData(), &voce), 0);
        EXPECT_EQ(voce.st_mode & 07777, 0444u);
        EXPECT_EQ(FileIn(cartella.percorso()), (QStringList{"lavoro.dxf", "lavoro.dxf.bak"}));
    }
}

const char* const VariabileCartella = "GRAVO_RISERVA_CARTELLA";

// The child's part, as nobody: a drawing of the program replaced in GRAVO_RISERVA_CARTELLA,
// whose backup there is daemon's; the notice of where the backup went, on its output.
TEST(RiservaDisegnoFiglio, Scena) {
    const QString cartella = qEnvironmentVariable(VariabileCartella);
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test RiservaDisegno";
    prova::DiventaUtente(prova::UtenteNobody);
    const QString disegno = QDir(cartella).filePath("lavoro.dxf");
    try {
        const QString riserva = ScriviDisegnoProgramma(disegno, "nuovo");
        std::cout << "avviso " << AvvisoRiserva(disegno, riserva).toStdString() << std::endl;
    } catch (const Errore& e) {
        std::cout << "errore " << e.descrizione().toStdString() << std::endl;
    }
}

// The backup goes elsewhere when lavoro.dxf.bak is a folder, or another account's file in a
// folder where only a file's owner may replace it: the user is told where, and why; the
// drawing replaced is there. No notice when the backup is lavoro.dxf.bak.
TEST(RiservaDisegno, LaRiservaAltroveEDetta) {
    CartellaProva cartella;
    const QString disegno = cartella.file("lavoro.dxf");
    const QString bak = QDir::toNativeSeparators(cartella.file("lavoro.dxf.bak"));
    const QString bak2 = QDir::toNativeSeparators(cartella.file("lavoro.dxf.bak2"));
    const QString altrove = QString::fromUtf8(testi_riserva::RiservaAltrove);

    ScriviDisegnoProgramma(disegno, "prima");
    EXPECT_EQ(AvvisoRiserva(disegno, ScriviDisegnoProgramma(disegno, "seconda")), QString());
    QFile::remove(cartella.file("lavoro.dxf.bak"));
    ASSERT_TRUE(QDir(cartella.percorso()).mkdir("lavoro.dxf.bak"));
    EXPECT_EQ(AvvisoRiserva(disegno, ScriviDisegnoProgramma(disegno, "terza")),
              altrove.arg(bak2, bak, QString::fromUtf8(testi_riserva::MotivoCartella)));
    EXPECT_EQ(cartella.leggi("lavoro.dxf.bak2"), QByteArray("999\r\nGravo\r\nseconda\r\n"));

    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    const QString comune = prova::CartellaComune(cartella.percorso(), QStringLiteral("comune"));
    const QString fileComune = comune + QStringLiteral("/lavoro.dxf");
    cartella.scrivi(fileComune, "999\r\nGravo\r\ndi nobody\r\n");
    prova::Cedi(fileComune, prova::UtenteNobody, 0644);
    cartella.scrivi(fileComune + ".bak", "999\r\nGravo\r\ndi daemon\r\n");
    prova::Cedi(fileComune + ".bak", prova::UtenteDaemon, 0644);
    QProcess figlio;
    figlio.setWorkingDirectory(comune);
    prova::AvviaFiglio(figlio, "RiservaDisegnoFiglio.*", {{VariabileCartella, comune}});
    ASSERT_TRUE(figlio.waitForFinished(120000));
    const QString uscita = QString::fromUtf8(figlio.readAll());
    EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
    const QString motivo = QString::fromUtf8(testi_riserva::MotivoAltroUtente).arg("daemon");
    EXPECT_TRUE(uscita.contains(
        "avviso " + altrove.arg(QDir::toNativeSeparators(fileComune + ".bak2"),
                                QDir::toNativeSeparators(fileComune + ".bak"), motivo)))
        << uscita.toStdString();
    EXPECT_EQ(cartella.leggi(fileComune + ".bak2"), QByteArray("999\r\nGravo\r\ndi nobody\r\n"));
    EXPECT_EQ(cartella.leggi(fileComune + ".bak"), QByteArray("999\r\nGravo\r\ndi daemon\r\n"));
}

// What another account left at the backup's name (a FIFO, a socket, links to a drawing of the
// user's, to /dev/zero, to a FIFO, to nothing) is passed over unopened and kept as it was: the
// export ends at once, the drawing replaced goes to the next backup, and the user is told what
// stands at lavoro.dxf.bak, in words that name it and its owner. The user's drawing a link leads
// to keeps its bytes.
TEST(RiservaDisegno, UnaVoceAltruiAlPostoDellaRiservaRestaEdEDetta) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    for (const prova::IntralcioAltrui& caso : prova::IntralciAltrui()) {
        SCOPED_TRACE(caso.nome);
        CartellaProva cartella;
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.percorso()).constData(), 0777), 0);
        const QString disegno = cartella.file("lavoro.dxf");
        const QString bak = cartella.file("lavoro.dxf.bak");
        cartella.scrivi("lavoro.dxf", "999\r\nGravo\r\nprima\r\n");
        cartella.scrivi("privato.dxf", "999\r\nGravo\r\nprivato\r\n");
        prova::CreaFifo(cartella.file("fifo"));
        caso.crea(bak, cartella.file("fifo"), cartella.file("privato.dxf"));
        const struct stat prima = prova::Voce(bak);
        QString riserva;
        const double secondi = prova::SecondiCon({cartella.file("fifo"), bak}, std::chrono::seconds(5),
                                                 [&] {
            riserva = ScriviDisegnoProgramma(disegno, "nuovo");
        });
        EXPECT_LT(secondi, 3.0);
        EXPECT_EQ(riserva, cartella.file("lavoro.dxf.bak2"));
        const QString avviso = AvvisoRiserva(disegno, riserva);
        EXPECT_TRUE(avviso.contains(caso.descrizione) &&
                    avviso.contains(QDir::toNativeSeparators(bak)) &&
                    avviso.contains(QDir::toNativeSeparators(riserva)))
            << avviso.toStdString();
        EXPECT_TRUE(prova::StessaVoce(prova::Voce(bak), prima));
        EXPECT_EQ(cartella.leggi("lavoro.dxf"), "999\r\nGravo\r\nnuovo\r\n");
        EXPECT_EQ(cartella.leggi("lavoro.dxf.bak2"), "999\r\nGravo\r\nprima\r\n");
        EXPECT_EQ(cartella.leggi("privato.dxf"), "999\r\nGravo\r\nprivato\r\n");
    }
}

// Another account's file at the first name a replacement sets a backup aside under, in a
// folder where only a file's owner may replace it and in one open to all: it is no backup of
// this account's. The export goes through, the drawing replaced is the backup, and that file
// stays at its name as it was.
TEST(RiservaDisegno, IlFileAltruiAlNomeAccantonatoNonEUnaRiserva) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    for (const mode_t modo : {mode_t{01777}, mode_t{0777}}) {
        SCOPED_TRACE(modo);
        CartellaProva cartella;
        const QString comune = prova::CartellaComune(cartella.percorso(), "comune", modo);
        const QString disegno = comune + "/lavoro.dxf";
        const QString altrui = disegno + ".bak.000000.riserva";
        cartella.scrivi(disegno, "999\r\nGravo\r\nprima\r\n");
        prova::Cedi(disegno, prova::UtenteNobody, 0644);
        cartella.scrivi(altrui, "di daemon\r\n");
        prova::Cedi(altrui, prova::UtenteDaemon, 0644);
        QProcess figlio;
        figlio.setWorkingDirectory(comune);
        prova::AvviaFiglio(figlio, "RiservaDisegnoFiglio.*", {{VariabileCartella, comune}});
        ASSERT_TRUE(figlio.waitForFinished(120000));
        const QString uscita = QString::fromUtf8(figlio.readAll());
        EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
        EXPECT_FALSE(uscita.contains("errore ")) << uscita.toStdString();
        EXPECT_EQ(cartella.leggi(disegno), "999\r\nGravo\r\nnuovo\r\n");
        EXPECT_EQ(cartella.leggi(disegno + ".bak"), "999\r\nGravo\r\nprima\r\n");
        EXPECT_EQ(cartella.leggi(altrui), "di daemon\r\n");
        EXPECT_EQ(prova::Proprietario(altrui), prova::UtenteDaemon);
    }
}

} // namespace
} // namespace gravo
