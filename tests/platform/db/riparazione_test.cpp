// The repair of a damaged database file: pages overwritten here as a failing disk would leave
// them, then the file rebuilt from every row that can still be read.
#include "platform/db/db_engine.h"
#include "platform/db/transazione.h"
#include "support/cartella_prova.h"
#include "support/oggetti_estranei.h"
#include "support/pagine_danneggiate.h"
#include "tabelle_prova.h"

namespace gravo::db {
namespace {

using gravo::prova::CartellaProva;
using gravo::prova::ContaRighe;
using gravo::prova::PaginaFoglia;

constexpr int RigheLetture = 3000;
constexpr int RigheContate = 2000;

class RiparazioneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Database db = CreateDatabase(danneggiato);
        tabelle::CreaTabellaLetture(db, QStringLiteral("Punti_battuti"));
        tabelle::CreaTabellaLetture(db, QStringLiteral("Piccola"));
        tabelle::CreaTabellaContata(db, QStringLiteral("Poligonale"));
        Transazione transazione(db);
        Recordset letture = db.OpenRecordset(QStringLiteral("Punti_battuti"));
        for (int i = 0; i < RigheLetture; ++i)
            tabelle::AggiungiLettura(letture, QStringLiteral("S%1").arg(i / 100),
                                     QStringLiteral("P%1").arg(i),
                                     QStringLiteral("punto battuto numero %1").arg(i));
        Recordset piccola = db.OpenRecordset(QStringLiteral("Piccola"));
        for (const char* punto : {"1", "2", "3"})
            tabelle::AggiungiLettura(piccola, QStringLiteral("S1"), QString::fromLatin1(punto));
        Recordset contata = db.OpenRecordset(QStringLiteral("Poligonale"));
        for (int i = 0; i < RigheContate; ++i) {
            contata.AddNew();
            contata.Fields(QStringLiteral("Nome")).SetValue(QStringLiteral("vertice %1").arg(i));
            contata.Update();
        }
        transazione.Commit();
    }

    CartellaProva cartella;
    const QString danneggiato = cartella.file(QStringLiteral("rilievo.mdb"));
    const QString riparato = cartella.file(QStringLiteral("riparato.mdb"));
};

// One page in the middle of a large table, the last page of a counter table and the only page
// of a small one: every other row comes back, and the count of the lost ones is right.
TEST_F(RiparazioneTest, RigheDellePagineIllegibiliContateLeAltreRecuperate) {
    const PaginaFoglia letture =
        prova::TrovaPaginaFoglia(danneggiato, QStringLiteral("Punti_battuti"), 5);
    const PaginaFoglia contata =
        prova::TrovaPaginaFoglia(danneggiato, QStringLiteral("Poligonale"), -1);
    const PaginaFoglia piccola =
        prova::TrovaPaginaFoglia(danneggiato, QStringLiteral("Piccola"), 0);
    ASSERT_GT(letture.righe, 0);
    ASSERT_GT(contata.righe, 0);
    ASSERT_EQ(piccola.righe, 3);
    for (const PaginaFoglia& p : {letture, contata, piccola})
        prova::SovrascriviPagina(danneggiato, p.numero);
    const QByteArray prima = cartella.leggi(QStringLiteral("rilievo.mdb"));

    const std::vector<RighePerse> perse = RepairDatabase(danneggiato, riparato);

    ASSERT_EQ(perse.size(), 3u);
    EXPECT_EQ(perse[0].tabella, "Piccola");
    EXPECT_EQ(perse[0].righe, 3) << "the index still lists them";
    EXPECT_FALSE(perse[0].alPiu);
    EXPECT_EQ(perse[1].tabella, "Poligonale");
    EXPECT_EQ(perse[1].righe, contata.righe) << "the counter's last key bounds the stretch";
    EXPECT_TRUE(perse[1].alPiu);
    EXPECT_EQ(perse[2].tabella, "Punti_battuti");
    EXPECT_EQ(perse[2].righe, letture.righe);
    EXPECT_FALSE(perse[2].alPiu);

    EXPECT_EQ(prova::Sqlite3(riparato, QStringLiteral("PRAGMA integrity_check;")),
              QStringLiteral("ok\n"));
    EXPECT_EQ(ContaRighe(riparato, QStringLiteral("Punti_battuti")), RigheLetture - letture.righe);
    EXPECT_EQ(ContaRighe(riparato, QStringLiteral("Poligonale")), RigheContate - contata.righe);
    EXPECT_EQ(ContaRighe(riparato, QStringLiteral("Piccola")), 0);
    EXPECT_EQ(cartella.leggi(QStringLiteral("rilievo.mdb")), prima) << "the source is only read";

    // The rebuilt file is a database of the program: its fields, keys and counters hold.
    Database db = OpenDatabase(riparato);
    Recordset rs = db.OpenRecordset(QStringLiteral("Punti_battuti"));
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    rs.Seek(QStringLiteral("="),
            tabelle::ChiavePunto(QStringLiteral("S29"), QStringLiteral("P2999")));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Fields(QStringLiteral("Descrizione")).Value(), "punto battuto numero 2999");
    EXPECT_EQ(tabelle::NumeroErrore([&] {
                  tabelle::AggiungiLettura(rs, QStringLiteral("S0"), QStringLiteral("P0"));
              }),
              ErroreDb::ChiaveDuplicata);
    rs.CancelUpdate();
    Recordset contati = db.OpenRecordset(QStringLiteral("Poligonale"));
    contati.AddNew();
    contati.Fields(QStringLiteral("Nome")).SetValue(QStringLiteral("nuovo"));
    contati.Update();
    contati.MoveLast();
    EXPECT_EQ(contati.Fields(QStringLiteral("Chiave")).Value().toLongLong(), RigheContate + 1)
        << "a lost row's counter is not given again";
}

