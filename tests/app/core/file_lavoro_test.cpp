/*
 * Checks how the names of a job's files derive from the path of its database, and which existing
 * files count as belonging to it. The base name, companion and backup checks compare strings for
 * paths that need not exist, while the listing runs on files written into a test folder.
 */
#include "app/core/file_lavoro.h"
#include "support/cartella_prova.h"

#include <QDir>
#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(FileLavoro, NomeBaseSenzaUltimaEstensione) {
    // Only the last dot of the file name counts, so rilievo.2024.mdb keeps rilievo.2024. A dot in
    // the folder name is ignored.
    struct Caso {
        const char* percorso;
        const char* base;
    } casi[] = {
        {"/lavori/Rilievo.MDB", "Rilievo"},
        {"/lavori/rilievo.2024.mdb", "rilievo.2024"},
        {"/lavori/rilievo", "rilievo"},
        {"/lavori.vecchi/rilievo", "rilievo"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(NomeBaseLavoro(c.percorso), c.base) << c.percorso;
        EXPECT_EQ(FileCompagno(c.percorso, ".out"),
                  QDir::toNativeSeparators(QFileInfo(c.percorso).path() + "/" + c.base + ".out"));
    }
    EXPECT_EQ(FileCopiaRiserva("/lavori/Rilievo.MDB"),
              QDir::toNativeSeparators("/lavori/Rilievo.BAK"));
}

TEST(FileLavoro, EstensioneAggiuntaSoloSenzaPuntoNegliUltimiQuattro) {
    // The last four characters decide. "/l/copia.x" ends in "ia.x", which holds a dot, and stays
    // as it is; "/l/co.pia1" ends in "pia1" and gets .MDB despite its earlier dot.
    struct Caso {
        const char* nome;
        const char* atteso;
    } casi[] = {
        {"/l/copia", "/l/copia.MDB"},     {"/l/copia.mdb", "/l/copia.mdb"},
        {"/l/copia.db", "/l/copia.db"},   {"/l/copia.x", "/l/copia.x"},
        {"/l/co.pia1", "/l/co.pia1.MDB"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ConEstensioneLavoro(c.nome), c.atteso) << c.nome;
}

// Only the database and the named companions; names that merely look alike stay.
TEST(FileLavoro, ElencoSoloDeiFileDelLavoro) {
    prova::CartellaProva cartella;
    // The order matters, because the result is compared as a list: the database first, then the
    // companions in this sequence.
    const QStringList delLavoro = {"X.MDB", "X.out",          "X.ord",         "X.dxf",
                                   "X.BAK", "X_apertura.bmp", "X_chiusura.bmp"};
    const QStringList estranei = {"X.txt",     "XY.MDB",         "x.out",
                                  "X.out.old", "X_apertura.png", "Y.out"};
    for (const QString& f : delLavoro + estranei)
        cartella.scrivi(f, "x");
    QStringList attesi;
    for (const QString& f : delLavoro)
        attesi.append(cartella.file(f));
    EXPECT_EQ(FileDelLavoro(cartella.file("X.MDB")), attesi);

    // A job named without extension: its companions are still X.out and the others.
    cartella.scrivi("Z", "x");
    cartella.scrivi("Z.out", "x");
    // Only files that exist are listed, so the other companion names of Z do not appear.
    EXPECT_EQ(FileDelLavoro(cartella.file("Z")),
              QStringList({cartella.file("Z"), cartella.file("Z.out")}));
    // A companion keeps its suffix and takes the base name and folder of the copy.
    EXPECT_EQ(FileCorrispondente(cartella.file("Z.out"), cartella.file("Z"), "/c/COPIA.MDB"),
              QDir::toNativeSeparators("/c/COPIA.out"));
    // The database maps to the whole path of the copy, so Z, which has no extension, still becomes
    // COPIA.MDB.
    EXPECT_EQ(FileCorrispondente(cartella.file("Z"), cartella.file("Z"), "/c/COPIA.MDB"),
              "/c/COPIA.MDB");
    // A job with no files on disk gives an empty list, not an error.
    EXPECT_TRUE(FileDelLavoro(cartella.file("assente.MDB")).isEmpty());
}

} // namespace
} // namespace gravo
