#include "dxf/core/riserva_disegno.h"

#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"

#include <QFileInfo>
#include <gtest/gtest.h>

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

} // namespace
} // namespace gravo
