// Every kind of file the program writes, on a disk that fills at a chosen byte: the command
// stops with the disk-full error naming the file, and every file it would have replaced stays
// as it was, with nothing half-written beside it.
#include "platform/file/scrittura_file.h"

#include "app/core/copia_file.h"
#include "compute/core/esporta_listato.h"
#include "compute/core/listato_risultati.h"
#include "dxf/core/converti_dxf.h"
#include "dxf/core/globali_dxf.h"
#include "map/core/scrittore_shp.h"
#include "map/core/temi_pf.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"
#include "support/lavoro_prova.h"
#include "support/strumento_ezdxf.h"
#include "terrain/core/costruisci_maglia.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace gravo {
namespace {

using namespace prova;

using Contenuto = std::map<QString, QByteArray>;

// Every file under the folder, by its path inside it.
Contenuto Leggi(const QString& cartella) {
    Contenuto contenuto;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        contenuto[QDir(cartella).relativeFilePath(file.fileName())] = file.readAll();
    }
    return contenuto;
}

QStringList NomiFile(const Contenuto& contenuto) {
    QStringList nomi;
    for (const auto& [nome, byte] : contenuto)
        nomi.append(nome);
    return nomi;
}

// Gives each file a text of its own, so that any byte a failed run changes shows.
void Marca(const QString& cartella, const Contenuto& contenuto) {
    for (const auto& [nome, byte] : contenuto) {
        // A job's database stays one: the engine writes it in its own file, never the writer.
        if (nome.endsWith(QLatin1String(".mdb")))
            continue;
        QFile file(QDir(cartella).filePath(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("precedente " + nome.toUtf8());
    }
}

// A job drawing of 30 points on PT and a fixed line, written by ezdxf.
void DisegnoLavoro(const QString& percorso) {
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    ASSERT_TRUE(EseguiEzdxf(QStringLiteral(R"(
import sys, ezdxf
d = ezdxf.new("R12")
for nome in ("PT", "LINEE_FISSE"):
    d.layers.add(nome)
m = d.modelspace()
for i in range(6):
    for j in range(5):
        m.add_point((1000 + 10 * i, 2000 + 10 * j + i, 50 + j), dxfattribs={"layer": "PT"})
m.add_line((1000, 2000), (1050, 2045), dxfattribs={"layer": "LINEE_FISSE"})
d.saveas(sys.argv[1])
)"),
                            {percorso}));
}

std::unique_ptr<ModelloGriglia> GrigliaPF() {
    auto griglia = std::make_unique<ModelloGriglia>();
    griglia->setFixedRows(0);
    griglia->setCols(15);
    griglia->setRows(41);
    for (int r = 1; r < 41; ++r) {
        griglia->setTextMatrix(r, ColonnaComunePF, QStringLiteral("A001"));
        griglia->setTextMatrix(r, ColonnaFoglioPF, QStringLiteral("12"));
        griglia->setTextMatrix(r, ColonnaNumeroPF, QString::number(r));
        griglia->setTextMatrix(r, ColonnaCoordXPF, QString::number(5000000 + 37 * r));
        griglia->setTextMatrix(r, ColonnaCoordYPF, QString::number(1500000 + 53 * r));
    }
    return griglia;
}

struct Scrittore {
    const char* nome;
    std::function<void(const CartellaProva&)> prepara; // the inputs, never replaced
    std::function<void(const CartellaProva&)> scrivi;  // the command that writes
    bool tuttoONiente = false; // its files all new or all as they were, never some of each
};

const Scrittore Scrittori[] = {
    {"esportazione GSI",
     [](const CartellaProva& c) {
         QFile listato(fixture("compute/poligonale.out"));
         ASSERT_TRUE(listato.open(QIODevice::ReadOnly));
         c.scrivi("in/lavoro.out", listato.readAll());
     },
     [](const CartellaProva& c) { EsportaGSI(c.file("in/lavoro.out"), c.file("lavoro.gsi")); }},
    {"listato dei risultati",
     {},
     [](const CartellaProva& c) {
         ListatoRisultati listato(c.file("lavoro.out"));
         for (int i = 0; i < 3000; ++i)
             listato.riga(QStringLiteral("Stazione %1  1234.5678  5678.1234").arg(i));
         listato.conferma();
     }},
    {"elenco delle entità", [](const CartellaProva& c) { DisegnoLavoro(c.file("in/lavoro.dxf")); },
     [](const CartellaProva& c) {
         std::int32_t contatore = 0;
         ConvertiDXF(c.file("in/lavoro.dxf"), c.file("~grv0000.tmp"), {}, {}, contatore);
     }},
    {"testi e shapefile dei temi PF",
     {},
     [](const CartellaProva& c) {
         QDir().mkpath(c.file("shape"));
         ScriviTemiPF(c.file("shape"), *GrigliaPF(), 2.5f);
     },
     true},
    {"linee.dxf con la sua riserva",
     [](const CartellaProva& c) { DisegnoLavoro(c.file("in/lavoro.dxf")); },
     [](const CartellaProva& c) {
         GlobaliDxf globali;
         CostruisciMaglia(c.file("in/lavoro.dxf"), c.percorso(), c.percorso(), {}, globali);
     }},
    {"copia di un lavoro",
     [](const CartellaProva& c) {
         // The database goes through the engine's copy, the companions through the writer.
         QDir().mkpath(c.file("in"));
         prova::CreaLavoroProva(c.file("in/lavoro.mdb"), {{"S1", "stazione"}});
         c.scrivi("in/lavoro.out", QByteArray(70000, 'o'));
     },
     [](const CartellaProva& c) {
         // A copy there is written in its own file, held as the duplicate holds it.
         const db::EsclusivaLavoro esclusiva(c.file("copia.mdb"));
         CopiaFileLavoro(c.file("in/lavoro.mdb"), c.file("copia.mdb"), {}, esclusiva);
     }},
};

TEST(ScrittoriDiscoPieno, OgniScrittoreLasciaIFilePrecedenti) {
    for (const Scrittore& s : Scrittori) {
        SCOPED_TRACE(s.nome);
        CartellaProva cartella;
        if (s.prepara)
            s.prepara(cartella);
        const Contenuto ingressi = Leggi(cartella.percorso());
        // A first run leaves the files a later run replaces; the bytes a run writes are counted.
        constexpr qint64 Molti = qint64{1} << 40;
        qint64 scritti = 0;
        {
            const DiscoSimulato disco(Molti);
            s.scrivi(cartella);
            scritti = Molti - ByteLiberiSimulati();
        }
        // What the run wrote, as every later run writes it.
        Contenuto precedenti = Leggi(cartella.percorso());
        for (const auto& [nome, byte] : ingressi)
            precedenti.erase(nome);
        ASSERT_FALSE(precedenti.empty());
        ASSERT_GT(scritti, 0);
        for (const qint64 pieno : {qint64{0}, scritti / 3, 2 * scritti / 3, scritti - 1}) {
            SCOPED_TRACE(pieno);
            Marca(cartella.percorso(), precedenti);
            const Contenuto prima = Leggi(cartella.percorso());
            try {
                const DiscoSimulato disco(pieno);
                s.scrivi(cartella);
                ADD_FAILURE() << "nessun errore";
            } catch (const Errore& e) {
                EXPECT_EQ(e.numero(), ErroreDiscoPieno);
                EXPECT_TRUE(e.descrizione().contains(QString::fromUtf8(TestoDiscoPieno) +
                                                     QDir::toNativeSeparators(cartella.percorso())))
                    << e.descrizione().toStdString();
            }
            // A command that writes several files may have put some in place before the disk
            // filled: each is whole, the earlier one or the new, and nothing else is left.
            const Contenuto dopo = Leggi(cartella.percorso());
            EXPECT_EQ(NomiFile(dopo), NomiFile(prima));
            for (const auto& [nome, byte] : dopo)
                EXPECT_TRUE(byte == prima.at(nome) || byte == precedenti.at(nome))
                    << nome.toStdString() << " tagliato";
            if (s.tuttoONiente) {
                EXPECT_TRUE(dopo == prima) << "alcuni file nuovi, altri no";
            }
        }
    }
}

} // namespace
} // namespace gravo
