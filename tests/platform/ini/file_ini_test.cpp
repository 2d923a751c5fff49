/*
 * Runs LeggiIni and ScriviIni on real files, each in a folder of its own, and compares what they
 * return or leave on disk. The first tests are tables of small INI texts that fix the reading
 * rules and then, byte for byte, the writing rules. The later ones put something in the way, such
 * as a missing folder, withdrawn permissions or an entry that is no ordinary file, and expect the
 * default answer and an untouched disk. Tests that withdraw permissions must give them back before
 * they check or skip.
 */
#include "platform/ini/file_ini.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/lettura_sorvegliata.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

using prova::CartellaProva;

const QString NomeIni = QStringLiteral("GRAVO.INI");

// Each row is one whole file and one lookup in it. Section and key match in any case, blanks
// around names and values drop, and a closed pair of quotes is removed while a lone one stays. The
// first of two equal keys wins, also across two sections of the same name. A key counts only under
// its own header, so one above the first header or under the next section is not found. CR, LF and
// CRLF each end a line.
TEST(LeggiIni, ComeLeFunzioniDiProfilo) {
    struct Caso {
        const char* contenuto;
        const char* sezione;
        const char* chiave;
        // A missing key, an empty or blank value and an empty pair of quotes all give nullopt, so
        // a caller cannot tell them apart.
        std::optional<QString> atteso;
    } casi[] = {
        {"[Gravo]\r\nStato=2\r\n", "Gravo", "Stato", "2"},
        {"[Gravo]\r\nStato=\r\n", "Gravo", "Stato", std::nullopt},
        {"[Gravo]\r\nStato=   \r\n", "Gravo", "Stato", std::nullopt},
        {"[Gravo]\r\nStato=2\r\n", "GRAVO", "stato", "2"},
        {"[Navig]\r\nColonna0=1200\r\n", "navig", "Colonna0", "1200"},
        {"[navig]\r\nColonna0=1200\r\n", "Navig", "Colonna0", "1200"},
        {"  [ Gravo ]  \r\n  Alto =  120 \r\n", "Gravo", "Alto", "120"},
        {"[PF Catasto]\r\nUltimoComune=H501\r\n", "PF Catasto", "UltimoComune", "H501"},
        {"[Gravo]\r\nFile1=\"C:\\Lavori\\a b.mdb\"\r\n", "Gravo", "File1", "C:\\Lavori\\a b.mdb"},
        {"[Gravo]\r\nFile1='x'\r\n", "Gravo", "File1", "x"},
        {"[Gravo]\r\nFile1=\"x\r\n", "Gravo", "File1", "\"x"},
        {"[Gravo]\r\nFile1=\"\"\r\n", "Gravo", "File1", std::nullopt},
        {"[Gravo]\r\n;Stato=2\r\n", "Gravo", "Stato", std::nullopt},
        {"[Gravo]\r\nStato\r\n", "Gravo", "Stato", std::nullopt},
        {"[Gravo]\r\nStato=1\r\nstato=2\r\n", "Gravo", "Stato", "1"},
        {"[Gravo]\r\nStato=1\r\n[gravo]\r\nStato=2\r\n", "Gravo", "Stato", "1"},
        {"[Gravo]\r\n[Parametri]\r\nStato=2\r\n", "Gravo", "Stato", std::nullopt},
        {"Stato=2\r\n[Gravo]\r\n", "Gravo", "Stato", std::nullopt},
        {"[Parametri]\r\nTipoGRAVO=R\r\n", "Gravo", "TipoGRAVO", std::nullopt},
        {"[Parametri]\nTolleranza=0,05\rTipoCAD=E", "Parametri", "TipoCAD", "E"},
        {"[Parametri]\r\nAttivaCAD=C:\\Citt\xE0\\cad.exe\r\n", "Parametri", "AttivaCAD",
         QString::fromUtf8("C:\\Città\\cad.exe")},
    };
    // A new folder for each row keeps one row's file from answering the next row's lookup.
    for (const Caso& c : casi) {
        CartellaProva cartella;
        cartella.scrivi(NomeIni, c.contenuto);
        EXPECT_EQ(LeggiIni(c.sezione, c.chiave, cartella.file(NomeIni)), c.atteso) << c.contenuto;
    }
}

