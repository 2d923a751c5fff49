// The layer-style table's rows: the closing's rewrite by shape type (read back by the sqlite3
// tool), its refusal of a layer it cannot store, and the readings of the backgrounds and of a
// base theme's style.
#include "map/core/stili_layer.h"

#include "app/core/archivio.h"
#include "map/core/verifica_db_pf.h"
#include "platform/db/db_engine.h"
#include "platform/errore.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

class StiliLayerTest : public ::testing::Test {
protected:
    StiliLayerTest() : percorso(cartella.file(QStringLiteral("GRAVO.MDB"))) {
        CreaArchivio(percorso);
        archivio = db::OpenDatabase(percorso);
        VerificaDB_PF(*archivio);
    }
    static StileLayer Stile(const char* nome, const char* gruppo, int forma) {
        StileLayer s;
        s.layer = QString::fromLatin1(nome);
        s.gruppo = QString::fromLatin1(gruppo);
        s.percorso = QStringLiteral("/dati/") + s.layer;
        s.tipoForma = forma;
        s.colore = 8421504;
        s.stile = 1;
        s.dimensione = 2.5;
        s.contorno = true;
        s.coloreContorno = 255;
        return s;
    }
    QString Tabella(const char* colonne) const {
        return prova::Sqlite3(percorso, QStringLiteral("SELECT %1 FROM PF_LAYER ORDER BY Layer;")
                                            .arg(QString::fromLatin1(colonne)))
            .value_or(QString());
    }

    prova::CartellaProva cartella;
    QString percorso;
    std::optional<db::Database> archivio;
};

TEST_F(StiliLayerTest, RewriteStoresTheSymbolFieldsOfEachShapeType) {
    StileLayer invisibile = Stile("zeta", "Sfondo", FormaPunti);
    invisibile.visibile = false;
    RiscriviPFLayer(*archivio, {Stile("vecchio", "Sfondo", FormaLinee)});
    RiscriviPFLayer(*archivio,
                    {invisibile, Stile("linee", "Base", FormaLinee),
                     Stile("poligoni", "Sfondo", FormaPoligoni), Stile("immagine", "Sfondo", 0)});
    // Layer, group, visible, colour, style, size, outline, outline colour; label fields Null.
    EXPECT_EQ(Tabella("Layer, Nome, Stato, Symbol_Color, Symbol_Style, quote(Symbol_Size), "
                      "quote(Symbol_Outline), quote(Symbol_OutlineColor), quote(LabelField), "
                      "quote(Descrizione)"),
              "immagine|Sfondo|1|8421504|1|NULL|NULL|NULL|NULL|NULL\n"
              "linee|Base|1|8421504|1|2.5|NULL|NULL|NULL|NULL\n"
              "poligoni|Sfondo|1|8421504|1|NULL|1|255|NULL|NULL\n"
              "zeta|Sfondo|0|8421504|1|2.5|1|255|NULL|NULL\n");

    // An empty map leaves the table empty.
    RiscriviPFLayer(*archivio, {});
    EXPECT_EQ(Tabella("Layer"), "");
}

