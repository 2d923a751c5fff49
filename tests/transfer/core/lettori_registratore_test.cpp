// The import of one file into the job's readings table, for its memory: what it holds outside
// the engine must not grow with the download, whose rows only the job keeps. The engine's own
// pages are bounded apart (LimitaPagineInMemoria) and left out of the count.
#include "transfer/core/lettori_registratore.h"

#include "lettura_prova.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/lavoro_prova.h"
#include "transfer/core/lettore_leica.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <cstddef>
// The sanitizer's allocator interface; GCC's packages do not ship its header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace gravo {
namespace {

using prova::LavoroProva;

// The bytes the process has allocated and not freed, less those of SQLite's own allocations.
// The address sanitizer's allocator counts them itself (freed blocks waiting in its quarantine
// are not among them); glibc's counts its chunks.
qint64 MemoriaFuoriDalMotore() {
#if defined(__SANITIZE_ADDRESS__)
    const auto allocati = static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    const auto allocati = static_cast<qint64>(info.uordblks + info.hblkhd);
#endif
    return allocati - sqlite3_memory_used();
}

constexpr int OgniLetture = 5000;
std::vector<qint64> campioni; // the memory after every OgniLetture readings stored

// Hands the readings on to the import's store, taking the memory after every OgniLetture.
class DestinazioneMisurata : public DestinazioneLetture {
public:
    explicit DestinazioneMisurata(DestinazioneLetture& archivio) : archivio_(archivio) {}

