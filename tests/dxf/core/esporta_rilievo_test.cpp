#include "dxf/core/esporta_rilievo.h"

#include "app/core/schema_lavoro.h"
#include "dxf/core/indice_punti.h"
#include "dxf/core/stato_dxf.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/lavoro_prova.h"
#include "support/strumento_ezdxf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

using namespace prova;
namespace T = testi_esporta_dxf;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// What an independent reader finds in a drawing: the audit's errors, the entities by kind and
// layer, the header's extents, the POINTs, the texts of two layers with their oblique angles.
QJsonObject LettoDaEzdxf(const QString& percorso) {
    const QString script = QStringLiteral(R"(
import ezdxf, sys, json
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
m = doc.modelspace()
conta = {}
for e in m:
    chiave = e.dxftype() + "/" + e.dxf.layer
    conta[chiave] = conta.get(chiave, 0) + 1
testi = lambda layer: [[e.dxf.text, e.dxf.get("oblique", 0.0)] for e in m.query('TEXT[layer=="%s"]' % layer)]
print(json.dumps({
    "errori": len(audit.errors),
    "conta": conta,
    "estensione": list(doc.header["$EXTMIN"])[:2] + list(doc.header["$EXTMAX"])[:2],
    "punti": [list(e.dxf.location) for e in m.query("POINT")],
    "cerchi": [e.dxf.radius for e in m.query("CIRCLE")],
    "ds": testi("DS"),
    "qt": testi("QT"),
}))
)");
    QString uscita;
    EXPECT_TRUE(EseguiEzdxf(script, {percorso}, &uscita));
    return QJsonDocument::fromJson(uscita.toUtf8()).object();
}

QJsonArray Array(std::initializer_list<double> valori) {
    QJsonArray a;
    for (const double v : valori)
        a.append(v);
    return a;
}

// Records of the point index decoded by Python's struct: name, east cm, north cm.
QString IndiceDecodificato(const QString& percorso) {
    const QString script = QStringLiteral(R"(
import struct, sys
dati = open(sys.argv[1], "rb").read()
assert len(dati) % 16 == 0
for i in range(0, len(dati), 16):
    nome, est, nord = struct.unpack("<8sii", dati[i:i + 16])
    print("%s|%d|%d" % (nome.decode("cp1252"), est, nord))
)");
    QString uscita;
    EXPECT_TRUE(EseguiEzdxf(script, {percorso}, &uscita));
    return uscita;
}

void AggiungiCoordinate(db::Database& lavoro, const QString& stazione, const QString& punto,
                        const QVariant& nord, const QVariant& est) {
    db::Recordset rs = lavoro.OpenRecordset(QStringLiteral("Coordinate_punti"));
    rs.AddNew();
    rs.Fields(0).SetValue(ChiavePunto(stazione, punto));
    rs.Fields(1).SetValue(stazione);
    rs.Fields(2).SetValue(punto.isEmpty() ? QVariant() : QVariant(punto));
    rs.Fields(3).SetValue(nord);
    rs.Fields(4).SetValue(est);
    rs.Update();
    rs.Close();
}

// A radiated-point row of a listing at its fixed columns.
QByteArray RigaPunto(const char* nome, const char* descrizione, const char* nord, const char* est,
                     const char* quota) {
    return " " + QByteArray(nome).leftJustified(16, ' ') + "-" +
           QByteArray(descrizione).leftJustified(13, ' ') + QByteArray(20, ' ') +
           QByteArray(nord).rightJustified(11, ' ') + QByteArray(est).rightJustified(11, ' ') +
           QByteArray(quota).rightJustified(9, ' ') + "\r\n";
}

class EsportaRilievoTest : public ::testing::Test {
protected:
    QString File(const char* estensione) const {
        return lavoro.cartella.file(QStringLiteral("LAVORO") + U(estensione));
    }
    QString Creato() const { return U(T::Creato) + QDir::toNativeSeparators(File(".dxf")); }
    // The listing's export says which computation wrote the listing it drew.
    QString CreatoDa(const char* origine) const { return Creato() + u'\n' + U(origine); }
    void Listato(const QString& fixtureNome) const {
        ASSERT_TRUE(QFile::copy(fixture(fixtureNome), File(".out")));
    }

    LavoroProva lavoro{QStringLiteral("I")};
    InterazioneScritta ui;
};

