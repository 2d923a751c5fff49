#include "dxf/core/converti_dxf.h"

#include "dxf/core/disegno_prova.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/lettore_coppie_dxf.h"
#include "dxf/core/scrittori_dxf.h"
#include "platform/errore.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/strumento_ezdxf.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// Pairs written one entity (or table entry) a line, code and value alternating and separated
// by "|"; group codes with the blanks that writers put before them.
using Coppie = QList<QByteArray>;

Coppie Dividi(std::initializer_list<const char*> righe) {
    Coppie coppie;
    for (const char* riga : righe)
        coppie += QByteArray(riga).split('|');
    return coppie;
}

// A drawing from its pairs, each line ended by `fine`.
QByteArray Disegno(const Coppie& coppie, const QByteArray& fine = "\r\n") {
    return coppie.join(fine) + fine;
}

const Coppie TabellaLayer = Dividi({
    "  0|SECTION|  2|TABLES|  0|TABLE|  2|LAYER| 70|4",
    "  0|LAYER|  2|SEZ| 70|0| 62|3",
    "  0|LAYER|  2|sez| 70|0| 62|5",
    "  0|LAYER|  2|GEL| 70|1| 62|2",
    "  0|LAYER|  2|OFF| 70|64| 62|-4",
    "  0|ENDTAB|  0|ENDSEC",
});

// The entities of the cases below: every kind, a point without z or colour, a TEXT whose
// text has blanks at both ends and no rotation, a POLYLINE whose VERTEX entities carry a colour
// and a layer of their own, an LWPOLYLINE, entities on the frozen, the off and a lower-case
// layer, an entity without layer, an INSERT and an entity of a kind without reader.
const Coppie Entita = Dividi({
    "  0|SECTION|  2|ENTITIES",
    "  0|POINT|  8|SEZ| 10|1.5| 20|2",
    "  0|LINE|  8|GEL| 62|1| 10|0| 20|0| 30|0| 11|1| 21|2| 31|3",
    "  0|CIRCLE|  8|OFF| 10|5| 20|6| 30|0| 40|2.5",
    "  0|TEXT|  8|SEZ| 10|7| 20|8| 40|2|  1|  Punto 12  ",
    "  0|POLYLINE|  8|SEZ| 62|1| 66|1| 10|0| 20|0| 30|0",
    "  0|VERTEX|  8|ALTRO| 62|5| 10|1| 20|2| 30|3",
    "  0|VERTEX|  8|ALTRO| 10|4| 20|5| 30|6",
    "  0|SEQEND|  8|SEZ",
    "  0|LWPOLYLINE|  8|SEZ| 62|3| 90|2| 70|1| 10|1| 20|2| 10|3| 20|4",
    "  0|POINT|  8|sez| 10|9| 20|9| 30|9",
    "0|POINT|10|0|20|0|30|0",
    "  0|INSERT|  8|SEZ|  2|BLOCCO| 10|0| 20|0",
    "  0|3DFACE|  8|SEZ| 10|0| 20|0",
    "  0|ENDSEC|  0|EOF",
});

const QByteArray RigaPunto = "punto\tSEZ\t\t1.5,2,";
const QByteArray RigaLinea = "linea\tGEL\t1\t0,0,0\t1,2,3";
const QByteArray RigaCerchio = "cerchio\tOFF\t\t5,6,0\t2.5";
const QByteArray RigaTesto = "testo\tSEZ\t\t7,8,\t2\t\tPunto 12";
const QByteArray RigaPolilinea = "polilinea\tSEZ\t5\t1,2,3\t4,5,6";
const QByteArray RigaLW = "polilinea\tSEZ\t3\t1,2,\t3,4,";
const QByteArray RigaMinuscolo = "punto\tsez\t\t9,9,9";
const QByteArray RigaSenzaLayer = "punto\t\t\t0,0,0";
const QByteArray RigaBlocchi = "blocchi_non_espansi\t1";

