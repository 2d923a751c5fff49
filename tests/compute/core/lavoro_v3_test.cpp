#include "compute/core/lavoro_v3.h"
#include "platform/errore.h"

#include "support/cartella_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;

// The two tie-ins of a job: four whole lines, then 2 + 5 items each.
const QByteArray Estremi = "\"Roma\", centro\r\n12\r\nT1\r\nPF01\r\n100.5,200.25\r\n"
                           "  300 , 400,\"1,5\",2.5,  10\r\n"
                           "Tivoli\r\n13\r\nT2\r\nPF02\r\n1,2\r\n3,4,5,6,7\r\n";

// The fixed name LAV.grv matters: the error cases below expect it at the start of the message,
// without the folder.
LavoroV3 Leggi(const CartellaProva& cartella, const QByteArray& contenuto) {
    cartella.scrivi(QStringLiteral("LAV.grv"), contenuto);
    return LeggiFileLavoroV3(cartella.file(QStringLiteral("LAV.grv")));
}

TEST(LeggiFuoriCentroRiga, ColonneFisseENumeri) {
    // Widths are 25 + 4 + 25 + 25 + 7 × 15 = 184, so XTrig starts at offset 79, XPF at 94 and the
    // distance at 169.
    QString riga = QStringLiteral("Roma").leftJustified(25) + QStringLiteral("12  ") +
                   QStringLiteral("T1").leftJustified(25) + QStringLiteral("PF").leftJustified(25) +
                   QStringLiteral("   1 234.50    ") + QStringLiteral("-12.5").rightJustified(15) +
                   QString(15 * 4, u' ') + QStringLiteral("abc").leftJustified(15);
    ASSERT_EQ(riga.size(), 184);
    EstremoFuoriCentro e;
    LeggiFuoriCentroRiga(e, riga);
    EXPECT_EQ(e.Comune, QStringLiteral("Roma").leftJustified(25));
    EXPECT_EQ(e.Foglio, QStringLiteral("12  "));
    EXPECT_EQ(e.PF, QStringLiteral("PF").leftJustified(25));
    EXPECT_EQ(e.TestoXTrig, QStringLiteral("   1 234.50    "));
    // The blank inside "1 234.50" is skipped rather than ending the number at 1.
    EXPECT_DOUBLE_EQ(e.XTrig, 1234.5);
    EXPECT_DOUBLE_EQ(e.XPF, -12.5);
    EXPECT_EQ(e.TestoDistanzaPF, QStringLiteral("abc").leftJustified(15));
    // Text that is no number counts as 0 here, whereas the file reader raises ErroreNumeroV3 for
    // "1.5x".
    EXPECT_DOUBLE_EQ(e.DistanzaPF, 0);

    // A short record gives what it has.
    LeggiFuoriCentroRiga(e, QStringLiteral("Roma"));
    // The same object is reused on purpose: Foglio and XTrig must be cleared, not keep "12" and
    // 1234.5 from the first record.
    EXPECT_EQ(e.Comune, QStringLiteral("Roma"));
    EXPECT_EQ(e.Foglio, QString());
    EXPECT_DOUBLE_EQ(e.XTrig, 0);
}

TEST(LeggiFileLavoroV3, FileAssenteDaEstremiVuoti) {
    CartellaProva cartella;
    LavoroV3 l = LeggiFileLavoroV3(cartella.file(QStringLiteral("NESSUNO.grv")));
    EXPECT_EQ(l.NumStazioni, 0);
    EXPECT_EQ(l.NumIsolati, 0);
    for (const EstremoFuoriCentro& e : l.FuoriCentro) {
        // An absent file raises no error, and its texts are blanks at the record's column widths,
        // not empty strings.
        EXPECT_EQ(e.Comune, QString(25, u' '));
        EXPECT_EQ(e.Foglio, QString(4, u' '));
        EXPECT_EQ(e.TestoDistanzaPF, QString(15, u' '));
        EXPECT_DOUBLE_EQ(e.XTrig, 0);
    }
}

TEST(LeggiFileLavoroV3, EstremiRigheInteroEDati) {
    CartellaProva cartella;
    LavoroV3 l = Leggi(cartella, Estremi + "0\r\nS1,1.5\r\n0\r\n");
    const EstremoFuoriCentro& a = l.FuoriCentro[0];
    EXPECT_EQ(a.Comune, QStringLiteral("\"Roma\", centro")); // whole line, quotes kept
    EXPECT_EQ(a.Foglio, QStringLiteral("12"));
    EXPECT_EQ(a.TestoXTrig, QStringLiteral("100.5"));
    EXPECT_EQ(a.TestoYTrig, QStringLiteral("300"));
    // In the item lines quotes protect the comma and are dropped. Split there, the 1 and 5 would
    // push 2.5 into the distance instead of 10.
    EXPECT_EQ(a.TestoHzPF, QStringLiteral("1,5"));
    EXPECT_EQ(a.TestoDistanzaPF, QStringLiteral("10"));
    EXPECT_EQ(l.FuoriCentro[1].Comune, QStringLiteral("Tivoli"));
    EXPECT_EQ(l.FuoriCentro[1].TestoDistanzaPF, QStringLiteral("7"));
    // N = 0: station 1's two items are still read, then the vertex count.
    EXPECT_EQ(l.NumStazioni, 0);
    // The S1 pair is consumed but not kept; left unread, "S1" would stand where the vertex count
    // belongs.
    EXPECT_TRUE(l.Stazioni.empty());
    EXPECT_EQ(l.NumIsolati, 0);
}