    void ScriviRigaStazione(const QString& stazione, const QString& altezza) override {
        archivio_.ScriviRigaStazione(stazione, altezza);
    }
    void ScriviRigaLettura(const LetturaStrumento& lettura, const RegoleLettore& regole) override {
        archivio_.ScriviRigaLettura(lettura, regole);
        if (++letture_ % OgniLetture == 0)
            campioni.push_back(MemoriaFuoriDalMotore());
    }

private:
    DestinazioneLetture& archivio_;
    int letture_ = 0;
};

void LeggiLeicaMisurando(const QString& percorso, DestinazioneLetture& archivio,
                         Interazione& interazione) {
    DestinazioneMisurata misurata(archivio);
    LeggiLeica(percorso, misurata, interazione);
}

// A GSI-8 download of `stazioni` set-ups of `letture` readings each, every point its own.
QString Scarico(const prova::CartellaProva& cartella, int stazioni, int letture) {
    QStringList righe;
    int punto = 0;
    for (int s = 1; s <= stazioni; ++s) {
        righe << QStringLiteral("110001+%1 84..10+00012345 85..10+00054321 88..10+00001600 ")
                     .arg(QStringLiteral("ST%1").arg(s, 4, 10, QChar(u'0')), 8, QChar(u'0'));
        for (int l = 0; l < letture; ++l) {
            ++punto;
            righe << QStringLiteral("11%1+%2 21.322+%3 22.322+09876543 31..00+00012345 "
                                    "87..10+00001500 71....+0000PALO ")
                         .arg(punto % 10000, 4, 10, QChar(u'0'))
                         .arg(punto, 8, 10, QChar(u'0'))
                         .arg((punto * 7919) % 40000000, 8, 10, QChar(u'0'));
        }
    }
    return prova::FileProva(cartella, QStringLiteral("grande.gsi"), righe);
}

// 150 000 readings: the store and the job's table kept the key of every row written, some
// 150 bytes a reading. From the 20 000th reading on, the memory outside the engine may vary by
// what one reading's work takes, but it must not climb with the readings (a bound of 8 bytes a
// reading leaves room for the allocators' rounding).
TEST(ImportaLetture, MemoryOutsideTheEngineDoesNotGrowWithTheDownload) {
    constexpr int Stazioni = 150;
    constexpr int LetturePerStazione = 1000;
    LavoroProva lavoro(QStringLiteral("I"));
    const QString percorso = Scarico(lavoro.cartella, Stazioni, LetturePerStazione);
    const LettoreRegistratore lettore{{}, QStringLiteral("Leica GSI"), LeggiLeicaMisurando};
    InterazioneScritta interazione;
    campioni.clear();

    const auto conteggi =
        ImportaLetture(*lavoro.stato.DbLavoro, QStringLiteral("Punti_battuti"), lettore, percorso,
                       QStringLiteral("I"), lavoro.stato.PiGreco, interazione);

    EXPECT_EQ(conteggi.righeLettura, Stazioni * LetturePerStazione);
    EXPECT_EQ(conteggi.righeStazione, Stazioni);
    constexpr std::size_t Primo = 20000 / OgniLetture - 1;
    ASSERT_EQ(campioni.size(), std::size_t{Stazioni * LetturePerStazione / OgniLetture});
    const qint64 inizio = campioni[Primo];
    const qint64 massimo = *std::max_element(campioni.begin() + Primo, campioni.end());
    const qint64 letture = Stazioni * LetturePerStazione - 20000;
    EXPECT_LT(massimo - inizio, 8 * letture)
        << "crescita di " << (massimo - inizio) << " byte in " << letture << " letture";
}

// A GSI-8 station line (height in millimetres) and a reading line with a horizontal angle.
QString Stazione(const char* nome, int altezza) {
    return QStringLiteral("110001+%1 84..10+00012345 88..10+%2 ")
        .arg(QString::fromLatin1(nome), 8, QChar(u'0'))
        .arg(altezza, 8, 10, QChar(u'0'));
}
QString Lettura(const QString& punto) {
    return QStringLiteral("110002+%1 21.322+12345678 ").arg(punto, 8, QChar(u'0'));
}

// The status counts the rows of the job that the import wrote, each once: a row the job had
// (in another case too) or one the import added, written again or found holding what the
// import would write (a station given again with its height); a later import counts them again.
// The job's rows are those of an earlier import: the station's row 1 and its readings' rows 2 to
// 130, so that rows 1, 65 and 129 take the same place in three words of 64.
TEST(ImportaLetture, EachRowOfTheJobCountsOnceWhetherItWasThereOrNot) {
    LavoroProva lavoro(QStringLiteral("I"));
    db::Database& db = *lavoro.stato.DbLavoro;
    InterazioneScritta interazione;
    const auto importa = [&](const char* nome, const QStringList& righe) {
        return ImportaLetture(db, QStringLiteral("Punti_battuti"), Lettore(5),
                              prova::FileProva(lavoro.cartella, QString::fromLatin1(nome), righe),
                              QStringLiteral("I"), lavoro.stato.PiGreco, interazione);
    };
    QStringList prima{Stazione("S1", 1600)};
    for (int punto = 1; punto <= 129; ++punto)
        prima << Lettura(QStringLiteral("P%1").arg(punto));
    importa("prima.gsi", prima);
    db.Execute(QStringLiteral("UPDATE Punti_battuti SET Chiave = lower(Chiave) WHERE rowid = 129"));

    const QStringList seconda{Stazione("S1", 1600),
                              Lettura(QStringLiteral("P64")),
                              Lettura(QStringLiteral("P128")),
                              Lettura(QStringLiteral("P64")),
                              Lettura(QStringLiteral("Q1")),
                              Lettura(QStringLiteral("Q1")),
                              Stazione("S1", 1700),
                              Lettura(QStringLiteral("P128")),
                              Stazione("S2", 1500),
                              Lettura(QStringLiteral("Q2"))};
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        const auto conteggi = importa("seconda.gsi", seconda);
        EXPECT_EQ(conteggi.stazioni, 3);
        EXPECT_EQ(conteggi.letture, 7);
        EXPECT_EQ(conteggi.righeStazione, 2); // S1, S2
        EXPECT_EQ(conteggi.righeLettura, 4);  // S1 P64, S1 P128, S1 Q1, S2 Q2
    }
    EXPECT_EQ(lavoro.Righe().size(), 133u);
}

} // namespace
} // namespace gravo