QList<QByteArray> RigheElenco(const CartellaProva& cartella, const QString& nome) {
    QByteArray byte = cartella.leggi(nome);
    EXPECT_TRUE(byte.isEmpty() || byte.endsWith("\r\n"));
    QList<QByteArray> righe = byte.split('\n');
    righe.removeLast();
    for (QByteArray& riga : righe)
        riga.chop(1);
    return righe;
}

struct Caso {
    const char* nome;
    bool conTabella;
    const char* tipi;
    const char* layer;
    QList<QByteArray> attese; // the entity lines; the INSERT line follows them
};

// Kinds and layers filtered as the callers ask: the list keeps the drawing's order, the
// INSERT is counted whatever the filters, the count holds the entity lines only.
TEST(ConvertiDxfTest, FiltriDiTipoEDiLayer) {
    const Caso casi[] = {
        {"nessun filtro: layer gelati e spenti compresi",
         true,
         "",
         "",
         {RigaPunto, RigaLinea, RigaCerchio, RigaTesto, RigaPolilinea, RigaLW, RigaMinuscolo,
          RigaSenzaLayer}},
        {"solo LINE: la POLYLINE, i suoi VERTEX e SEQEND passati", true, ";LINE;", "", {RigaLinea}},
        {"POLYLINE non accoglie LWPOLYLINE", true, ";POLYLINE;", "", {RigaPolilinea}},
        {"layer esatto, maiuscole comprese",
         true,
         "",
         ";SEZ;",
         {RigaPunto, RigaTesto, RigaPolilinea, RigaLW, RigaSenzaLayer}},
        {"gelato e spento esclusi anche se nella lista",
         true,
         "",
         ";GEL;OFF;sez;",
         {RigaMinuscolo, RigaSenzaLayer}},
        {"senza tabella dei layer nessuna entita con layer", false, "", ";SEZ;", {RigaSenzaLayer}},
        {"tipo e layer insieme", true, ";POLYLINE;LWPOLYLINE;", ";SEZ;", {RigaPolilinea, RigaLW}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        CartellaProva cartella;
        cartella.scrivi("d.dxf", Disegno((caso.conTabella ? TabellaLayer : Coppie{}) + Entita));
        std::int32_t contatore = 0;
        const EsitoConversione esito =
            ConvertiDXF(cartella.file("d.dxf"), cartella.file("e.tmp"), U(caso.tipi),
                        QString::fromUtf8(caso.layer), contatore);
        EXPECT_EQ(RigheElenco(cartella, "e.tmp"), caso.attese + QList<QByteArray>{RigaBlocchi});
        EXPECT_EQ(contatore, caso.attese.size());
        EXPECT_EQ(esito.insertNonEspansi, 1);
        EXPECT_EQ(esito.layer.size(), caso.conTabella ? 4u : 0u);
    }
}

// CR LF, LF alone and a lone CR read alike; the layer table is handed back whole.
TEST(ConvertiDxfTest, OgniFineRigaELaTabellaDeiLayer) {
    for (const QByteArray fine : {"\r\n", "\n", "\r"}) {
        CartellaProva cartella;
        cartella.scrivi("d.dxf", Disegno(TabellaLayer + Entita, fine));
        std::int32_t contatore = 5; // the count is added to, never reset
        const EsitoConversione esito = ConvertiDXF(cartella.file("d.dxf"), cartella.file("e.tmp"),
                                                   QString(), QStringLiteral(";SEZ;"), contatore);
        EXPECT_EQ(contatore, 10);
        EXPECT_EQ(RigheElenco(cartella, "e.tmp").first(), RigaPunto);
        ASSERT_EQ(esito.layer.size(), 4u);
        EXPECT_EQ(esito.layer[3].nome, QStringLiteral("OFF"));
        EXPECT_EQ(esito.layer[3].flag, QStringLiteral("64"));
        EXPECT_EQ(esito.layer[3].colore, QStringLiteral("-4"));
    }
}

// A drawing larger than the reader's buffer (1 MB): a comment whose CR LF is cut by the
// first refill, 60 000 points whose line ends change from line to line (CR LF, LF, a lone CR),
// and in the middle a text as long as a line may be (RigaMassimaDxf), which the refills must
// keep whole across the buffer's end. Every point comes out whole and in order, the text whole.
TEST(ConvertiDxfTest, DisegnoPiuGrandeDelBuffer) {
    const QByteArray fini[] = {"\r\n", "\n", "\r"};
    QByteArray disegno;
    int riga = 0;
    const auto coppia = [&](const QByteArray& codice, const QByteArray& valore) {
        disegno += codice + fini[riga % 3];
        disegno += valore + fini[(riga + 1) % 3];
        riga += 2;
    };
    // A comment whose CR LF straddles the first refill: the CR the buffer's last byte.
    disegno = "999\r\n" + QByteArray((1 << 20) - 6, 'c') + "\r\n";
    coppia("0", "SECTION");
    coppia("2", "ENTITIES");
    const int punti = 60000;
    const QByteArray lungo(RigaMassimaDxf, 'x');
    QList<QByteArray> attese;
    for (int i = 0; i < punti; ++i) {
        if (i == punti / 2) {
            coppia("0", "TEXT");
            coppia("40", "1");
            coppia("1", lungo);
            attese += "testo\t\t\t,,\t1\t\t" + lungo;
        }
        const QByteArray x = QByteArray::number(i);
        const QByteArray y = QByteArray::number(2 * i) + ".5";
        coppia("0", "POINT");
        coppia(" 10", x);
        coppia(" 20", y);
        attese += "punto\t\t\t" + x + "," + y + ",";
    }
    coppia("0", "ENDSEC");
    coppia("0", "EOF");
    CartellaProva cartella;
    cartella.scrivi("grande.dxf", disegno);
    ASSERT_GT(disegno.size(), 3 << 20);
    std::int32_t contatore = 0;
    ConvertiDXF(cartella.file("grande.dxf"), cartella.file("e.tmp"), QString(), QString(),
                contatore);
    EXPECT_EQ(contatore, punti + 1);
    const QList<QByteArray> righe = RigheElenco(cartella, "e.tmp");
    ASSERT_EQ(righe.size(), attese.size());
    for (qsizetype i = 0; i < righe.size(); ++i)
        ASSERT_EQ(righe[i], attese[i]) << "riga " << i;
}

// A line one byte longer than a line may be is refused naming the file and the line, with any
// line end and without one; the reading takes no more than a buffer.
TEST(ConvertiDxfTest, RigaPiuLungaDelMassimoRifiutata) {
    for (const QByteArray fine : {"\r\n", "\n", "\r", ""}) {
        SCOPED_TRACE(fine.toStdString());
        CartellaProva cartella;
        cartella.scrivi("d.dxf", "999\r\ncommento\r\n999\r\n" +
                                     QByteArray(RigaMassimaDxf + 1, 'c') + fine + "0\r\nEOF\r\n");
        cartella.scrivi("e.tmp", "vecchio\r\n");
        std::int32_t contatore = 0;
        try {
            ConvertiDXF(cartella.file("d.dxf"), cartella.file("e.tmp"), {}, {}, contatore);
            ADD_FAILURE() << "nessun errore";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 62);
            EXPECT_EQ(e.descrizione(),
                      U("File DXF %1, riga 4: la riga \u00E8 pi\u00F9 lunga di 1.048.576 byte: "
                        "nessun disegno DXF ha righe cos\u00EC lunghe")
                          .arg(QDir::toNativeSeparators(cartella.file("d.dxf"))));
        }
        EXPECT_EQ(cartella.leggi("e.tmp"), QByteArray("vecchio\r\n"));
    }
}

