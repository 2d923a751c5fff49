// The program folder filled in place, inside a parent nobody but whoever set up the machine may
// write: a first start cut short is finished by the next one.
#include "app/core/cartella_programma.h"

#include "app/core/archivio.h"
#include "dxf/core/carica_font.h"
#include "platform/db/db_engine.h"
#include "platform/errore.h"
#include "platform/ini/file_ini.h"
#include "support/cartella_bloccata.h"
#include "support/cartella_prova.h"
#include "support/come_utente.h"
#include "support/disco_simulato.h"
#include "support/due_account.h"
#include "support/lettura_sorvegliata.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

const QString Dati = QStringLiteral(GRAVO_DATA);

QByteArray Leggi(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
}

// What an installer leaves: every shipped file as shipped and an archive with its six tables,
// nothing else.
void VerificaInstallazione(const QString& cartella) {
    QStringList attesi = QDir(Dati).entryList(QDir::Files);
    attesi.append(QStringLiteral("GRAVO.MDB"));
    attesi.sort();
    EXPECT_EQ(QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                       QDir::Name),
              attesi);
    for (const QString& nome : QDir(Dati).entryList(QDir::Files))
        EXPECT_EQ(Leggi(QDir(cartella).filePath(nome)), Leggi(QDir(Dati).filePath(nome)))
            << nome.toStdString();
    const QString archivio = PercorsoArchivio(cartella);
    if (const auto esito = prova::Sqlite3(archivio, QStringLiteral("PRAGMA integrity_check;"))) {
        EXPECT_EQ(esito->trimmed(), "ok");
    }
    EXPECT_EQ(ApriArchivio(cartella).TableDefs().Count(), 6);
}

struct Interruzione {
    const char* caso;
    // The first start, cut short in its own way.
    std::function<void(const QString& cartella)> interrompi;
    bool archivioFatto; // the archive was made before the cut
};

const Interruzione Interruzioni[] = {
    {"disco pieno durante la copia",
     [](const QString& cartella) {
         const prova::DiscoSimulato disco(4096);
         EXPECT_THROW(PreparaCartellaProgramma(cartella, Dati, InstallaArchivio), Errore);
     },
     false},
    {"programma ucciso prima dell'archivio",
     [](const QString& cartella) {
         EXPECT_EXIT(
             PreparaCartellaProgramma(cartella, Dati, [](const QString&) { std::raise(SIGKILL); }),
             ::testing::KilledBySignal(SIGKILL), "");
     },
     false},
    {"installatore fermato dopo l'archivio",
     [](const QString& cartella) {
         EXPECT_THROW(PreparaCartellaProgramma(cartella, Dati,
                                               [](const QString& c) {
                                                   InstallaArchivio(c);
                                                   throw Errore(75, QStringLiteral("fermato"));
                                               }),
                      Errore);
     },
     true},
};

// The user's empty folder in a parent the program cannot write: filled where it is, and a
// filling cut short is finished by the next start, keeping an archive already made.
TEST(CartellaProgramma, PrimoAvvioInterrottoFinitoDalSuccessivo) {
    for (const Interruzione& c : Interruzioni) {
        SCOPED_TRACE(c.caso);
        prova::CartellaProva prova;
        const QString cartella = prova.cartellaProgramma();
        ASSERT_TRUE(QDir().mkpath(cartella));
        const prova::CartellaBloccata bloccata(prova.percorso());
        if (bloccata.Scrivibile())
            GTEST_SKIP() << "la cartella non si pu\u00F2 bloccare su questa macchina";

        c.interrompi(cartella);
        const QString archivio = PercorsoArchivio(cartella);
        EXPECT_EQ(QFileInfo::exists(archivio), c.archivioFatto);
        const QByteArray archivioPrima = c.archivioFatto ? Leggi(archivio) : QByteArray();

        ASSERT_TRUE(PreparaCartellaProgramma(cartella, Dati, InstallaArchivio));
        VerificaInstallazione(cartella);
        if (c.archivioFatto) {
            EXPECT_EQ(Leggi(archivio), archivioPrima) << "the archive made is kept";
        }
        EXPECT_EQ(QDir(prova.percorso()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"programma"});
    }
}

