// The program folder filled in place, inside a parent nobody but whoever set up the machine may
// write: a first start cut short is finished by the next one.
#include "app/core/cartella_programma.h"

#include "app/core/archivio.h"
#include "platform/errore.h"
#include "support/cartella_bloccata.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <gtest/gtest.h>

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

} // namespace
} // namespace gravo