// A drawing cut short is refused naming its file and line, and the list it would have
// replaced stays as it was; a drawing that cannot be opened leaves the list untouched.
TEST(ConvertiDxfTest, DisegnoTroncatoNonNumericoOMancante) {
    struct Troncato {
        QList<QByteArray> coppie;
        int riga;
    };
    const QList<QByteArray> senzaEof = Entita.mid(0, Entita.size() - 2);
    const auto soloEntita = [](const char* entita) {
        return Dividi({"  0|SECTION|  2|ENTITIES", entita, "  0|ENDSEC|  0|EOF"});
    };
    const Troncato casi[] = {
        {senzaEof + QList<QByteArray>{"  0"}, static_cast<int>(senzaEof.size()) + 1},
        {senzaEof, static_cast<int>(senzaEof.size())},
        // A number that is none, or a comma that would split the list's x,y,z group.
        {soloEntita("  0|POINT|  8|SEZ| 10|1.5| 20|2O.5"), 12},
        {soloEntita("  0|LINE|  8|SEZ| 10|0| 20|0| 11|1,5| 21|2"), 14},
        {soloEntita("  0|LWPOLYLINE|  8|SEZ| 62|rosso| 10|1| 20|2"), 10},
        // A group code that is no whole number; a coordinate beyond a double.
        {soloEntita("  0|POINT|  8x|SEZ| 10|1| 20|2"), 7},
        {soloEntita("  0|POINT|  8|SEZ| 10|1e400| 20|2"), 10},
        {soloEntita("  0|LINE|  8|SEZ| 10|0| 20|-1D+309| 11|1| 21|2"), 12},
    };
    for (const Troncato& caso : casi) {
        CartellaProva cartella;
        cartella.scrivi("d.dxf", Disegno(caso.coppie));
        cartella.scrivi("e.tmp", "vecchio\r\n");
        std::int32_t contatore = 0;
        try {
            ConvertiDXF(cartella.file("d.dxf"), cartella.file("e.tmp"), {}, {}, contatore);
            ADD_FAILURE() << "nessun errore";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 62);
            EXPECT_TRUE(e.descrizione().contains(QDir::toNativeSeparators(cartella.file("d.dxf"))));
            EXPECT_TRUE(e.descrizione().contains(QStringLiteral("riga %1").arg(caso.riga)))
                << e.descrizione().toStdString();
        }
        EXPECT_EQ(cartella.leggi("e.tmp"), QByteArray("vecchio\r\n"));
        EXPECT_EQ(contatore, 0);
    }
    CartellaProva cartella;
    std::int32_t contatore = 0;
    try {
        ConvertiDXF(cartella.file("manca.dxf"), cartella.file("e.tmp"), {}, {}, contatore);
        ADD_FAILURE() << "nessun errore";
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), 53);
    }
    EXPECT_FALSE(QFileInfo::exists(cartella.file("e.tmp")));
}

