/*
 * Checks the settings the program keeps between runs. Parameters, window geometry and the recent
 * jobs go through an INI file in a test folder, while the number separators come from a QLocale.
 * The parameter tests share Fixture: values are stored with imposta first, then LeggiParametri
 * carries them into the program state, where the checks read them. Stored values that cannot be
 * used must leave the default or an empty optional.
 */
#include "app/core/elenco_recenti.h"
#include "app/core/geometria_finestra.h"
#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "platform/ini/file_ini.h"
#include "support/cartella_prova.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

namespace gravo {
namespace {

struct Fixture {
    prova::CartellaProva cartella;
    StatoProgramma stato;
    // The program folder is set before InizializzaStato, so the state is already tied to the test
    // folder when it is initialised.
    Fixture() {
        stato.CartellaProgramma = cartella.percorso();
        InizializzaStato(stato);
    }
    // Writes to the INI file only; the state changes when LeggiParametri runs afterwards.
    void imposta(const QString& chiave, const QString& valore) {
        ScriviIni(QStringLiteral("Parametri"), chiave, stato.FileIni(), valore);
    }
};

TEST(ParametriProgramma, PrimoAvvioSenzaFileDaIValoriPredefiniti) {
    Fixture f;
    LeggiParametri(f.stato);
    EXPECT_EQ(f.stato.ModoCalcolo, "I");
    EXPECT_FLOAT_EQ(f.stato.Tolleranza, 0.03f);
#ifdef Q_OS_WIN
    EXPECT_EQ(f.stato.AttivaPREGEO, "PREGEO.PIF");
    EXPECT_EQ(f.stato.AttivaCAD, "C:\\ACLTWIN\\ACLT.EXE");
#else
    // The Windows paths would name nothing here: the commands wait for the user's settings.
    EXPECT_EQ(f.stato.AttivaPREGEO, "");
    EXPECT_EQ(f.stato.AttivaCAD, "");
#endif
    EXPECT_EQ(f.stato.TipoCAD, "I");
    // Only entry 0 depends on the archive being there; the other four keep the default path even
    // though nothing was stored.
    EXPECT_EQ(f.stato.PercorsiPregeo[0], "") << "PREGEO's archive is missing";
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(f.stato.PercorsiPregeo[i], "C:\\PREGEO");
    EXPECT_EQ(f.stato.NomeUtente[0], "");
    EXPECT_DOUBLE_EQ(f.stato.PiGreco, 3.141592654);
    EXPECT_EQ(f.stato.UltimaTabella, 9);
    EXPECT_EQ(f.stato.NomiTabelle[4], "Punti_battuti");
    EXPECT_EQ(f.stato.NomiTabelle[28], "Codici Comuni");
    EXPECT_EQ(f.stato.NomiTabelle[12], "");
    EXPECT_EQ(f.stato.ModoGrafica, -1);
}

// A stored value that the settings dialog would refuse (a tolerance that is no number above 0,
// a mode other than "I" and "R") is ignored: the default stays.
TEST(ParametriProgramma, ValoriMemorizzatiControllatiConIlPredefinitoSeNonValidi) {
    // The two settings of a row are judged separately: with "." and "R" the tolerance falls back
    // to 0.03 while the mode is kept. A comma and an inner blank are accepted in the number, an
    // overflowing "1e999" is not, and the mode must match in letter case.
    const struct {
        const char* tolleranza;
        float attesa;
        const char* modo;
        const char* modoAtteso;
    } casi[] = {{"0,05", 0.05f, "R", "R"}, {"0 .05", 0.05f, "I", "I"},
                {"0.02", 0.02f, "", "I"},  {"", 0.03f, "X", "I"},
                {"abc", 0.03f, "r", "I"},  {"0", 0.03f, "RR", "I"},
                {"-", 0.03f, "i", "I"},   {".", 0.03f, "R", "R"},
                {"-0.5", 0.03f, "I", "I"}, {"1e999", 0.03f, "I", "I"}};
    // A new Fixture for each row, so a value stored by one row cannot pass for the default in the
    // next.
    for (const auto& c : casi) {
        Fixture f;
        f.imposta(QStringLiteral("Tolleranza"), QString::fromLatin1(c.tolleranza));
        f.imposta(QStringLiteral("TipoGRAVO"), QString::fromLatin1(c.modo));
        LeggiParametri(f.stato);
        EXPECT_FLOAT_EQ(f.stato.Tolleranza, c.attesa) << c.tolleranza;
        EXPECT_EQ(f.stato.ModoCalcolo, c.modoAtteso) << c.modo;
    }
}

TEST(ParametriProgramma, CartellaPregeoConArchivioRestaEUtenteLetto) {
    Fixture f;
    const QString pregeo = f.cartella.file(QStringLiteral("PREGEO"));
    // This file is what lets entry 0 keep its path; one byte of content is enough. Without it the
    // entry would come back empty, as on a first run.
    f.cartella.scrivi(QStringLiteral("PREGEO/arch/arch2.db"), "x");
    for (int i = 0; i < 5; ++i)
        f.imposta(QStringLiteral("PREGEO%1").arg(i), pregeo);
    f.imposta(QStringLiteral("TipoGRAVO"), QStringLiteral("R"));
    f.imposta(QStringLiteral("Utente"), QStringLiteral("Geom. Rossi"));
    LeggiParametri(f.stato);
    EXPECT_EQ(f.stato.PercorsiPregeo[0], pregeo);
    EXPECT_EQ(f.stato.ModoCalcolo, "R");
    EXPECT_EQ(f.stato.NomeUtente[0], "Geom. Rossi");
}

TEST(ParametriProgramma, SeparatoriDalLocale) {
    StatoProgramma stato;
    // The alternative separator is the other one of comma and point. The second call on the same
    // state must replace both values, not just the decimal one.
    LeggiSeparatori(stato, QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(stato.Separatori.decimale, QChar(','));
    EXPECT_EQ(stato.Separatori.alternativo, QChar('.'));
    LeggiSeparatori(stato, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(stato.Separatori.decimale, QChar('.'));
    EXPECT_EQ(stato.Separatori.alternativo, QChar(','));
}

TEST(GeometriaFinestra, ValoriNonNumericiIgnoratiEPosizioneSoloInStatoNormale) {
    prova::CartellaProva cartella;
    const QString ini = cartella.file(QStringLiteral("GRAVO.INI"));
    // Three ways for a value to be unusable: text that is no number, a state number outside the
    // known ones, and an empty entry. Each gives an empty optional without spoiling the valid
    // Larghezza beside it.
    cartella.scrivi(QStringLiteral("GRAVO.INI"),
                    "[Gravo]\r\nAltezza=abc\r\nLarghezza=9000\r\nStato=7\r\nAlto=\r\n");
    GeometriaFinestra letta = LeggiGeometria(ini, QStringLiteral("Gravo"));
    EXPECT_FALSE(letta.altezza);
    EXPECT_EQ(letta.larghezza, 9000);
    EXPECT_FALSE(letta.stato);
    EXPECT_FALSE(letta.alto);

    // The values are state, height, width, top and left, in that order. Only the state may reach
    // the file here, so the width of 9000 from the file above survives.
    ScriviGeometria(ini, QStringLiteral("Gravo"),
                    {StatoFinestra::Massimizzata, 100, 200, 300, 400});
    letta = LeggiGeometria(ini, QStringLiteral("Gravo"));
    EXPECT_EQ(letta.stato, StatoFinestra::Massimizzata);
    EXPECT_EQ(letta.larghezza, 9000) << "a maximised window keeps the last normal geometry";

    ScriviGeometria(ini, QStringLiteral("Gravo"), {StatoFinestra::Normale, 100, 200, 300, 400});
    letta = LeggiGeometria(ini, QStringLiteral("Gravo"));
    EXPECT_EQ(letta.altezza, 100);
    EXPECT_EQ(letta.larghezza, 200);
    EXPECT_EQ(letta.alto, 300);
    EXPECT_EQ(letta.sinistra, 400);
}

TEST(ElencoRecenti, AggiornaSpostaInCimaIlLavoroGiaElencato) {
    ElencoRecenti elenco;
    // Each path goes in at the top, so the first one added ends up last.
    for (const char* p : {"/a.mdb", "/b.mdb", "/c.mdb", "/d.mdb"})
        elenco.AggiornaRecent(QString::fromLatin1(p));
    auto ordine = [&] {
        QStringList l;
        for (int i = 0; i < ElencoRecenti::Posti; ++i)
            l << elenco.percorso(i);
        return l.join(' ');
    };
    EXPECT_EQ(ordine(), "/d.mdb /c.mdb /b.mdb /a.mdb");
    // The path moves from position 2 to 0 and the two before it slip down by one; "/a.mdb" keeps
    // its place and no duplicate appears.
    elenco.AggiornaRecent(QStringLiteral("/b.mdb"));
    EXPECT_EQ(ordine(), "/b.mdb /d.mdb /c.mdb /a.mdb");
    elenco.AggiornaRecent(QStringLiteral("/e.mdb"));
    EXPECT_EQ(ordine(), "/e.mdb /b.mdb /d.mdb /c.mdb") << "the last entry falls off";
}

TEST(ElencoRecenti, SalvaTuttiEQuattroIPostiLiberiVuoti) {
    prova::CartellaProva cartella;
    const QString ini = cartella.file(QStringLiteral("GRAVO.INI"));
    ElencoRecenti elenco;
    elenco.AggiornaRecent(QStringLiteral("/lavori/uno.mdb"));
    elenco.AggiornaRecent(QStringLiteral("/lavori/due.mdb"));
    // The keys count from 1 and percorso from 0, so File2 is read back as percorso(1). The free
    // places are written as empty entries too.
    elenco.Salva(ini);
    const QByteArray testo = cartella.leggi(QStringLiteral("GRAVO.INI"));
    EXPECT_TRUE(testo.contains("File1=/lavori/due.mdb\r\n"));
    EXPECT_TRUE(testo.contains("File3=\r\n"));
    EXPECT_TRUE(testo.contains("File4=\r\n"));
    // A second list, so that the paths checked below can only come from the file.
    ElencoRecenti riletto;
    riletto.Carica(ini);
    EXPECT_EQ(riletto.percorso(1), "/lavori/uno.mdb");
    EXPECT_EQ(riletto.percorso(2), "");
}

} // namespace
} // namespace gravo
