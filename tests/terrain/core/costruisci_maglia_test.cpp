#include "terrain/core/costruisci_maglia.h"

#include "dxf/core/converti_dxf.h"
#include "dxf/core/globali_dxf.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/strumento_ezdxf.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

namespace gravo {
namespace {

using namespace prova;

// A job drawing written by ezdxf: a 4 x 3 grid of points on PT (one repeated 0.004 away),
// points on other layers, a fixed line on each of CONTORNO, ISOLE and LINEE_FISSE (one drawn
// twice in opposite directions), lines on layers 0 and TRI that are not read.
const char* const ScriptDisegno = R"(
import sys, ezdxf
d = ezdxf.new(sys.argv[2])
for nome in ("PT", "QT", "CONTORNO", "ISOLE", "LINEE_FISSE", "TRI"):
    d.layers.add(nome)
m = d.modelspace()
for i in range(4):
    for j in range(3):
        m.add_point((1000 + 10 * i, 2000 + 10 * j, 50 + i), dxfattribs={"layer": "PT"})
m.add_point((1000.004, 2000, 99), dxfattribs={"layer": "PT"})
m.add_point((1005, 2005, 1), dxfattribs={"layer": "QT"})
m.add_line((1000, 2000), (1030, 2000), dxfattribs={"layer": "CONTORNO"})
m.add_line((1000, 2000), (1000, 2020), dxfattribs={"layer": "ISOLE"})
m.add_line((1030, 2020), (1030, 2000), dxfattribs={"layer": "LINEE_FISSE"})
m.add_line((1030, 2000), (1030, 2020), dxfattribs={"layer": "LINEE_FISSE"})
m.add_line((1000, 2000), (1030, 2020), dxfattribs={"layer": "0"})
m.add_line((1000, 2020), (1030, 2000), dxfattribs={"layer": "TRI"})
d.saveas(sys.argv[1])
)";

// Reads linee.dxf back: whether it declares layer TRI, an audit with nothing to mend, then the
// count of LINEs on TRI by colour ("" when none is set) and the extents.
const char* const ScriptConteggio = R"(
import sys, ezdxf
from collections import Counter
d = ezdxf.readfile(sys.argv[1])
print("TRI" in d.layers)
a = d.audit()
assert not a.has_errors, a.errors
assert not a.has_fixes, [f.message for f in a.fixes]
c = Counter()
for e in d.modelspace():
    assert e.dxftype() == "LINE" and e.dxf.layer == "TRI"
    c[str(e.dxf.color) if e.dxf.hasattr("color") else ""] += 1
print(" ".join("%s=%d" % (k or "-", v) for k, v in sorted(c.items())))
print(d.header["$EXTMIN"][0], d.header["$EXTMIN"][1], d.header["$EXTMAX"][0], d.header["$EXTMAX"][1])
)";

QString ConteggioAtteso(const std::vector<LatoMaglia>& lati) {
    std::map<QString, int> colori;
    for (const LatoMaglia& lato : lati)
        ++colori[ColoreLato(lato.stato)];
    QStringList parti;
    for (const auto& [colore, numero] : colori)
        parti << (colore.isEmpty() ? QStringLiteral("-") : colore) + QLatin1Char('=') +
                     QString::number(numero);
    return parti.join(QLatin1Char(' '));
}

// linee.dxf read by our own reader, as the terrain commands read layer TRI: one "x,y,z x,y,z"
// per LINE, in order, a line of text each.
QString LineeRilette(const CartellaProva& cartella) {
    std::int32_t conteggio = 0;
    ConvertiDXF(cartella.file("linee.dxf"), cartella.file("elenco.tmp"), QStringLiteral(";LINE;"),
                QStringLiteral(";TRI;"), conteggio);
    QStringList linee;
    for (const RigaTesto& riga : LeggiFileTesto(cartella.file("elenco.tmp"))) {
        const QStringList campi = riga.testo.split(QLatin1Char('\t'));
        linee << campi.mid(3).join(QLatin1Char(' '));
    }
    EXPECT_EQ(conteggio, linee.size());
    return linee.join(QLatin1Char('\n'));
}

QString LineeAttese(const std::vector<LatoMaglia>& lati) {
    auto testo = [](const PosizioneMaglia& p) {
        return QStringLiteral("%1,%2,%3")
            .arg(p.X, 0, 'f', 6)
            .arg(p.Y, 0, 'f', 6)
            .arg(p.Z, 0, 'f', 6);
    };
    QStringList linee;
    for (const LatoMaglia& lato : lati)
        linee << testo(lato.estremo[0]) + QLatin1Char(' ') + testo(lato.estremo[1]);
    return linee.join(QLatin1Char('\n'));
}