// A coordinate no survey can hold (beyond CoordinataMassimaRilievo, a thousand million metres)
// stops the reading at its line, naming the file, in every kind of entity and in a polyline's
// vertices; a height or an angle is no coordinate, and the range's own end and national-grid
// values are read.
TEST(ConvertiDxfTest, CoordinateOltreOgniRilievo) {
    const auto soloEntita = [](const char* entita) {
        return Disegno(Dividi({"  0|SECTION|  2|ENTITIES", entita, "  0|ENDSEC|  0|EOF"}));
    };
    const struct {
        const char* entita;
        int riga; // 0: read
    } casi[] = {
        {"  0|TEXT|  8|LN| 10|1e20| 20|2| 40|1|  1|901", 10},
        {"  0|TEXT|  8|LN| 10|1| 20|-1e300| 40|1|  1|901", 12},
        {"  0|LINE|  8|LN| 10|0| 20|0| 30|0| 11|1000000000.001| 21|2", 16},
        {"  0|POINT|  8|LN| 10|1| 20|2| 30|5e9", 14},
        {"  0|LWPOLYLINE|  8|LN| 10|1| 20|2| 10|3| 20|2D10", 16},
        {"  0|CIRCLE|  8|LN| 10|1500000.125| 20|5000000.5| 40|2e9", 0},
        {"  0|TEXT|  8|LN| 10|-1e9| 20|1E+9| 40|1| 50|1e12|  1|901", 0},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.entita);
        CartellaProva cartella;
        cartella.scrivi("d.dxf", soloEntita(caso.entita));
        std::int32_t contatore = 0;
        try {
            ConvertiDXF(cartella.file("d.dxf"), cartella.file("e.tmp"), {}, {}, contatore);
            EXPECT_EQ(caso.riga, 0) << "nessun errore";
        } catch (const Errore& e) {
            EXPECT_NE(caso.riga, 0) << e.descrizione().toStdString();
            EXPECT_EQ(e.numero(), 62);
            EXPECT_TRUE(e.descrizione().startsWith(
                QStringLiteral("File DXF %1, riga %2: la coordinata ")
                    .arg(QDir::toNativeSeparators(cartella.file("d.dxf")))
                    .arg(caso.riga)))
                << e.descrizione().toStdString();
            EXPECT_TRUE(e.descrizione().endsWith(
                QString::fromUtf8("è fuori misura: nessun rilievo supera 1.000.000.000 m")))
                << e.descrizione().toStdString();
            EXPECT_FALSE(QFileInfo::exists(cartella.file("e.tmp")));
        }
    }
}

