#include "dxf/core/punti_listato.h"

#include "compute/core/righe_listato.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::fixture;

QStringList Righe(const QString& percorso) {
    QStringList righe;
    for (const RigaTesto& riga : LeggiFileTesto(percorso))
        righe.append(riga.testo);
    return righe;
}

std::vector<PuntoListato> Leggi(const QString& nome, EtichettaPunto scelta) {
    return LeggiPuntiListato(Righe(fixture(nome)), scelta, nome);
}

// A traverse between tie-ins: the two tie-in points first with the height "0.00", then the
// stations and the isolated vertices of their lists, then the radiated points of every station
// block (the block headings themselves are no points here); a remark row ("*" description)
// is left out. Labels by name and description.
TEST(PuntiListatoTest, PoligonaleOrientata) {
    const std::vector<PuntoListato> attesi = {
        {"PF01/0010/A123", "1000.0000", "2000.0000", "0.00"},
        {"PF02/0010/A123", "1301.2000", "2448.1000", "0.00"},
        {"S1", "1003.121", "2004.151", "99.997"},
        {"S2", "1120.400", "2150.799", "102.300"},
        {"s3", "1205.600", "2310.198", "104.100"},
        {"S4", "1298.751", "2452.329", "103.198"},
        {"V1", "1179.998", "2049.999", "101.001"},
        {"V2", "1249.997", "1999.997", "99.500"},
        {"1-SPIGOLO FABBR", "1030.553", "2040.125", "100.794"},
        {"2-PF03/0010/A12", "960.301", "2071.398", "99.198"},
        {"4-Citt  - confi", "1150.251", "2190.499", "103.000"},
        {"5-PALO ENEL", "1230.002", "2279.996", "104.903"},
        {"6-pf04 punto fi", "1195.496", "2101.245", "101.302"},
        {"7-P F non fiduc", "1169.997", "2009.996", "100.499"},
        {"8-MURO", "1260.995", "1975.500", "99.000"},
    };
    const std::vector<PuntoListato> letti =
        Leggi("compute/poligonale.out", EtichettaPunto::CodiceEDescrizione);
    ASSERT_EQ(letti.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); ++i)
        EXPECT_EQ(letti[i], attesi[i]) << i << " " << letti[i].etichetta.toStdString();
}

// An unoriented traverse: each station block gives the station, named by the text after
// "VERTICE - ", with the coordinates and the height of its block; labels by description.
TEST(PuntiListatoTest, PoligonaleNonOrientata) {
    const std::vector<PuntoListato> attesi = {
        {"S1", "5000.000", "2000.000", "50.000"},
        {"SPIGOLO", "5030.500", "2040.100", "50.800"},
        {"S2", "5120.400", "2146.800", "52.300"},
        {"S3", "5205.600", "2310.200", "54.100"},
        {"PF05/0020/B99", "5230.000", "2280.000", "54.900"},
        {"S4", "5298.750", "2452.330", "53.200"},
        {"V1", "5180.000", "2050.000", "51.000"},
        {"MURO", "5195.500", "2101.250", "51.300"},
        {"V2", "5250.000", "2000.000", "49.500"},
    };
    const std::vector<PuntoListato> letti =
        Leggi("compute/poligonale_non_orientata.out", EtichettaPunto::Descrizione);
    ASSERT_EQ(letti.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); ++i)
        EXPECT_EQ(letti[i], attesi[i]) << i;
}

// National-grid points: a line as the listing writes it now (a blank before X and before Y)
// and one of a listing written before (X and Y run together at their old columns) both give
// the point's own values.
TEST(PuntiListatoTest, CoordinateNazionaliNeiDueTracciati) {
    const QStringList righe = {
        QStringLiteral("POLIGONALE NON ORIENTATA"),
        QString(83, u'-'),
        righe_listato::PuntoBattuto("901", "CONFINE", 60.6, 84.9125, 4912543.7311, 1500368.114,
                                    -12.5),
        QStringLiteral(" 902             -MURO             60.60    84.9125"
                       "4912543.7311500368.114  -12.500"),
    };
    ASSERT_EQ(righe[2].size(), 84);
    ASSERT_EQ(righe[3].size(), 82);
    const std::vector<PuntoListato> attesi = {
        {"901", "4912543.731", "1500368.114", "-12.500"},
        {"902", "4912543.731", "1500368.114", "-12.500"},
    };
    EXPECT_EQ(LeggiPuntiListato(righe, EtichettaPunto::Codice, "l"), attesi);
}

// A station whose name holds a blank keeps its whole name, up to the heading's marker.
TEST(PuntiListatoTest, StazioneConUnoSpazio) {
    QStringList righe = Righe(fixture("compute/poligonale_non_orientata.out"));
    const QString intestazione = QStringLiteral("VERTICE - S1 -   PUNTI BATTUTI");
    ASSERT_TRUE(righe.contains(intestazione));
    righe.replace(righe.indexOf(intestazione), QStringLiteral("VERTICE - S 1 -   PUNTI BATTUTI"));
    const std::vector<PuntoListato> letti = LeggiPuntiListato(righe, EtichettaPunto::Codice, "l");
    ASSERT_FALSE(letti.empty());
    EXPECT_EQ(letti[0].etichetta, QStringLiteral("S 1"));
}

// The label choices on a row without description, a line beginning with "V" that ends a run
// even with "-" at character 18, and listings that end inside a block.
TEST(PuntiListatoTest, EtichetteFineDelleSerieEListatiTroncati) {
    const QString riga = QStringLiteral(
        " 12              -                 10.00    10.0000   1000.000   2000.000  100.000");
    QString rigaV = riga;
    rigaV[0] = u'V';
    const QStringList listato = {QStringLiteral("POLIGONALE NON ORIENTATA"), QStringLiteral("---"),
                                 riga, rigaV, riga};
    for (const auto scelta : {EtichettaPunto::Codice, EtichettaPunto::Descrizione,
                              EtichettaPunto::CodiceEDescrizione}) {
        const std::vector<PuntoListato> letti = LeggiPuntiListato(listato, scelta, "l.out");
        ASSERT_EQ(letti.size(), 1u);
        EXPECT_EQ(letti[0].etichetta, QStringLiteral("12"));
    }
    const QStringList troncati[] = {
        {},
        {QStringLiteral("POLIGONALE COMPENSATA"), QString(), QStringLiteral(" P.F. apert.")},
        {QStringLiteral("POLIGONALE NON ORIENTATA"), QStringLiteral("VERTICE - S1 -"), QString(),
         QString()},
    };
    for (const QStringList& righe : troncati) {
        try {
            LeggiPuntiListato(righe, EtichettaPunto::Codice, "l.out");
            ADD_FAILURE() << righe.join('|').toStdString();
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 62);
            EXPECT_TRUE(e.descrizione().contains(QStringLiteral("l.out")));
        }
    }
    // A first line that only begins with the marker is the oriented layout.
    const QStringList quasi = {QStringLiteral("POLIGONALE NON ORIENTATA "),
                               QStringLiteral("VERTICE - S1 -")};
    EXPECT_THROW(LeggiPuntiListato(quasi, EtichettaPunto::Codice, "l.out"), Errore);
}

} // namespace
} // namespace gravo