// The coordinates table drawn: stations named by their key, points by their name; rows whose
// coordinate is Null or not a number left out of the drawing and its extents (drawn at 0,0
// they stretched the frame over the whole grid) and listed after the success; the old drawing
// kept as .bak; no index.
TEST_F(EsportaRilievoTest, CoordinateDellaTabella) {
    db::Database& db = *lavoro.stato.DbLavoro;
    AggiungiCoordinate(db, "s1", {}, "987.6", "1234,5");
    AggiungiCoordinate(db, "S1", "12", "1010", "1250");
    AggiungiCoordinate(db, "S1", "13", QVariant(), "1299.9");
    AggiungiCoordinate(db, "S1", "14", "1010", "12a");
    lavoro.cartella.scrivi("LAVORO.dxf", "vecchio\r\n");
    ParametriEsportazione p;
    p.raggio = 1.5;
    p.treDimensioni = true; // not this export's choice: its points stay 2D
    ui.attendiMessaggio(Creato());
    ui.attendiMessaggio(
        U(T::RigheEscluse).arg(QStringLiteral("13: X mancante\n14: Y non numerica (12a)")));
    EsportaPuntiDXF(lavoro.stato, p, ui);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf.bak"), QByteArray("vecchio\r\n"));
    EXPECT_FALSE(QFileInfo::exists(File(".ord")));
    EXPECT_EQ(DxfDi(lavoro.stato).DxfAltezzaTesto, 2.0f);
    EXPECT_EQ(DxfDi(lavoro.stato).DxfScalaTipiLinea, 1.0f);

    const QJsonObject d = LettoDaEzdxf(File(".dxf"));
    EXPECT_EQ(d["errori"].toInt(), 0);
    // East 1234.5 to 1250, north 987.6 to 1010, to the whole hundreds about them.
    EXPECT_EQ(d["estensione"].toArray(), Array({1200, 900, 1300, 1100}));
    EXPECT_EQ(d["conta"].toObject()["POINT/PT"].toInt(), 2);
    EXPECT_EQ(d["conta"].toObject()["CIRCLE/PT"].toInt(), 2);
    EXPECT_EQ(d["cerchi"].toArray().first().toDouble(), 1.5);
    EXPECT_EQ(d["punti"].toArray().first().toArray(), Array({1234.5, 987.6, 0}));
    EXPECT_EQ(d["punti"].toArray().last().toArray(), Array({1250, 1010, 0}));
    const QJsonArray ds = d["ds"].toArray();
    ASSERT_EQ(ds.size(), 2);
    EXPECT_EQ(ds[0].toArray()[0].toString(), QStringLiteral("S1"));
    EXPECT_EQ(ds[1].toArray()[0].toString(), QStringLiteral("12"));

    // Two exports in a row: the user's drawing stays in its backup, the first export goes to
    // the next one.
    ui.attendiMessaggio(Creato());
    ui.attendiMessaggio(U("Il disegno precedente \u00E8 stato conservato in %1, perch\u00E9 %2 "
                          "contiene un disegno che non \u00E8 stato creato dal programma.")
                            .arg(QDir::toNativeSeparators(File(".dxf.bak2")),
                                 QDir::toNativeSeparators(File(".dxf.bak"))));
    ui.attendiMessaggio(
        U(T::RigheEscluse).arg(QStringLiteral("13: X mancante\n14: Y non numerica (12a)")));
    EsportaPuntiDXF(lavoro.stato, p, ui);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf.bak"), QByteArray("vecchio\r\n"));
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf.bak2"), lavoro.cartella.leggi("LAVORO.dxf"));
}

// No row with both coordinates: nothing is drawn, and the message says why.
TEST_F(EsportaRilievoTest, NessunaRigaDaDisegnare) {
    AggiungiCoordinate(*lavoro.stato.DbLavoro, "S1", "13", QVariant(), "1299.9");
    ui.attendiMessaggio(U(T::NessunaRigaValida).arg(QStringLiteral("13: X mancante")));
    EsportaPuntiDXF(lavoro.stato, {}, ui);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(File(".dxf")));
}

