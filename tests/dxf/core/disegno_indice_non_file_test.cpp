// A job's drawing and point index lie in a folder other accounts may write, and what stands at
// their names may be anything: a FIFO, a link to /dev/zero, a file of one endless line or of
// many gigabytes (a sparse one costs its maker nothing). The mesh, the sections and the contours
// read them; each reading ends at once, with little memory, in words that say what is there.
#include "dxf/core/converti_dxf.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/indice_punti.h"
#include "dxf/core/lettore_coppie_dxf.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/lettura_sorvegliata.h"
#include "terrain/core/costruisci_maglia.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

using namespace prova;

// What the test puts at a name, and the words the refusal must hold.
struct Voce {
    const char* caso;
    std::function<void(const QString& percorso)> metti;
    bool altroAccount; // needs the administrator to hand the entry to another account
    const char* parole;
};

void Collega(const char* destinazione, const QString& percorso) {
    ASSERT_EQ(::symlink(destinazione, QFile::encodeName(percorso).constData()), 0);
}

// A sparse file of `byte` zero bytes: no line end anywhere.
void Enorme(const QString& percorso, qint64 byte) {
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(byte));
}

const Voce IntralciAltrui[] = {
    {"FIFO",
     [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0666), 0); },
     false, "c'\u00E8 una FIFO (pipe con nome) dell'utente"},
    {"proprio collegamento a /dev/zero", [](const QString& p) { Collega("/dev/zero", p); }, false,
     "c'\u00E8 un file di dispositivo dell'utente"},
    {"collegamento altrui a /dev/zero",
     [](const QString& p) {
         Collega("/dev/zero", p);
         Cedi(p, UtenteNobody, 0);
     },
     true,
     "c'\u00E8 un collegamento simbolico dell'utente \"nobody\" che porta a \"/dev/zero\", non "
     "un file"},
};

struct Lettore {
    const char* nome;
    const char* file; // the job's companion it reads
    std::function<QString(const QString& cartella)> leggi;
};

const Lettore Lettori[] = {
    {"ConvertiDXF", "LAVORO.dxf",
     [](const QString& cartella) {
         std::int32_t contatore = 0;
         ConvertiDXF(QDir(cartella).filePath("LAVORO.dxf"), QDir(cartella).filePath("e.tmp"), {},
                     {}, contatore);
         return QStringLiteral("letto");
     }},
    {"la maglia", "LAVORO.dxf",
     [](const QString& cartella) {
         GlobaliDxf globali;
         CostruisciMaglia(QDir(cartella).filePath("LAVORO.dxf"), cartella, cartella, {}, globali);
         return QStringLiteral("letto");
     }},
    {"LeggiIndice", "LAVORO.ord",
     [](const QString& cartella) {
         LeggiIndice(QDir(cartella).filePath("LAVORO.ord"));
         return QStringLiteral("letto");
     }},
};

TEST(DisegnoIndiceNonFile, UnaFifoOUnDispositivoRifiutatiSubito) {
    for (const Lettore& lettore : Lettori)
        for (const Voce& voce : IntralciAltrui) {
            SCOPED_TRACE(std::string(lettore.nome) + ", " + voce.caso);
            if (voce.altroAccount && !Amministratore())
                continue;
            const CartellaProva cartella;
            const QString percorso = cartella.file(QString::fromLatin1(lettore.file));
            voce.metti(percorso);
            const EsitoSorvegliato esito =
                LetturaSorvegliata([&] { return lettore.leggi(cartella.percorso()); });
            EXPECT_TRUE(esito.finita) << (esito.oltreMemoria ? "oltre la memoria" : "scaduta");
            if (!esito.finita)
                continue;
            EXPECT_TRUE(esito.parole.startsWith(QStringLiteral("Errore 75: ")))
                << esito.parole.toStdString();
            EXPECT_TRUE(esito.parole.contains(QDir::toNativeSeparators(percorso)))
                << esito.parole.toStdString();
            EXPECT_TRUE(esito.parole.contains(QString::fromUtf8(voce.parole)))
                << esito.parole.toStdString();
        }
}

// A regular file too large for its kind: the drawing stops at its first line, longer than any
// drawing's, the index before it is read.
TEST(DisegnoIndiceNonFile, UnFileEnormeRifiutatoConPocaMemoria) {
    const struct {
        const Lettore& lettore;
        const char* parole;
    } casi[] = {
        {Lettori[0], "riga 1: la riga \u00E8 pi\u00F9 lunga di 1.048.576 byte"},
        {Lettori[2], "\u00E8 pi\u00F9 grande di 64 MB"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.lettore.nome);
        const CartellaProva cartella;
        const QString percorso = cartella.file(QString::fromLatin1(caso.lettore.file));
        Enorme(percorso, qint64{300} << 20);
        const EsitoSorvegliato esito =
            LetturaSorvegliata([&] { return caso.lettore.leggi(cartella.percorso()); });
        EXPECT_TRUE(esito.finita) << (esito.oltreMemoria ? "oltre la memoria" : "scaduta");
        if (!esito.finita)
            continue;
        EXPECT_TRUE(esito.parole.contains(QDir::toNativeSeparators(percorso)))
            << esito.parole.toStdString();
        EXPECT_TRUE(esito.parole.contains(QString::fromUtf8(caso.parole)))
            << esito.parole.toStdString();
    }
}

} // namespace
} // namespace gravo