// Drawings of three releases written by another program: R12 with a POLYLINE, R2000 and R2018
// with LWPOLYLINEs, subclass markers and handles, frozen and off layers, a text with accents
// (code page 1252 up to R2004, UTF-8 from R2007), LF and CR LF line ends; and one whose
// ENTITIES hold only INSERTs.
TEST(ConvertiDxfTest, DisegniDiAltroProgramma) {
    CartellaProva cartella;
    const QString script = QStringLiteral(R"(
import ezdxf, sys
cartella = sys.argv[1]
for ver in ("R12", "R2000", "R2018"):
    d = ezdxf.new(ver)
    d.layers.add("SEZ", color=3)
    d.layers.add("GEL", color=2).freeze()
    d.layers.add("SPENTO", color=4).off()
    m = d.modelspace()
    m.add_point((1.5, 2, 3), dxfattribs={"layer": "SEZ"})
    m.add_text(" Citt\u00e0 ", dxfattribs={"layer": "SEZ", "height": 2, "insert": (5, 6), "rotation": 30})
    if ver == "R12":
        m.add_polyline2d([(0, 0), (1, 1)], dxfattribs={"layer": "SEZ", "color": 1})
    else:
        m.add_lwpolyline([(0, 0), (1, 1)], dxfattribs={"layer": "SEZ", "color": 1})
    m.add_line((0, 0), (1, 2), dxfattribs={"layer": "GEL"})
    m.add_circle((4, 4), 2, dxfattribs={"layer": "SPENTO"})
    d.saveas(cartella + "/" + ver + ".dxf")
    with open(cartella + "/" + ver + ".dxf", "rb") as f:
        testo = f.read()
    with open(cartella + "/" + ver + "_crlf.dxf", "wb") as f:
        f.write(testo.replace(b"\n", b"\r\n"))
d = ezdxf.new("R2000")
b = d.blocks.new("BLK")
b.add_line((0, 0), (1, 1))
m = d.modelspace()
m.add_blockref("BLK", (0, 0))
m.add_blockref("BLK", (5, 5))
d.saveas(cartella + "/blocchi.dxf")
)");
    ASSERT_TRUE(EseguiEzdxf(script, {cartella.percorso()}));
    const QByteArray testo = "testo\tSEZ\t\t5.0,6.0,0.0\t2.0\t30.0\tCitt\xE0";
    const QList<QByteArray> r12 = {"punto\tSEZ\t\t1.5,2.0,3.0", testo,
                                   "polilinea\tSEZ\t1\t0.0,0.0,0.0\t1.0,1.0,0.0"};
    const QList<QByteArray> lw = {"punto\tSEZ\t\t1.5,2.0,3.0", testo,
                                  "polilinea\tSEZ\t1\t0.0,0.0,\t1.0,1.0,"};
    const QList<QByteArray> gelatiSpenti = {"linea\tGEL\t\t0.0,0.0,0.0\t1.0,2.0,0.0",
                                            "cerchio\tSPENTO\t\t4.0,4.0,0.0\t2.0"};
    for (const char* nome : {"R12", "R12_crlf", "R2000", "R2000_crlf", "R2018", "R2018_crlf"}) {
        SCOPED_TRACE(nome);
        const QList<QByteArray>& attese = QByteArray(nome).startsWith("R12") ? r12 : lw;
        const QString dxf = cartella.file(QString::fromLatin1(nome) + ".dxf");
        std::int32_t contatore = 0;
        ConvertiDXF(dxf, cartella.file("tutti.tmp"), {}, {}, contatore);
        EXPECT_EQ(RigheElenco(cartella, "tutti.tmp"), attese + gelatiSpenti);
        ConvertiDXF(dxf, cartella.file("sez.tmp"), {}, QStringLiteral(";SEZ;GEL;SPENTO;"),
                    contatore);
        EXPECT_EQ(RigheElenco(cartella, "sez.tmp"), attese);
        EXPECT_EQ(contatore, 8);
    }
    std::int32_t contatore = 0;
    const EsitoConversione esito =
        ConvertiDXF(cartella.file("blocchi.dxf"), cartella.file("b.tmp"), {}, {}, contatore);
    EXPECT_EQ(contatore, 0);
    EXPECT_EQ(esito.insertNonEspansi, 2);
    EXPECT_EQ(RigheElenco(cartella, "b.tmp"), QList<QByteArray>{"blocchi_non_espansi\t2"});
}