TEST_F(StiliLayerTest, ALayerThatCannotBeStoredLeavesTheTableAsItWas) {
    RiscriviPFLayer(*archivio, {Stile("punti", "Base", FormaPunti)});
    StileLayer senzaGruppo = Stile("strade", "", FormaLinee);
    const struct {
        const char* caso;
        std::vector<StileLayer> stili;
        const char* messaggio;
    } casi[] = {
        {"doppio",
         {Stile("catasto", "Sfondo", FormaLinee), Stile("CATASTO", "Sfondo", FormaLinee)},
         "Il layer \"CATASTO\" non si può memorizzare: un altro layer della mappa ha lo stesso "
         "nome."},
        {"lungo",
         {Stile(std::string(51, 'x').c_str(), "Sfondo", FormaLinee)},
         "il nome supera i 50 caratteri"},
        {"senza gruppo",
         {Stile("linee", "Base", FormaLinee), senzaGruppo},
         "Il layer \"strade\" non si può memorizzare: manca il gruppo"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        EXPECT_TRUE(ControllaStiliLayer(caso.stili).contains(QString::fromUtf8(caso.messaggio)))
            << ControllaStiliLayer(caso.stili).toStdString();
        EXPECT_THROW(RiscriviPFLayer(*archivio, caso.stili), Errore);
        EXPECT_EQ(Tabella("Layer"), "punti\n");
    }
}

// The labels go to the Label fields (read by the sqlite3 tool) and come back whole; a height
// from the data's field is stored Null, a font too long for its column is left to the default.
TEST_F(StiliLayerTest, LabelsStoredWithTheSymbol) {
    StileLayer punti = Stile("punti", "Base", FormaPunti);
    punti.etichette = EtichetteLayer{"Punto", true, 16711680, "Courier New", std::nullopt, 3, 6};
    StileLayer pozzi = Stile("pozzi", "Sfondo", FormaPunti);
    pozzi.etichette = EtichetteLayer{"NOME", false, 255, QString(51, u'f'), 9.5, 1, 1};
    RiscriviPFLayer(*archivio, {punti, pozzi});
    EXPECT_EQ(Tabella("Layer, LabelField, LabelStato, LabelColor, quote(LabelFont), "
                      "quote(LabelHeight), LabelHorzAlignment, LabelVertAlignment"),
              "pozzi|NOME|0|255|NULL|9.5|1|1\n"
              "punti|Punto|1|16711680|'Courier New'|NULL|3|6\n");
    const std::optional<StileLayer> letto = CercaStileLayer(*archivio, QStringLiteral("punti"));
    ASSERT_TRUE(letto && letto->etichette);
    EXPECT_EQ(*letto->etichette, *punti.etichette);
    ASSERT_TRUE(LeggiSfondiPFLayer(*archivio).front().etichette);
    EXPECT_EQ(LeggiSfondiPFLayer(*archivio).front().etichette->altezza, 9.5);
}

// The closing stores every layer it can: the one that cannot is named, the others kept.
TEST_F(StiliLayerTest, WhatCanBeStoredIsStored) {
    QStringList problemi;
    const auto stili = StiliMemorizzabili(
        {Stile("punti", "Base", FormaPunti), Stile(std::string(51, 'x').c_str(), "Sfondo", 22),
         Stile("strade", "Sfondo", FormaLinee), Stile("STRADE", "Sfondo", FormaLinee)},
        problemi);
    ASSERT_EQ(stili.size(), 2u);
    EXPECT_EQ(stili[1].layer, "strade");
    ASSERT_EQ(problemi.size(), 2);
    EXPECT_TRUE(problemi[0].contains("il nome supera i 50 caratteri"));
    EXPECT_TRUE(problemi[1].contains("\"STRADE\""));
    RiscriviPFLayer(*archivio, stili);
    EXPECT_EQ(Tabella("Layer"), "punti\nstrade\n");
}

TEST_F(StiliLayerTest, BackgroundsComeBackByNameAndABaseThemeBySeek) {
    StileLayer linee = Stile("linee", "Base", FormaLinee);
    StileLayer strade = Stile("strade", "Sfondo", FormaLinee);
    StileLayer catasto = Stile("catasto", "Sfondo", FormaPoligoni);
    RiscriviPFLayer(*archivio, {strade, linee, catasto});
    const std::vector<StileLayer> sfondi = LeggiSfondiPFLayer(*archivio);
    ASSERT_EQ(sfondi.size(), 2u);
    // What was not stored for the shape type reads back as nothing.
    catasto.tipoForma = 0;
    catasto.dimensione.reset();
    strade.tipoForma = 0;
    strade.contorno.reset();
    strade.coloreContorno.reset();
    EXPECT_EQ(sfondi[0], catasto);
    EXPECT_EQ(sfondi[1], strade);
    const std::optional<StileLayer> trovato = CercaStileLayer(*archivio, QStringLiteral("LINEE"));
    ASSERT_TRUE(trovato);
    EXPECT_EQ(trovato->layer, "linee");
    EXPECT_EQ(trovato->dimensione, 2.5);
    EXPECT_FALSE(CercaStileLayer(*archivio, QStringLiteral("punti")));
}

} // namespace
} // namespace gravo