// The result listing drawn in 3D with circles off: POINTs carry the height, labels by name and
// description, height texts with two decimals and the oblique angle; the header's extents and
// the frame's; the index holds every point drawn, in order, in centimetres.
TEST_F(EsportaRilievoTest, ListatoOrientatoEIndice) {
    Listato(QStringLiteral("compute/poligonale.out"));
    ParametriEsportazione p;
    p.raggio = 0;
    p.treDimensioni = true;
    p.etichetta = EtichettaPunto::CodiceEDescrizione;
    ui.attendiMessaggio(CreatoDa(T::DaPoligonale));
    EsportaRilievoDXF(lavoro.stato, p, ui);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(File(".dxf.bak")));

    const QJsonObject d = LettoDaEzdxf(File(".dxf"));
    EXPECT_EQ(d["errori"].toInt(), 0);
    EXPECT_EQ(d["estensione"].toArray(), Array({1900, 900, 2500, 1400}));
    const QJsonObject conta = d["conta"].toObject();
    EXPECT_EQ(conta["POINT/PT"].toInt(), 15);
    EXPECT_EQ(conta["CIRCLE/PT"].toInt(), 0);
    EXPECT_EQ(conta["TEXT/DS"].toInt(), 15);
    EXPECT_EQ(conta["TEXT/QT"].toInt(), 15);
    EXPECT_GT(conta["LINE/PARAM"].toInt(), 0);
    EXPECT_EQ(d["punti"].toArray()[0].toArray(), Array({2000, 1000, 0}));
    EXPECT_EQ(d["punti"].toArray()[2].toArray(), Array({2004.151, 1003.121, 99.997}));
    EXPECT_EQ(d["ds"].toArray()[8].toArray()[0].toString(), QStringLiteral("1-SPIGOLO FABBR"));
    EXPECT_EQ(d["ds"].toArray()[8].toArray()[1].toDouble(), 0.0);
    EXPECT_EQ(d["qt"].toArray()[0].toArray(), (QJsonArray{QStringLiteral("0.00"), 10.0}));
    EXPECT_EQ(d["qt"].toArray()[8].toArray(), (QJsonArray{QStringLiteral("100.79"), 10.0}));

    const QStringList indice = IndiceDecodificato(File(".ord")).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(indice.size(), 15);
    EXPECT_EQ(indice[0], QStringLiteral("PF01/001|200000|100000"));
    EXPECT_EQ(indice[2], QStringLiteral("S1      |200415|100312"));
    EXPECT_EQ(indice[14], QStringLiteral("8-MURO  |197550|126099"));
}

// Height texts by their decimals, no oblique angle when it reads 0, labels by description, an
// unoriented listing; names that the index's 8 characters make equal are reported after it.
TEST_F(EsportaRilievoTest, DecimaliInclinazioneENomiConfusi) {
    lavoro.cartella.scrivi("LAVORO.out",
                           "POLIGONALE NON ORIENTATA\r\n---\r\n" +
                               RigaPunto("1", "PUNTO0001", "1000.125", "2000.000", "123.456") +
                               RigaPunto("2", "PUNTO0002", "1000.375", "2000.000", "123.456"));
    ParametriEsportazione p;
    p.decimali = 0;
    p.inclinazione = QStringLiteral("-");
    p.etichetta = EtichettaPunto::Descrizione;
    ui.attendiMessaggio(CreatoDa(T::DaNonOrientata));
    ui.attendiMessaggio(
        U(T::NomiConfusi)
            .arg(QDir::toNativeSeparators(File(".ord")), QStringLiteral("PUNTO0001 / PUNTO0002")));
    EsportaRilievoDXF(lavoro.stato, p, ui);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    const QJsonObject d = LettoDaEzdxf(File(".dxf"));
    EXPECT_EQ(d["qt"].toArray()[0].toArray(), (QJsonArray{QStringLiteral("123"), 0.0}));
    EXPECT_EQ(d["cerchi"].toArray().size(), 2);
    // Centimetres rounded to the nearest, a half to the even one.
    EXPECT_EQ(IndiceDecodificato(File(".ord")),
              QStringLiteral("PUNTO000|200000|100012\nPUNTO000|200000|100038\n"));
}