// Two copies of the program started at one instant on a folder not made yet: both start, and
// the folder is one installation, whichever copy finished each part.
TEST(CartellaProgramma, DuePrimiAvviiInsiemeFannoUnaSolaInstallazione) {
    for (int prova = 0; prova < 10; ++prova) {
        SCOPED_TRACE(prova);
        prova::CartellaProva cartellaProva;
        const QString cartella = cartellaProva.cartellaProgramma();
        std::atomic<bool> via = false;
        const auto avvio = [&] {
            while (!via) {
            }
            return PreparaCartellaProgramma(cartella, Dati, InstallaArchivio);
        };
        std::future<bool> primo = std::async(std::launch::async, avvio);
        std::future<bool> secondo = std::async(std::launch::async, avvio);
        via = true;
        EXPECT_TRUE(primo.get());
        EXPECT_TRUE(secondo.get());
        VerificaInstallazione(cartella);
    }
}

// What a start does in the program folder: prepares it, opens the archive and makes sure of its
// tables, loads the fonts and reads a setting. Gives the setting and the font notes.
QString Avvio(const QString& cartella) {
    if (!PreparaCartellaProgramma(cartella, Dati, InstallaArchivio))
        return QStringLiteral("non preparata");
    db::Database archivio = ApriArchivio(cartella);
    AssicuraTabelleArchivio(archivio);
    archivio.Close();
    auto font = std::make_unique<TabelleFont>();
    const QStringList note = CaricaFont(cartella, *font);
    return LeggiIni(QStringLiteral("Gravo"), QStringLiteral("Stato"),
                    QDir(cartella).filePath(QStringLiteral("GRAVO.INI")))
               .value_or(QStringLiteral("nessuna")) +
           QStringLiteral(" | ") + note.join(QStringLiteral("; "));
}

// A program folder the office shares, in which another account has put something at the name
// of one of its files. No start waits on it, reads it without end or opens through the other
// account's link: here a link to a job of this user's in a folder the other cannot enter, which
// the start would take for the archive and add the archive's tables to.
TEST(CartellaProgramma, VociAltruiInUnaCartellaCondivisa) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "another account's entries need the administrator to make them";
    const struct {
        const char* caso;
        const char* nome; // the folder's file replaced
        std::function<void(const QByteArray& voce, const QString& privato)> metti;
        const char* esito; // what the start gives, or the start of its refusal
    } casi[] = {
        {"collegamento all'archivio", "GRAVO.MDB",
         [](const QByteArray& voce, const QString& privato) {
             ASSERT_EQ(::symlink(QFile::encodeName(privato).constData(), voce.constData()), 0);
             prova::Cedi(QFile::decodeName(voce), prova::UtenteNobody, 0);
         },
         "Errore 75: L'archivio del programma non \u00E8 stato aperto. Al posto del file "},
        {"FIFO all'archivio", "GRAVO.MDB",
         [](const QByteArray& voce, const QString&) {
             ASSERT_EQ(::mkfifo(voce.constData(), 0666), 0);
         },
         "Errore 75: L'archivio del programma non \u00E8 stato aperto. Al posto del file "},
        {"FIFO alle impostazioni", "GRAVO.INI",
         [](const QByteArray& voce, const QString&) {
             ASSERT_EQ(::mkfifo(voce.constData(), 0666), 0);
         },
         "nessuna | "},
        {"collegamento a /dev/zero alle impostazioni", "GRAVO.INI",
         [](const QByteArray& voce, const QString&) {
             ASSERT_EQ(::symlink("/dev/zero", voce.constData()), 0);
             prova::Cedi(QFile::decodeName(voce), prova::UtenteNobody, 0);
         },
         "nessuna | "},
        {"FIFO ai caratteri", "fontdxf.def",
         [](const QByteArray& voce, const QString&) {
             ASSERT_EQ(::mkfifo(voce.constData(), 0666), 0);
         },
         "nessuna | "},
    };
    for (const mode_t modo : {mode_t{0777}, mode_t{01777}})
        for (const auto& caso : casi) {
            SCOPED_TRACE(std::string(caso.caso) + (modo == 0777 ? " 0777" : " 1777"));
            prova::CartellaProva prova;
            const QString privato = prova.file(QStringLiteral("privata/P.MDB"));
            ASSERT_TRUE(QDir().mkpath(prova.file(QStringLiteral("privata"))));
            ASSERT_EQ(::chmod(QFile::encodeName(prova.file("privata")).constData(), 0700), 0);
            db::CreaDatabaseIntero(privato, [](db::Database&) {});
            const QByteArray lavoroPrima = Leggi(privato);
            const QString cartella =
                prova::CartellaComune(prova.percorso(), QStringLiteral("programma"), modo);
            ASSERT_TRUE(PreparaCartellaProgramma(cartella, Dati, InstallaArchivio));
            const QString nome = QDir(cartella).filePath(QString::fromLatin1(caso.nome));
            if (QFileInfo::exists(nome)) {
                ASSERT_TRUE(QFile::remove(nome));
            }
            caso.metti(QFile::encodeName(nome), privato);

            const prova::EsitoSorvegliato esito =
                prova::LetturaSorvegliata([&] { return Avvio(cartella); });
            EXPECT_TRUE(esito.finita) << (esito.oltreMemoria ? "oltre la memoria" : "scaduta");
            if (!esito.finita)
                continue;
            EXPECT_TRUE(esito.parole.startsWith(QString::fromUtf8(caso.esito)))
                << esito.parole.toStdString();
            if (QString::fromLatin1(caso.nome) == QStringLiteral("fontdxf.def")) {
                EXPECT_TRUE(esito.parole.contains(QStringLiteral("fontdxf.def non leggibile")))
                    << esito.parole.toStdString();
            }
            EXPECT_EQ(Leggi(privato), lavoroPrima);
        }
}