// Neither a missing file nor a folder given as the file is an error to the caller: both read as a
// key that is not there.
TEST(LeggiIni, FileMancanteOCartella) {
    CartellaProva cartella;
    EXPECT_EQ(LeggiIni("Gravo", "Stato", cartella.file(NomeIni)), std::nullopt);
    EXPECT_EQ(LeggiIni("Gravo", "Stato", cartella.percorso()), std::nullopt);
}

// A key that exists keeps its place and spelling, and only its first occurrence is rewritten, as
// "key=value" without blanks. A new key goes after the last key line of its section, ahead of
// blank lines, comments and loose text: Sinistra lands right below "Alto = 10". In a section with
// no keys it goes right below the header, and a new section goes at the end. Other lines keep
// their text and order, but line ends become CRLF and a missing last one is added.
TEST(ScriviIni, RiscriveSoloLaRigaDellaChiave) {
    // Holds comments, a blank line, an equals sign with blanks around it and a line without any,
    // so that a misplaced or reformatted line shows in the comparison.
    const char* esistente = "; impostazioni\r\n"
                            "[Gravo]\r\n"
                            "Stato=0\r\n"
                            "Alto = 10\r\n"
                            "\r\n"
                            "; parametri\r\n"
                            "[Parametri]\r\n"
                            "TipoGRAVO=I\r\n"
                            "riga qualsiasi\r\n";
    struct Caso {
        const char* contenuto; // nullptr: no file
        const char* sezione;
        const char* chiave;
        const char* valore;
        // The file's exact bytes after the write, one byte per letter: the à given in UTF-8 in the
        // value must come out as E0.
        const char* atteso;
    } casi[] = {
        {nullptr, "Gravo", "Stato", "2", "[Gravo]\r\nStato=2\r\n"},
        {esistente, "GRAVO", "stato", "2",
         "; impostazioni\r\n[Gravo]\r\nStato=2\r\nAlto = 10\r\n\r\n; parametri\r\n"
         "[Parametri]\r\nTipoGRAVO=I\r\nriga qualsiasi\r\n"},
        {esistente, "Gravo", "alto", "", // the spelling in the file stays
         "; impostazioni\r\n[Gravo]\r\nStato=0\r\nAlto=\r\n\r\n; parametri\r\n"
         "[Parametri]\r\nTipoGRAVO=I\r\nriga qualsiasi\r\n"},
        {esistente, "gravo", "Sinistra", "5",
         "; impostazioni\r\n[Gravo]\r\nStato=0\r\nAlto = 10\r\nSinistra=5\r\n\r\n; parametri\r\n"
         "[Parametri]\r\nTipoGRAVO=I\r\nriga qualsiasi\r\n"},
        {esistente, "Parametri", "TipoCAD", "E",
         "; impostazioni\r\n[Gravo]\r\nStato=0\r\nAlto = 10\r\n\r\n; parametri\r\n"
         "[Parametri]\r\nTipoGRAVO=I\r\nTipoCAD=E\r\nriga qualsiasi\r\n"},
        {esistente, "Navig", "Colonna0", "1200",
         "; impostazioni\r\n[Gravo]\r\nStato=0\r\nAlto = 10\r\n\r\n; parametri\r\n"
         "[Parametri]\r\nTipoGRAVO=I\r\nriga qualsiasi\r\n[Navig]\r\nColonna0=1200\r\n"},
        {"[A]\r\n; nota\r\n[B]\r\nk=1", "a", "k", "2", "[A]\r\nk=2\r\n; nota\r\n[B]\r\nk=1\r\n"},
        {"[A]\nk=1\nk=1\n", "A", "K", "2", "[A]\r\nk=2\r\nk=1\r\n"},
        {"", "Gravo", "File1", "C:\\Città\\a.mdb", "[Gravo]\r\nFile1=C:\\Citt\xE0\\a.mdb\r\n"},
        {"[A]\r\nk=1\r\n", "A", "k", "x\r\n[B]", "[A]\r\nk=1\r\n"}, // a line end is refused
    };
    for (const Caso& c : casi) {
        CartellaProva cartella;
        // A null content leaves no file at all, while "" makes an empty one; the write has to
        // build the section from nothing in both cases.
        if (c.contenuto)
            cartella.scrivi(NomeIni, c.contenuto);
        // The file comes before the value; both are strings, so swapping them would still compile.
        ScriviIni(c.sezione, c.chiave, cartella.file(NomeIni), QString::fromUtf8(c.valore));
        EXPECT_EQ(cartella.leggi(NomeIni), QByteArray(c.atteso)) << c.chiave << " " << c.valore;
    }
}