// Nothing to draw: a message and no file. A failure: the old drawing and index in place.
TEST_F(EsportaRilievoTest, NienteDaDisegnareOFallimento) {
    ui.attendiMessaggio(U(T::TabellaVuota));
    EsportaPuntiDXF(lavoro.stato, {}, ui);
    ui.attendiMessaggio(U(T::ListatoMancante).arg(QDir::toNativeSeparators(File(".out"))));
    EsportaRilievoDXF(lavoro.stato, {}, ui);
    lavoro.cartella.scrivi("LAVORO.out", "POLIGONALE NON ORIENTATA\r\n");
    ui.attendiMessaggio(U(T::ListatoSenzaPunti).arg(QDir::toNativeSeparators(File(".out"))));
    EsportaRilievoDXF(lavoro.stato, {}, ui);
    // A listing whose computation stopped half-way: its points are not drawn.
    lavoro.cartella.scrivi("LAVORO.out",
                           "POLIGONALE NON ORIENTATA\r\n---\r\n" +
                               RigaPunto("1", "SPIGOLO", "1000.000", "2000.000", "100.000") +
                               "*** CALCOLO INTERROTTO: angolo zenitale nullo ***\r\n");
    ui.attendiMessaggio(U(T::ListatoInterrotto).arg(QDir::toNativeSeparators(File(".out"))));
    EsportaRilievoDXF(lavoro.stato, {}, ui);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(File(".dxf")));
    EXPECT_FALSE(QFileInfo::exists(File(".ord")));

    // Points 100 km apart: the frame refuses extents that wide.
    lavoro.cartella.scrivi("LAVORO.out",
                           "POLIGONALE NON ORIENTATA\r\n---\r\n" +
                               RigaPunto("1", "SPIGOLO", "1000.000", "2000.000", "100.000") +
                               RigaPunto("2", "SPIGOLO", "101000.000", "2000.000", "100.000"));
    lavoro.cartella.scrivi("LAVORO.dxf", "vecchio\r\n");
    lavoro.cartella.scrivi("LAVORO.ord", "indice");
    EXPECT_THROW(EsportaRilievoDXF(lavoro.stato, {}, ui), Errore);
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf"), QByteArray("vecchio\r\n"));
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.ord"), QByteArray("indice"));
    EXPECT_FALSE(QFileInfo::exists(File(".dxf.bak")));
}

// A folder stands in the index's name: the export fails and the user's drawing is where it
// was, with no backup made of it.
TEST_F(EsportaRilievoTest, IndiceFallitoRimetteIlDisegno) {
    Listato(QStringLiteral("compute/poligonale.out"));
    const QByteArray suo = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    lavoro.cartella.scrivi("LAVORO.dxf", suo);
    ASSERT_TRUE(QDir().mkdir(File(".ord")));
    EXPECT_THROW(EsportaRilievoDXF(lavoro.stato, {}, ui), Errore);
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf"), suo);
    EXPECT_FALSE(QFileInfo::exists(File(".dxf.bak")));
    EXPECT_TRUE(QFileInfo(File(".ord")).isDir());
}

// What another account may put at the listing's name is never waited on nor read through: a
// FIFO, or a link of another account's to a listing of its own, refuses the export at once in
// words that say what stands there, and no drawing is made.
TEST_F(EsportaRilievoTest, AlPostoDelListatoNonUnFileRifiutatoSubito) {
    const QString listato = File(".out");
    const QString altro = lavoro.cartella.file(QStringLiteral("altro.out"));
    lavoro.cartella.scrivi("altro.out", "POLIGONALE NON ORIENTATA\r\n");
    struct Caso {
        const char* voce;
        std::function<void()> prepara;
        bool possibile; // whether the case can be made here
    };
    const Caso casi[] = {
        {"FIFO (pipe con nome)",
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(listato).constData(), 0666), 0); }, true},
        {"collegamento simbolico dell'utente \"nobody\"",
         [&] {
             ASSERT_TRUE(QFile::link(altro, listato));
             ASSERT_EQ(::lchown(QFile::encodeName(listato).constData(), 65534, 65534), 0);
         },
         ::geteuid() == 0},
    };
    for (const Caso& caso : casi) {
        if (!caso.possibile)
            continue;
        SCOPED_TRACE(caso.voce);
        caso.prepara();
        try {
            EsportaRilievoDXF(lavoro.stato, {}, ui);
            ADD_FAILURE() << "l'esportazione non ha rifiutato il listato";
        } catch (const Errore& errore) {
            EXPECT_TRUE(errore.descrizione().contains(QString::fromUtf8(caso.voce)))
                << errore.descrizione().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(File(".dxf")));
        EXPECT_TRUE(QFileInfo(listato).isSymLink() || QFileInfo(listato).exists());
        ASSERT_TRUE(QFile::remove(listato));
    }
}

