/*
 * Checks how parameters move between the ini file, the ValoriParametri shown by the dialog and the
 * program state. CaricaParametri reads the file and SalvaParametri writes it, but which of them
 * touches tolerance and mode in the state depends on whether a job is open. Without a job, loading
 * sets them and saving does not; with one, loading leaves them alone and saving sets them.
 */
#include "app/core/valori_parametri.h"
#include "platform/ini/file_ini.h"
#include "support/archivio_prova.h"
#include "support/stampa_qt.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(CaricaParametri, SenzaLavoroIValoriDelFileDiventanoQuelliDelProgramma) {
    prova::ArchivioProva archivio;
    StatoProgramma& stato = archivio.stato;
    ScriviIni("Parametri", "Tolleranza", stato.FileIni(), "0,05");
    ScriviIni("Parametri", "TipoGRAVO", stato.FileIni(), "R");
    const ValoriParametri valori = CaricaParametri(stato);
    // The dialog value keeps the text as written in the file, comma included, while the state
    // holds the number.
    EXPECT_EQ(valori.tolleranza, "0,05");
    EXPECT_FLOAT_EQ(stato.Tolleranza, 0.05f);
    EXPECT_EQ(stato.ModoCalcolo, "R");
#ifndef Q_OS_WIN
    EXPECT_EQ(stato.AttivaCAD, "") << "no Windows path as the default here";
#endif

    archivio.ApriLavoro(0.02f, "R");
    stato.Tolleranza = 0.02f;
    // The file now says "I" while the open job has "R", so a load that ignored the job would be
    // seen.
    ScriviIni("Parametri", "TipoGRAVO", stato.FileIni(), "I");
    CaricaParametri(stato);
    EXPECT_FLOAT_EQ(stato.Tolleranza, 0.02f) << "the open job's values stay";
    EXPECT_EQ(stato.ModoCalcolo, "R");
}

// Values the dialog would refuse, written into the file by hand: the dialog shows and the
// program takes the defaults.
TEST(CaricaParametri, ValoriNonValidiDelFileLascianoIPredefiniti) {
    for (const char* tolleranza : {"0", "-", ".", "-0,5", "abc"}) {
        prova::ArchivioProva archivio;
        StatoProgramma& stato = archivio.stato;
        // Neither the default nor any file value, so reading 0.03 afterwards proves the default
        // was really stored.
        stato.Tolleranza = 0.5f;
        ScriviIni("Parametri", "Tolleranza", stato.FileIni(), tolleranza);
        ScriviIni("Parametri", "TipoGRAVO", stato.FileIni(), "X");
        const ValoriParametri valori = CaricaParametri(stato);
        EXPECT_EQ(valori.tolleranza, "0.03") << tolleranza;
        EXPECT_FLOAT_EQ(stato.Tolleranza, 0.03f) << tolleranza;
        EXPECT_EQ(valori.modo, "I");
        EXPECT_EQ(stato.ModoCalcolo, "I");
    }
}

TEST(SalvaParametri, ValoriDelLavoroApertoSoloConUnLavoro) {
    prova::ArchivioProva archivio;
    StatoProgramma& stato = archivio.stato;
    // Mode comes first, then the tolerance as text. The last value, "x", is not kept: TipoCAD
    // reads "E" after saving.
    const ValoriParametri valori{"R", "0,07", "P.EXE", "C.EXE", "x"};
    SalvaParametri(stato, valori);
    EXPECT_FLOAT_EQ(stato.Tolleranza, 0.03f) << "no job: the new default waits for a new job";
    EXPECT_EQ(stato.ModoCalcolo, "I");
    EXPECT_EQ(stato.TipoCAD, "E");
    EXPECT_EQ(LeggiIni("Parametri", "Tolleranza", stato.FileIni()), "0,07");

    archivio.ApriLavoro();
    SalvaParametri(stato, valori);
    EXPECT_FLOAT_EQ(stato.Tolleranza, 0.07f);
    EXPECT_EQ(stato.ModoCalcolo, "R");

    // An empty tolerance leaves no entry in the file, so reading it gives no value, and the open
    // job keeps its 0.07.
    SalvaParametri(stato, {"I", "", "P.EXE", "C.EXE", "I"});
    EXPECT_FLOAT_EQ(stato.Tolleranza, 0.07f) << "no tolerance of 0 for the open job";
    EXPECT_EQ(LeggiIni("Parametri", "Tolleranza", stato.FileIni()), std::nullopt);
}

} // namespace
} // namespace gravo