TEST(ScriviIni, LaLetturaSeguenteVedeIlValore) {
    CartellaProva cartella;
    const QString file = cartella.file(NomeIni);
    // 300 characters, past the 254 that a reading gives back. The change of letter at 250 shows
    // where the cut falls: the value read must be 250 a and 4 b.
    const QString lungo = QString(250, u'a') + QString(50, u'b');
    ScriviIni("Parametri", "AttivaCAD", file, lungo);
    EXPECT_EQ(LeggiIni("parametri", "attivacad", file), lungo.left(254));
    // An empty value keeps its key line on disk, yet reads back as nullopt.
    ScriviIni("Gravo", "File3", file, "");
    EXPECT_EQ(LeggiIni("Gravo", "File3", file), std::nullopt);
    // The limit belongs to reading: the file holds all 300 characters.
    EXPECT_EQ(cartella.leggi(NomeIni),
              "[Parametri]\r\nAttivaCAD=" + lungo.toLatin1() + "\r\n[Gravo]\r\nFile3=\r\n");
}

// The missing folder is not created to make room for the file, and the call returns without
// throwing.
TEST(ScriviIni, CartellaMancanteNonCreaNulla) {
    CartellaProva cartella;
    ScriviIni("Gravo", "Stato", cartella.file("manca/GRAVO.INI"), "2");
    EXPECT_FALSE(QFileInfo::exists(cartella.file("manca")));
}