// The same drawing built directly, to compare the edges the run wrote.
MagliaTriangoli MagliaDiRiferimento() {
    MagliaTriangoli maglia{ParametriMaglia{}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            maglia.AggiungiPunto({1000.0 + 10 * i, 2000.0 + 10 * j, 50.0 + i});
    maglia.AggiungiLineaFissa({1000, 2000, 0}, {1030, 2000, 0});
    maglia.AggiungiLineaFissa({1000, 2000, 0}, {1000, 2020, 0});
    maglia.AggiungiLineaFissa({1030, 2020, 0}, {1030, 2000, 0});
    maglia.Costruisci();
    return maglia;
}

class Registro : public AvanzamentoMaglia {
public:
    explicit Registro(int fermaA = TappeMaglia) : fermaA_(fermaA) {}
    bool Segnala(int tappa, double, const QString& testo) override {
        if (testi.isEmpty() || testi.back() != testo)
            testi << testo;
        return tappa < fermaA_;
    }
    QStringList testi;

private:
    int fermaA_;
};

TEST(CostruisciMaglia, DisegnoR12eR2000FinoALineeDxf) {
    const MagliaTriangoli riferimento = MagliaDiRiferimento();
    for (const char* versione : {"R12", "R2000"}) {
        SCOPED_TRACE(versione);
        CartellaProva cartella;
        const QString disegno = cartella.file("lavoro.dxf");
        ASSERT_TRUE(EseguiEzdxf(ScriptDisegno, {disegno, versione}));
        GlobaliDxf globali;
        globali.DxfScalaTipiLinea = 1.0f;
        Registro registro;
        const EsitoMaglia esito = CostruisciMaglia(disegno, cartella.percorso(),
                                                   cartella.percorso(), {}, globali, &registro);
        EXPECT_FALSE(esito.nessunPunto);
        EXPECT_EQ(esito.punti, 12u);
        ASSERT_EQ(esito.lati, riferimento.Lati().size());
        EXPECT_EQ(registro.testi.mid(0, 4),
                  QStringList({"Acquisizione punti", "Acquisizione linee fisse",
                               "Ricerca collegamento punti", "0-1-Composizione triangoli"}));
        EXPECT_EQ(registro.testi.back(), QStringLiteral("Scrittura risultati"));

        QString uscita;
        ASSERT_TRUE(EseguiEzdxf(ScriptConteggio, {cartella.file("linee.dxf")}, &uscita));
        const QStringList righe = uscita.trimmed().split(QLatin1Char('\n'));
        EXPECT_EQ(righe.value(0), QStringLiteral("True"));
        EXPECT_EQ(righe.value(1), ConteggioAtteso(riferimento.Lati()));
        EXPECT_EQ(righe.value(2), QStringLiteral("1000.0 2000.0 1030.0 2020.0"));
        EXPECT_TRUE(righe.value(1).contains(QStringLiteral("5=3")));
        // The counts of the result are those of the colours in the file ezdxf read.
        const auto colore = [&righe](const char* chiave) {
            for (const QString& parte : righe.value(1).split(QLatin1Char(' ')))
                if (parte.startsWith(QLatin1String(chiave) + QLatin1Char('=')))
                    return static_cast<std::size_t>(parte.mid(parte.indexOf('=') + 1).toInt());
            return std::size_t{0};
        };
        EXPECT_EQ(esito.completi, colore("-"));
        EXPECT_EQ(esito.incompleti, colore("3"));
        EXPECT_EQ(esito.dubbi, colore("1"));
        EXPECT_EQ(esito.fissi, colore("5"));

        EXPECT_EQ(LineeRilette(cartella), LineeAttese(riferimento.Lati()));
    }
}

// No POINT on layer PT (the points drawn as blocks, which are counted): nothing is written.
TEST(CostruisciMaglia, SenzaPuntiNienteScritto) {
    CartellaProva cartella;
    const QString disegno = cartella.file("lavoro.dxf");
    ASSERT_TRUE(EseguiEzdxf(R"(
import sys, ezdxf
d = ezdxf.new("R12")
d.layers.add("PT")
d.layers.add("QT")
d.modelspace().add_point((1, 2, 3), dxfattribs={"layer": "QT"})
b = d.blocks.new("PUNTO")
b.add_point((0, 0, 0), dxfattribs={"layer": "PT"})
d.modelspace().add_blockref("PUNTO", (10, 20), dxfattribs={"layer": "PT"})
d.modelspace().add_blockref("PUNTO", (30, 20), dxfattribs={"layer": "PT"})
d.saveas(sys.argv[1])
)",
                            {disegno}));
    cartella.scrivi("linee.dxf", "vecchio");
    GlobaliDxf globali;
    const EsitoMaglia esito =
        CostruisciMaglia(disegno, cartella.percorso(), cartella.percorso(), {}, globali);
    EXPECT_TRUE(esito.nessunPunto);
    EXPECT_EQ(esito.blocchiNonLetti, 2) << "points drawn as blocks are counted for the message";
    EXPECT_EQ(cartella.leggi("linee.dxf"), QByteArray("vecchio"));
    EXPECT_THROW(CostruisciMaglia(cartella.file("manca.dxf"), cartella.percorso(),
                                  cartella.percorso(), {}, globali),
                 Errore);
    EXPECT_EQ(cartella.leggi("linee.dxf"), QByteArray("vecchio"));
}