TEST(LeggiFileLavoroV3, UnaStazioneSenzaLetture) {
    CartellaProva cartella;
    LavoroV3 l = Leggi(cartella, Estremi + "1\r\nS1,1.5\r\n1\r\nS1,V1,1.4\r\n"
                                           "10,20,100,1.3,210,20.2,99,1.2\r\n");
    ASSERT_EQ(l.Stazioni.size(), 1u);
    EXPECT_EQ(l.Stazioni[0].Vertice, QStringLiteral("S1"));
    EXPECT_EQ(l.Stazioni[0].H_Strum, QStringLiteral("1.5"));
    // A lone station has no neighbour to sight, so its record ends after name and instrument
    // height.
    EXPECT_EQ(l.Stazioni[0].A_Azimut, QString());
    ASSERT_EQ(l.Isolati.size(), 1u);
    const VerticeIsolato& v = l.Isolati[0];
    EXPECT_EQ(v.Lanciato_da, QStringLiteral("S1"));
    EXPECT_EQ(v.Vertice, QStringLiteral("V1"));
    EXPECT_EQ(v.I_Azimut, QStringLiteral("10"));
    EXPECT_EQ(v.I_H_Prisma, QStringLiteral("1.3"));
    EXPECT_EQ(v.A_Azimut, QStringLiteral("210"));
    EXPECT_EQ(v.A_H_Prisma, QStringLiteral("1.2"));
}

TEST(LeggiFileLavoroV3, TreStazioniSuRigheQualsiasi) {
    CartellaProva cartella;
    // The count 2.5 would give 2; 3.4 gives 3. Items spread over lines in any way.
    LavoroV3 l = Leggi(cartella, Estremi + "3.4\r\nA,1.5,1,2\r\n3,4\r\n"
                                           "B,1.6,5,6,7,8,9,10,11,12\r\n"
                                           "C,1.7,13,14\r\n15,16\r\n2.5\r\n"
                                           "A,X,1.4,1,2,3,4,5,6,7,8,B,Y,1.4,1,2,3,4,5,6,7,8\r\n");
    ASSERT_EQ(l.NumStazioni, 3);
    ASSERT_EQ(l.Stazioni.size(), 3u);
    // The first station carries only four A_ readings, the last only four I_ readings, and those
    // between carry I_ then A_: 6 + 10 + 6 = 22 items for three stations.
    EXPECT_EQ(l.Stazioni[0].A_Azimut, QStringLiteral("1"));
    EXPECT_EQ(l.Stazioni[0].A_H_Prisma, QStringLiteral("4"));
    EXPECT_EQ(l.Stazioni[0].I_Azimut, QString());
    EXPECT_EQ(l.Stazioni[1].Vertice, QStringLiteral("B"));
    EXPECT_EQ(l.Stazioni[1].I_Azimut, QStringLiteral("5"));
    EXPECT_EQ(l.Stazioni[1].A_H_Prisma, QStringLiteral("12"));
    EXPECT_EQ(l.Stazioni[2].I_H_Prisma, QStringLiteral("16"));
    EXPECT_EQ(l.Stazioni[2].A_Azimut, QString());
    EXPECT_EQ(l.TestoNumIsolati, QStringLiteral("2.5"));
    // Rounding 2.5 up to 3 would ask for a third vertex of 11 items, and the file holds just two.
    ASSERT_EQ(l.NumIsolati, 2);
    EXPECT_EQ(l.Isolati[1].Vertice, QStringLiteral("Y"));
    EXPECT_EQ(l.Isolati[1].A_H_Prisma, QStringLiteral("8"));
}

TEST(LeggiFileLavoroV3, FileCortoConteggioEccessivoOLetteraNominanoFileERiga) {
    struct Caso {
        QByteArray coda;
        long numero;
        const char* posizione;
    };
    const Caso casi[] = {
        {"3\r\nA,1.5,1,2\r\n3,4\r\nB,1.6\r\n", ErroreFineFileV3, "LAV.grv, riga 17"},
        {"206\r\n", 9, "LAV.grv, riga 13"},
        {"0\r\nA,1\r\n205\r\n", 9, "LAV.grv, riga 15"},
        // A letter in a number: the height, a reading on a later line.
        {"1\r\nA,1.5x\r\n0\r\n", ErroreNumeroV3, "LAV.grv, riga 14: \"1.5x\" non"},
        {"2\r\nA,1.5,1,2,3,4\r\nB,1.6,5,\r\nab.345,7,8\r\n0\r\n", ErroreNumeroV3,
         "LAV.grv, riga 16: \"ab.345\" non"},
    };
    for (const Caso& c : casi) {
        CartellaProva cartella;
        try {
            Leggi(cartella, Estremi + c.coda);
            ADD_FAILURE() << c.posizione;
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), c.numero);
            EXPECT_TRUE(e.descrizione().startsWith(QLatin1String(c.posizione)))
                << e.descrizione().toStdString();
        }
    }
}

} // namespace
} // namespace gravo