// What the program's own writers put in a drawing comes back entity by entity, values as
// written.
TEST(ConvertiDxfTest, IDisegniDelProgrammaTornanoIndietro) {
    CartellaProva cartella;
    GlobaliDxf globali;
    ScriviDisegno(cartella.file("d.dxf"), [&](ScritturaTesto& canale) {
        ScriviIntestazioneDXF(globali, canale);
        ScriviTabellaTipiLinea(canale);
        ScriviTabellaLayer(canale);
        ScriviTabellaStili(QStringLiteral("ROMANS"), canale);
        for (const char* riga : {"  0", "SECTION", "  2", "ENTITIES"})
            canale.scriviRiga(U(riga));
        ScriviPuntoDXF(QStringLiteral("PT"), 1234.5, 987.25, {}, canale);
        ScriviPunto3DDXF(QStringLiteral("PT"), 1, 2, 3, QStringLiteral("1"), canale);
        ScriviCerchioDXF(QStringLiteral("PT"), 1234.5, 987.25, 1.5f, {}, canale);
        ScriviLineaDXF(QStringLiteral("PARAM"), 0, 0, 100, 200, QStringLiteral("3"),
                       QStringLiteral("DASHED"), canale);
        ScriviTestoDXF(QStringLiteral("DS"), 1236.5, 987.75, 2.0f, QStringLiteral("P 12"),
                       QStringLiteral("0.8"), {}, QStringLiteral("45"), canale);
        for (const char* riga : {"  0", "ENDSEC", "  0", "EOF"})
            canale.scriviRiga(U(riga));
    });
    std::int32_t contatore = 0;
    ConvertiDXF(cartella.file("d.dxf"), cartella.file("e.tmp"), {}, {}, contatore);
    const QList<QByteArray> attese = {"punto\tPT\t\t1234.500000,987.250000,",
                                      "punto\tPT\t1\t1.000000,2.000000,3.000000",
                                      "cerchio\tPT\t\t1234.500000,987.250000,\t1.500000",
                                      "linea\tPARAM\t3\t0.000000,0.000000,\t100.000000,200.000000,",
                                      "testo\tDS\t\t1236.500000,987.750000,\t2\t45\tP 12"};
    EXPECT_EQ(RigheElenco(cartella, "e.tmp"), attese);
    EXPECT_EQ(contatore, 5);
}

// The scratch folder is one per run, and exists.
TEST(ConvertiDxfTest, CartellaTemporaneaDelProcesso) {
    const QString cartella = CartellaTemporanea();
    EXPECT_TRUE(QFileInfo(cartella).isDir());
    EXPECT_EQ(CartellaTemporanea(), cartella);
}

} // namespace
} // namespace gravo