// A listing no computation writes: a sparse file of 20 GB (what another account may leave at
// the listing's name), or one of more lines than a listing holds. The export is refused at
// once, in words that name the listing, without reading it through, and no drawing is made.
TEST_F(EsportaRilievoTest, UnListatoOltreIlLimiteRifiutatoSubito) {
    const QString listato = File(".out");
    const struct {
        const char* caso;
        std::function<void()> prepara;
        QString parole;
    } casi[] = {
        {"20 GB",
         [&] {
             lavoro.cartella.scrivi("LAVORO.out", "POLIGONALE NON ORIENTATA\r\n");
             ASSERT_EQ(::truncate(QFile::encodeName(listato).constData(), qint64{20} << 30), 0);
         },
         QStringLiteral("Il file \"%1\" \u00E8 pi\u00F9 grande di 64 MB")
             .arg(QDir::toNativeSeparators(listato))},
        {"righe",
         [&] {
             // Below the bound in bytes: only the count of lines passes it.
             lavoro.cartella.scrivi("LAVORO.out", QByteArray("\n").repeated(1'000'001));
         },
         QStringLiteral("Il file \"%1\" ha pi\u00F9 di 1000000 righe")
             .arg(QDir::toNativeSeparators(listato))},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        caso.prepara();
        QElapsedTimer tempo;
        tempo.start();
        try {
            EsportaRilievoDXF(lavoro.stato, {}, ui);
            ADD_FAILURE() << "l'esportazione non ha rifiutato il listato";
        } catch (const Errore& errore) {
            EXPECT_EQ(errore.numero(), 75);
            EXPECT_TRUE(errore.descrizione().startsWith(caso.parole))
                << errore.descrizione().toStdString();
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "letto senza limite";
        }
        EXPECT_LT(tempo.elapsed(), 10000);
        EXPECT_FALSE(QFileInfo::exists(File(".dxf")));
        ASSERT_TRUE(QFile::remove(listato));
    }
}

// The user removes the index of the drawing last made, whose backup is a points drawing.
// Nothing tells this from an export killed in its put-back, the drawing it replaced still the
// backup, so the next export keeps both: the backup where it is, the drawing found in the next
// backup, and says so; the export after that takes the first backup again.
TEST_F(EsportaRilievoTest, UnIndiceToltoDallUtenteNonFaPerdereNessunDisegno) {
    AggiungiCoordinate(*lavoro.stato.DbLavoro, "S1", "12", "1010", "1250");
    ui.attendiMessaggio(Creato());
    EsportaPuntiDXF(lavoro.stato, {}, ui);
    const QByteArray punti = lavoro.cartella.leggi("LAVORO.dxf");
    Listato(QStringLiteral("compute/poligonale.out"));
    ui.attendiMessaggio(CreatoDa(T::DaPoligonale));
    EsportaRilievoDXF(lavoro.stato, {}, ui);
    const QByteArray ultimo = lavoro.cartella.leggi("LAVORO.dxf");
    ASSERT_TRUE(QFile::remove(File(".ord")));

    ui.attendiMessaggio(CreatoDa(T::DaPoligonale));
    ui.attendiMessaggio(U("Il disegno precedente \u00E8 stato conservato in %1, perch\u00E9 %2 "
                          "potrebbe contenere il disegno che un'esportazione interrotta non ha "
                          "rimesso al suo posto.")
                            .arg(QDir::toNativeSeparators(File(".dxf.bak2")),
                                 QDir::toNativeSeparators(File(".dxf.bak"))));
    EsportaRilievoDXF(lavoro.stato, {}, ui);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf.bak"), punti);
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf.bak2"), ultimo);
    EXPECT_TRUE(QFileInfo::exists(File(".ord")));

    const QByteArray terzo = lavoro.cartella.leggi("LAVORO.dxf");
    ui.attendiMessaggio(CreatoDa(T::DaPoligonale));
    EsportaRilievoDXF(lavoro.stato, {}, ui);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(lavoro.cartella.leggi("LAVORO.dxf.bak"), terzo);
}

// Centimetres of the index: halves to the even neighbour, the 32-bit range and no further.
TEST(IndicePuntiTest, Centimetri) {
    const std::pair<double, std::optional<std::int32_t>> casi[] = {
        {1234.567, 123457},
        {0.125, 12},
        {0.375, 38},
        {-0.125, -12},
        {21474836.47, 2147483647},
        {-21474836.48, -2147483647 - 1},
        {21474836.48, std::nullopt},
        {-21474836.49, std::nullopt},
    };
    for (const auto& [metri, cm] : casi)
        EXPECT_EQ(Centimetri(metri), cm) << metri;
}

} // namespace
} // namespace gravo
