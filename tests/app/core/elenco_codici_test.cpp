/*
 * Checks how a list tag is parsed and how it then drives a list of codes. LeggiTagElenco yields
 * the table and the fields, AggiornaLista turns them into display rows, and ValoreScelto turns a
 * chosen row back into a stored value. The chosen row goes back as plain text together with the
 * code width, 10 here. The list tests share a fixture whose archive holds four rows of Relazioni.
 */
#include "app/core/elenco_codici.h"
#include "platform/errore.h"
#include "support/archivio_prova.h"
#include "support/stampa_qt.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(LeggiTagElenco, TagCortoETagLungo) {
    // "AOLB2802" gives table 28 and description field 02, and the code field is 1 without being
    // spelled out. "AOLC300103" spells all three: 30, 01, 03.
    const TagElenco corto = LeggiTagElenco("AOLB2802");
    EXPECT_EQ(corto.tabella, 28);
    EXPECT_EQ(corto.campoCodice, 1);
    EXPECT_EQ(corto.campoDescrizione, 2);
    EXPECT_FALSE(corto.conPrefisso);
    EXPECT_FALSE(corto.nuovoCodice());
    const TagElenco lungo = LeggiTagElenco("AOLC300103");
    EXPECT_EQ(lungo.tabella, 30);
    EXPECT_EQ(lungo.campoCodice, 1);
    EXPECT_EQ(lungo.campoDescrizione, 3);
    EXPECT_TRUE(lungo.conPrefisso);
    EXPECT_TRUE(LeggiTagElenco("MOLZ2702").nuovoCodice());
}

class ElencoRelazioni : public ::testing::Test {
protected:
    void SetUp() override {
        db::Database& a = *archivio.stato.DbArchivio;
        // The rows go in out of key order, so a list in insertion order would fail. ALTRO has a
        // null description and text; LUNGA has 45 characters where the list shows 40.
        prova::AggiungiRiga(a, "Relazioni", {"STD2      ", "std2", "Frazionamento", "Testo 2"});
        prova::AggiungiRiga(a, "Relazioni", {"STD1      ", "std1", "Tipo mappale", "Testo 1"});
        prova::AggiungiRiga(a, "Relazioni", {"ALTRO     ", "altro", QVariant(), QVariant()});
        prova::AggiungiRiga(a, "Relazioni",
                            {"LUNGA     ", "lunga", QString(45, u'X'), "Testo lungo"});
    }
    prova::ArchivioProva archivio;
};

TEST_F(ElencoRelazioni, RigheInOrdineDiChiaveECodiceRestituito) {
    const TagElenco tag = LeggiTagElenco("AOLB2702");
    const ElencoCodici elenco = AggiornaLista(archivio.stato, tag, {});
    EXPECT_EQ(elenco.larghezzaCodice, 10);
    // Each row is the code padded to 10, then " - " and the description in lower case.
    EXPECT_EQ(elenco.righe,
              QStringList({"ALTRO      - ", "LUNGA      - " + QString(40, u'x'),
                           "STD1       - tipo mappale", "STD2       - frazionamento"}));
    EXPECT_EQ(ValoreScelto(archivio.stato, tag, elenco.righe[2], 10), "STD1      ");

    const TagElenco testo = LeggiTagElenco("MOLZ2702");
    // The same row under another tag gives the text instead of the code. A null text comes back as
    // one blank, an empty row as an empty string.
    EXPECT_EQ(ValoreScelto(archivio.stato, testo, elenco.righe[2], 10), "Testo 1");
    EXPECT_EQ(ValoreScelto(archivio.stato, testo, elenco.righe[0], 10), " ") << "Null text";
    EXPECT_EQ(ValoreScelto(archivio.stato, testo, QString(), 10), "");
}

TEST_F(ElencoRelazioni, PrefissoEDescrizioniPiene) {
    TagElenco tag = LeggiTagElenco("AOLC27010201");
    EXPECT_EQ(AggiornaLista(archivio.stato, tag, "STD").righe,
              QStringList({"STD1       - tipo mappale", "STD2       - frazionamento"}));
    // This tag drops a row without a description, while AOLB2702 listed ALTRO with nothing after
    // the dash.
    EXPECT_EQ(AggiornaLista(archivio.stato, tag, "A").righe, QStringList())
        << "ALTRO has no description";
    EXPECT_EQ(AggiornaLista(archivio.stato, tag, "Q").righe, QStringList());

    tag.tabella = 0;
    EXPECT_THROW(AggiornaLista(archivio.stato, tag, {}), Errore) << "no job open";
}

} // namespace
} // namespace gravo