// An undamaged file comes back whole, and nothing is reported lost.
TEST_F(RiparazioneTest, FileSanoTornaUgualeSenzaPerdite) {
    EXPECT_TRUE(RepairDatabase(danneggiato, riparato).empty());
    for (const auto& [tabella, righe] :
         {std::pair{"Punti_battuti", RigheLetture}, std::pair{"Poligonale", RigheContate},
          std::pair{"Piccola", 3}})
        EXPECT_EQ(ContaRighe(riparato, QString::fromLatin1(tabella)), righe) << tabella;
    EXPECT_EQ(tabelle::NumeroErrore([&] { RepairDatabase(danneggiato, riparato); }),
              ErroreDb::DatabaseEsistente);
}

// Another program's tables, index, view and trigger come back as that program made them, with
// their rows as stored, beside the program's own tables; a virtual table, which the repair does
// not make again, is named, and nothing of it is left half made.
TEST_F(RiparazioneTest, OggettiDiAltriProgrammiTornanoComEranoONominati) {
    const prova::EsitoSqlite3 creati = prova::Sqlite3Scrivi(
        danneggiato, QString::fromUtf8(prova::CreaOggettiEstranei) +
                         QStringLiteral("create virtual table testi using fts5(nota);"
                                        "insert into testi values ('stazione sul tetto');"));
    ASSERT_EQ(creati.codice, 0) << creati.errori.toStdString();
    const QString prima = prova::StatoEstranei(danneggiato);
    const QStringList scrittePrima =
        prova::ScrittureEstranei(danneggiato, cartella.file(QStringLiteral("prima.mdb")));
    ASSERT_EQ(scrittePrima.count(QStringLiteral("rifiutata")), 6);

    const std::vector<RighePerse> perse = RepairDatabase(danneggiato, riparato);

    ASSERT_EQ(perse.size(), 1u);
    EXPECT_EQ(perse[0].tabella, "testi");
    EXPECT_TRUE(perse[0].nonRiportato);
    EXPECT_EQ(perse[0].genere, RighePerse::Genere::Tabella);
    EXPECT_EQ(prova::Sqlite3(riparato,
                             QStringLiteral("select count(*) from sqlite_schema where name like "
                                            "'testi%'; pragma integrity_check;")),
              QStringLiteral("0\nok\n"));
    EXPECT_EQ(prova::StatoEstranei(riparato).toStdString(), prima.toStdString());
    EXPECT_EQ(prova::ScrittureEstranei(riparato, cartella.file(QStringLiteral("dopo.mdb")))
                  .join(u'|')
                  .toStdString(),
              scrittePrima.join(u'|').toStdString());
    EXPECT_EQ(ContaRighe(riparato, QStringLiteral("Punti_battuti")), RigheLetture);
}

} // namespace
} // namespace gravo::db