// A run keeps the user's file as linee.dxf.bak, and a later run keeps it there, its own backup
// going to linee.dxf.bak2; a run stopped at any stage, the writing included, leaves the files
// as they were.
TEST(CostruisciMaglia, RiservaEInterruzione) {
    CartellaProva cartella;
    const QString disegno = cartella.file("lavoro.dxf");
    ASSERT_TRUE(EseguiEzdxf(ScriptDisegno, {disegno, "R2000"}));
    cartella.scrivi("linee.dxf", "primo");
    GlobaliDxf globali;
    CostruisciMaglia(disegno, cartella.percorso(), cartella.percorso(), {}, globali);
    EXPECT_EQ(cartella.leggi("linee.dxf.bak"), QByteArray("primo"));
    const QByteArray completo = cartella.leggi("linee.dxf");
    EXPECT_TRUE(completo.endsWith("EOF\r\n"));
    for (int tappa = 0; tappa < TappeMaglia; ++tappa) {
        SCOPED_TRACE(tappa);
        Registro ferma(tappa);
        EXPECT_THROW(CostruisciMaglia(disegno, cartella.percorso(), cartella.percorso(), {},
                                      globali, &ferma),
                     MagliaAnnullata);
        EXPECT_EQ(cartella.leggi("linee.dxf"), completo);
        EXPECT_EQ(cartella.leggi("linee.dxf.bak"), QByteArray("primo"));
    }
    CostruisciMaglia(disegno, cartella.percorso(), cartella.percorso(), {}, globali);
    EXPECT_EQ(cartella.leggi("linee.dxf.bak"), QByteArray("primo"));
    EXPECT_EQ(cartella.leggi("linee.dxf.bak2"), completo);
}

TEST(ScriviLineeDXF, UnPuntoSoloEstensioneDalPuntoNessunaLinea) {
    CartellaProva cartella;
    GlobaliDxf globali;
    PuntoMaglia punto;
    punto.posizione = {5000000.5, 1500000.25, 7};
    ScriviLineeDXF({}, {punto}, cartella.file("linee.dxf"), globali);
    EXPECT_EQ(globali.DxfXMin, 5000000.5);
    EXPECT_EQ(globali.DxfYMax, 1500000.25);
    const QByteArray testo = cartella.leggi("linee.dxf");
    EXPECT_TRUE(testo.contains("ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
    EXPECT_TRUE(testo.contains("  0\r\nLAYER\r\n  2\r\nTRI\r\n 70\r\n     0\r\n 62\r\n     7\r\n"));
}

// A drawing of thousands of crossing fixed lines names the first 20 pairs, then how many more.
TEST(DescriviIncrociFissi, VentiCoppieEIlResto) {
    std::vector<IncrocioFisso> incroci(25);
    for (std::size_t k = 0; k < incroci.size(); ++k)
        incroci[k].primo.estremo[0].X = static_cast<double>(k);
    const QStringList righe = DescriviIncrociFissi(incroci).split(u'\n');
    ASSERT_EQ(righe.size(), 2 + 20);
    EXPECT_TRUE(righe[1].startsWith("(0.000, 0.000 - ")) << righe[1].toStdString();
    EXPECT_TRUE(righe[20].startsWith("(19.000, 0.000 - ")) << righe[20].toStdString();
    EXPECT_EQ(righe[21], "... e altre 5 coppie");
}

} // namespace
} // namespace gravo