// Only the folder loses its write permission, the file keeps its own, and still neither a changed
// key nor a new one may reach it.
TEST(ScriviIni, CartellaSolaLetturaNonCambiaNulla) {
    CartellaProva cartella;
    cartella.scrivi("sola/GRAVO.INI", "[Gravo]\r\nStato=0\r\n");
    const QString sola = cartella.file("sola");
    const auto permessi = QFile::permissions(sola);
    QFile::setPermissions(sola, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root is not bound by permission bits, so the test would prove nothing there. The probe finds
    // this out by trying to create a file.
    QFile sonda(cartella.file("sola/sonda"));
    if (sonda.open(QIODevice::WriteOnly)) {
        // GTEST_SKIP leaves the function, so the permissions have to be restored first.
        QFile::setPermissions(sola, permessi);
        GTEST_SKIP() << "i permessi non valgono per questo utente (root)";
    }
    ScriviIni("Gravo", "Stato", cartella.file("sola/GRAVO.INI"), "2");
    ScriviIni("Gravo", "Alto", cartella.file("sola/GRAVO.INI"), "10");
    QFile::setPermissions(sola, permessi);
    EXPECT_EQ(cartella.leggi("sola/GRAVO.INI"), QByteArray("[Gravo]\r\nStato=0\r\n"));
    // A failed write must not leave a working file beside the settings either.
    EXPECT_EQ(QDir(sola).entryList(QDir::Files), QStringList{"GRAVO.INI"});
}

// If a failed read were taken for an empty file, the write would put back only the new key and
// lose Stato=0.
TEST(ScriviIni, FileIlleggibileNonVieneRiscritto) {
    CartellaProva cartella;
    cartella.scrivi(NomeIni, "[Gravo]\r\nStato=0\r\n");
    const QString file = cartella.file(NomeIni);
    const auto permessi = QFile::permissions(file);
    // Write permission alone: the file could be overwritten but not read.
    QFile::setPermissions(file, QFileDevice::WriteOwner);
    QFile sonda(file);
    if (sonda.open(QIODevice::ReadOnly)) {
        QFile::setPermissions(file, permessi);
        GTEST_SKIP() << "i permessi non valgono per questo utente (root)";
    }
    ScriviIni("Gravo", "Alto", file, "10");
    // The check below has to open the file for reading, so its permissions come back first.
    QFile::setPermissions(file, permessi);
    EXPECT_EQ(cartella.leggi(NomeIni), QByteArray("[Gravo]\r\nStato=0\r\n"));
}

// In a program folder that other accounts may write, whatever stands at the settings' name:
// no reading waits on it or reads it without end, none goes through another account's link
// (here to a settings file of this user's that the other cannot read), and no write replaces
// it. The settings are the defaults, as with an unreadable file.
TEST(LeggiIni, VoceCheNonEUnFileNonLettaNeSostituita) {
    const struct {
        const char* caso;
        bool altroAccount;
        // Puts the entry at the settings' path, given in the encoded bytes that the POSIX calls
        // take.
        std::function<void(const CartellaProva&, const QByteArray& ini)> metti;
    } casi[] = {
        {"FIFO", false,
         [](const CartellaProva&, const QByteArray& ini) {
             // Opening a FIFO for reading normally waits until someone opens it for writing, and
             // nobody does here.
             ASSERT_EQ(::mkfifo(ini.constData(), 0666), 0);
         }},
        {"collegamento a /dev/zero", false,
         [](const CartellaProva&, const QByteArray& ini) {
             // /dev/zero has no end, so a reader that asks for the whole content would keep
             // growing.
             ASSERT_EQ(::symlink("/dev/zero", ini.constData()), 0);
         }},
        {"file di 300 MB", false,
         [](const CartellaProva&, const QByteArray& ini) {
             QFile file(QFile::decodeName(ini));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // 300 << 20 is 314572800 bytes; resize sets the length without writing any data.
             ASSERT_TRUE(file.resize(qint64{300} << 20));
         }},
        {"collegamento altrui alle impostazioni private", true,
         [](const CartellaProva& cartella, const QByteArray& ini) {
             // The value 7 would give away a reading that followed the link, since the expected
             // answer is "nessuno".
             cartella.scrivi("privata/GRAVO.INI", "[Gravo]\r\nStato=7\r\n");
             ASSERT_EQ(::chmod(QFile::encodeName(cartella.file("privata")).constData(), 0700), 0);
             ASSERT_EQ(::symlink(QFile::encodeName(cartella.file("privata/GRAVO.INI")).constData(),
                                 ini.constData()),
                       0);
             prova::Cedi(QFile::decodeName(ini), prova::UtenteNobody, 0);
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        // Giving a file to another account needs administrator rights, so this row is passed over
        // without them.
        if (caso.altroAccount && !prova::Amministratore())
            continue;
        CartellaProva cartella;
        const QString file = cartella.file(NomeIni);
        caso.metti(cartella, QFile::encodeName(file));
        // lstat describes the entry itself; stat would follow a link and describe its target.
        struct stat prima {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &prima), 0);
        // Reading and writing both run under watch, so a call that hangs or eats memory becomes a
        // failed check instead of stopping the whole run.
        const prova::EsitoSorvegliato esito = prova::LetturaSorvegliata([&] {
            const std::optional<QString> stato = LeggiIni("Gravo", "Stato", file);
            ScriviIni("Gravo", "Stato", file, "2");
            return stato.value_or(QStringLiteral("nessuno"));
        });
        EXPECT_TRUE(esito.finita) << (esito.oltreMemoria ? "oltre la memoria" : "scaduta");
        if (!esito.finita)
            continue;
        EXPECT_EQ(esito.parole, QStringLiteral("nessuno"));
        struct stat dopo {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &dopo), 0);
        // The same inode and mode as before mean that the write did not put a new file in the
        // entry's place.
        EXPECT_EQ(dopo.st_ino, prima.st_ino);
        EXPECT_EQ(dopo.st_mode, prima.st_mode);
        if (caso.altroAccount) {
            // Nor may the write pass through the link and change the file behind it.
            EXPECT_EQ(cartella.leggi("privata/GRAVO.INI"), "[Gravo]\r\nStato=7\r\n");
        }
    }
}

} // namespace
} // namespace gravo