// A first start into a folder another account made, empty or with a filling begun: the start
// says whose it is and makes nothing there, rather than take that account's settings for
// this user's.
TEST(CartellaProgramma, PrimoAvvioInCartellaAltruiRifiutato) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "another account's folder needs the administrator to make it";
    for (const bool iniziata : {false, true}) {
        SCOPED_TRACE(iniziata ? "preparazione iniziata" : "vuota");
        prova::CartellaProva prova;
        const QString cartella =
            prova::CartellaComune(prova.percorso(), QStringLiteral("programma"), 0777);
        if (iniziata) {
            prova.scrivi(QStringLiteral("programma/GRAVO.INI"), "[Gravo]\r\nStato=7\r\n");
            prova.scrivi(
                QStringLiteral("programma/") + QString::fromLatin1(FileInstallazioneInCorso), {});
        }
        prova::Cedi(cartella, prova::UtenteNobody, 0777);
        const QStringList prima =
            QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        try {
            PreparaCartellaProgramma(cartella, Dati, InstallaArchivio);
            ADD_FAILURE() << "nessun errore";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            EXPECT_TRUE(e.descrizione().startsWith(
                QStringLiteral("La cartella del programma \"%1\" \u00E8 dell'utente \"nobody\"")
                    .arg(QDir::toNativeSeparators(cartella))))
                << e.descrizione().toStdString();
        }
        EXPECT_EQ(QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  prima);
    }
}

// An empty program folder that the system's administrator made for the office, open to all or
// open to all with the sticky bit: root can change anything anyway, so a first start under
// another account fills it as it fills one's own, and what it puts there is that account's.
TEST(CartellaProgramma, PrimoAvvioRiempieLaCartellaVuotaDellAmministratore) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "the administrator's folder and another account need the administrator";
    for (const mode_t modo : {mode_t{0777}, mode_t{01777}}) {
        SCOPED_TRACE(modo == 0777 ? "0777" : "1777");
        prova::CartellaProva prova;
        const QString cartella =
            prova::CartellaComune(prova.percorso(), QStringLiteral("programma"), modo);
        {
            const prova::ComeUtente utente(prova::UtenteDaemon);
            try {
                EXPECT_TRUE(PreparaCartellaProgramma(cartella, Dati, InstallaArchivio));
            } catch (const Errore& e) {
                ADD_FAILURE() << e.descrizione().toStdString();
            }
            VerificaInstallazione(cartella);
        }
        EXPECT_EQ(prova::Proprietario(PercorsoArchivio(cartella)), long{prova::UtenteDaemon});
        EXPECT_EQ(prova::Proprietario(cartella), 0L);
    }
}

} // namespace
} // namespace gravo
