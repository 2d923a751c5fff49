/*
 * Checks the data-entry procedures on ModuloMemoria forms and a test archive. Each box's Tag and
 * MaxLength steer how its text is checked and how it enters the record key that CostruisciChiave
 * builds. ScriviRecord stores the boxes under that key, LeggiRecord brings them back and
 * CancellaRecord removes them. The table must be opened with ApriTabellaModulo before these calls
 * and closed with ChiudiTabellaModulo after them.
 */
#include "app/core/controllo_campo.h"
#include "app/core/formatta_migliaia.h"
#include "app/core/modulo_memoria.h"
#include "app/core/record_modulo.h"
#include "app/core/schema_tabella.h"
#include "app/core/tabelle_modulo.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/archivio_prova.h"
#include "support/stampa_qt.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::ModuloMemoria;

TEST(CostruisciChiave, OgniCasellaDaLaSuaParteDiLarghezzaFissa) {
    struct Caso {
        std::vector<ModuloMemoria::Casella> caselle;
        QString chiave;
    };
    // Text parts are put in upper case and padded on the right, numbers are padded on the left,
    // and a number too long keeps its last digits: "12345" in width 2 gives "45". Dates turn into
    // year, month, day so that keys sort by time, or into the year alone with TOLD-. An empty
    // number box empties the whole key, though a text box of blanks still fills its width.
    const Caso casi[] = {
        {{{"AOL", 4, "ab"}}, "AB  "},
        {{{"IOL", 5, "12"}}, "   12"},
        {{{"IOL", 2, "12345"}}, "45"},
        {{{"DOL", 6, "-1.5"}}, "  -1.5"},
        {{{"TOLD+", 10, "12/03/2020"}}, "20200312"},
        {{{"TOLD-", 10, "12/03/2020"}}, "2020"},
        {{{"AOL", 4, "h5"}, {"LOL", 3, "-7"}}, "H5   -7"},
        {{{"AOL", 4, "   "}}, "    "},
        {{{"AOL", 4, "ab"}, {"LOL", 3, ""}}, ""},
    };
    for (const Caso& caso : casi) {
        const ModuloMemoria modulo(caso.caselle);
        // The first argument is the index of the last key box, not the number of boxes.
        EXPECT_EQ(CostruisciChiave(static_cast<int>(caso.caselle.size()) - 1, modulo), caso.chiave)
            << caso.caselle[0].tag.toStdString() << " " << caso.caselle[0].testo.toStdString();
    }
}

TEST(ControllaCampo, DataCompletataConLeBarreELAnnoBreve) {
    struct Caso {
        const char* testo;
        bool passa;
        const char* dopo;
    };
    // Two-digit years split between 29 and 30: "010129" becomes 2029 and "010130" becomes 1930. A
    // refused text, such as 31 February or a date without its leading zeros, stays as typed, and
    // an empty or blank box passes.
    const Caso casi[] = {
        {"12032020", true, "12/03/2020"},
        {"120320", true, "12/03/2020"},
        {"12/03/45", true, "12/03/1945"},
        {"010129", true, "01/01/2029"},
        {"010130", true, "01/01/1930"},
        {"12/03/2020", true, "12/03/2020"},
        {"1/2/2020", false, "1/2/2020"},
        {"31022020", false, "31022020"},
        {"12", false, "12"},
        {"", true, ""},
        {"   ", true, "   "},
    };
    prova::ArchivioProva archivio;
    for (const Caso& caso : casi) {
        ModuloMemoria modulo({{"TOLD+", 10, caso.testo}});
        EXPECT_EQ(ControllaCampo(archivio.stato, 0, modulo), caso.passa) << caso.testo;
        EXPECT_EQ(modulo.Testo(0), caso.dopo);
    }
}

TEST(ControllaCampo, CaratteriAmmessiConMaiuscoleDistinte) {
    struct Caso {
        const char* tag;
        const char* testo;
        bool passa;
    };
    // The letters after "AOLR" are the ones allowed, taken with their case, so "S" fails where "s"
    // passes. An empty box passes. "sx" passes although "x" alone fails, so the check does not
    // look at every character.
    const Caso casi[] = {
        {"AOLRsn", "s", true}, {"AOLRsn", "x", false},  {"AOLRsn", "S", false},
        {"AOLRsn", "", true},  {"AOLRGCgc", "g", true}, {"AOLRsn", "sx", true},
    };
    prova::ArchivioProva archivio;
    for (const Caso& caso : casi) {
        ModuloMemoria modulo({{caso.tag, 1, caso.testo}});
        EXPECT_EQ(ControllaCampo(archivio.stato, 0, modulo), caso.passa)
            << caso.tag << " " << caso.testo;
    }
}

TEST(ControllaCampo, RicercaMostraLaDescrizioneSoloConLEtichettaOmbra) {
    prova::ArchivioProva archivio;
    // The values are the key, the code and the description. The 2802 in the Tags below matches
    // table 28 and field 2, where "Roma" stands.
    prova::AggiungiRiga(*archivio.stato.DbArchivio, "Codici Comuni", {"H501", "H501", "Roma"});
    ModuloMemoria modulo({{"AOLA2802", 4, "h501", true}, {"AOLA2802", 4, "H501", false}});
    EXPECT_TRUE(ControllaCampo(archivio.stato, 0, modulo));
    EXPECT_EQ(modulo.ombre[0], "Roma");
    EXPECT_FALSE(ControllaCampo(archivio.stato, 1, modulo)) << "no Ombra label";
    // A code that is not found must also clear the label, or "Roma" would stay beside "Z999".
    modulo.ImpostaTesto(0, "Z999");
    EXPECT_FALSE(ControllaCampo(archivio.stato, 0, modulo));
    EXPECT_EQ(modulo.ombre[0], "");
}

TEST(TolleranzaValida, SoloUnNumeroMaggioreDiZero) {
    for (const char* buona : {"0.05", "0,05", " 0.1", "2"})
        EXPECT_TRUE(TolleranzaValida(buona)) << buona;
    // "inf" is listed because a plain conversion to a number may accept it, and it is greater than
    // zero.
    for (const char* cattiva : {"", "0", "-0.1", ".", "-", "1-2", "0.0.1", "inf"})
        EXPECT_FALSE(TolleranzaValida(cattiva)) << cattiva;
}

TEST(FormattaMigliaia, CifreRaggruppatePerTre) {
    // The result has a point for decimals whichever separator came in, at most four decimals, and
    // no zero before the point. In "-123" the sign counts as a character of the grouping, hence "-
    // 123". Text already grouped comes out unchanged, and a number with an exponent is not
    // grouped.
    const std::pair<const char*, const char*> casi[] = {
        {"1234567.891", "1 234 567.891"},
        {"1234567,891", "1 234 567.891"},
        {"0.5", ".5"},
        {"-0,5", "-.5"},
        {"-1234.5", "-1 234.5"},
        {"-123", "- 123"},
        {"0", "0"},
        {"", ""},
        {"1234.56789", "1 234.5679"},
        {"0.00001", "0"},
        {"1 234.5", "1 234.5"},
        {"1E+20", "1E+20"},
        {"-1,5E+19", "-1.5E+19"},
    };
    for (const auto& [testo, atteso] : casi) {
        // FormattaMigliaia changes its argument in place, so it needs a QString of its own.
        QString copia = QString::fromLatin1(testo);
        FormattaMigliaia(copia);
        EXPECT_EQ(copia, atteso) << testo;
    }
}

// The municipality-code form's layout: one key box, three text boxes.
class RecordCodiciComuni : public ::testing::Test {
protected:
    // Position of "Codici Comuni" in NomiTabelle.
    static constexpr int T = 28;
    void SetUp() override { ApriTabellaModulo(archivio.stato, T); }
    void TearDown() override {
        ChiudiTabellaModulo(archivio.stato, T);
        EXPECT_EQ(interazione.errori(), QStringList());
    }
    // Reads the stored field through a recordset of its own, so the checks see the table and not
    // the form. The marker text tells a missing record from an empty field.
    QVariant Campo(const QString& chiave, int campo) {
        db::Recordset rs = ApriTabella(archivio.stato, T);
        rs.Seek("=", chiave);
        return rs.NoMatch() ? QVariant(QStringLiteral("<assente>")) : rs.Fields(campo).Value();
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    // Box i is stored in field i + 1, because field 0 holds the built key. The calls below pass 3
    // as the last box and 0 as the last key box.
    ModuloMemoria modulo{{{"AOLB2802", 4}, {"AOL", 30}, {"AOL", 2}, {"AOL", 4}}};
    RecordCaricato caricato;
    RecordCaricato caricatoAltro;
};

TEST_F(RecordCodiciComuni, ScriveLeggeECancellaPerChiave) {
    modulo.ImpostaTesto(0, "h501");
    LeggiRecord(archivio.stato, T, 3, 0, modulo, caricato);
    EXPECT_EQ(modulo.memorizza, true);
    EXPECT_EQ(modulo.elimina, false) << "a new record";

    modulo.ImpostaTesto(1, "Roma");
    modulo.ImpostaTesto(2, "RM");
    ScriviRecord(archivio.stato, interazione, T, 3, 0, modulo, caricato);
    EXPECT_EQ(Campo("H501", 0), "H501");
    EXPECT_EQ(Campo("H501", 1), "H501") << "the key box's text in upper case";
    EXPECT_EQ(Campo("H501", 4), "") << "an empty text box stores the empty text";
    EXPECT_EQ(modulo.fuochiPrimaCasella, 1);

    // The "x" must be overwritten by the stored "Roma"; an empty box would not show whether the
    // old text goes away.
    ModuloMemoria altro{{{"AOLB2802", 4, "H501"}, {"AOL", 30, "x"}, {"AOL", 2}, {"AOL", 4}}};
    LeggiRecord(archivio.stato, T, 3, 0, altro, caricatoAltro);
    EXPECT_EQ(altro.testi(), QStringList({"H501", "Roma", "RM", ""}));
    EXPECT_EQ(altro.elimina, true);

    altro.ImpostaTesto(0, "ab");
    LeggiRecord(archivio.stato, T, 3, 0, altro, caricatoAltro);
    EXPECT_EQ(altro.testi(), QStringList({"ab", "", "", ""})) << "the typed key stays";

    // A key not in the table gives a beep and deletes nothing. The count must still be 1 after the
    // second deletion, which finds its record.
    CancellaRecord(archivio.stato, interazione, T, 3, 0, altro);
    EXPECT_EQ(interazione.contaBeep(), 1) << "AB is not in the table";
    altro.ImpostaTesto(0, "h501");
    CancellaRecord(archivio.stato, interazione, T, 3, 0, altro);
    EXPECT_EQ(interazione.contaBeep(), 1);
    EXPECT_EQ(altro.testi(), QStringList({"", "", "", ""}));
    EXPECT_EQ(altro.elimina, false);
    EXPECT_EQ(Campo("H501", 0), "<assente>");
}

TEST_F(RecordCodiciComuni, ChiaveVuotaNonScriveENonLegge) {
    modulo.ImpostaTesto(1, "Roma");
    // With no key the read stops before it touches the buttons, and the write beeps, returns the
    // focus to box 0 and adds no row.
    LeggiRecord(archivio.stato, T, 3, 0, modulo, caricato);
    EXPECT_FALSE(modulo.memorizza.has_value()) << "the buttons keep their state";
    ScriviRecord(archivio.stato, interazione, T, 3, 0, modulo, caricato);
    EXPECT_EQ(interazione.contaBeep(), 1);
    EXPECT_EQ(modulo.fuochiPrimaCasella, 1);
    EXPECT_EQ(TabellaModulo(archivio.stato, T).RecordCount(), 0);
}

// Numbers and dates: stored through the locale's separator, shown grouped with "." and as
// dd/mm/yyyy; an empty number or date stores Null.
TEST(RecordNumeri, NumeriEDateTraCaselleECampi) {
    prova::ArchivioProva archivio;
    // The free position 25 gets its name first, because ApriTabellaModulo is given only the
    // number. The table must also exist before it is opened.
    archivio.stato.NomiTabelle[25] = "Misure";
    static constexpr CampoSchema campi[] = {
        CampoSchema::Chiave(5),
        CampoSchema::Numero("Numero", db::dbLong),
        CampoSchema::Numero("Distanza", db::dbDouble),
        CampoSchema::Numero("Data", db::dbDate),
        CampoSchema::Numero("Quota", db::dbSingle),
    };
    CreaTabellaSchema(*archivio.stato.DbArchivio, {"Misure", campi});
    ApriTabellaModulo(archivio.stato, 25);
    InterazioneScritta interazione;

    // "1 234,5" has to lose its grouping blank and its comma to be stored as 1234.5. The key box
    // is stored twice, as the key and as the number 12.
    ModuloMemoria modulo{
        {{"IOL", 5, "12"}, {"DOL", 10, "1 234,5"}, {"TOLD+", 10, "01/02/2021"}, {"SOL", 10, ""}}};
    RecordCaricato caricato;
    ScriviRecord(archivio.stato, interazione, 25, 3, 0, modulo, caricato);
    db::Recordset rs = ApriTabella(archivio.stato, 25);
    // The key is five wide and padded on the left, as the IOL box with MaxLength 5 builds it.
    rs.Seek("=", "   12");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Fields(1).Value().toInt(), 12);
    EXPECT_DOUBLE_EQ(rs.Fields(2).Value().toDouble(), 1234.5);
    EXPECT_EQ(rs.Fields(3).Value().toDate(), QDate(2021, 2, 1));
    EXPECT_TRUE(rs.Fields(4).Value().isNull());

    // The "x" in the last box shows that a Null field empties the box.
    ModuloMemoria letto{{{"IOL", 5, "12"}, {"DOL", 10}, {"TOLD+", 10}, {"SOL", 10, "x"}}};
    LeggiRecord(archivio.stato, 25, 3, 0, letto, caricato);
    EXPECT_EQ(letto.testi(), QStringList({"12", "1 234.5", "01/02/2021", ""}));
    ChiudiTabellaModulo(archivio.stato, 25);
}

TEST(CercaValore, VuotoSenzaChiaveOTabellaEBlankPerNull) {
    prova::ArchivioProva archivio;
    // Only two values are given, so field 2 stays Null. CercaValore answers a Null with one blank
    // and a record not found with the empty text, which lets a caller tell them apart.
    prova::AggiungiRiga(*archivio.stato.DbArchivio, "Codici Comuni", {"A001", "A001"});
    EXPECT_EQ(CercaValore(archivio.stato, 28, "A001", 1), "A001");
    EXPECT_EQ(CercaValore(archivio.stato, 28, "A001", 2), " ") << "Null";
    EXPECT_EQ(CercaValore(archivio.stato, 28, "   ", 1), "");
    EXPECT_EQ(CercaValore(archivio.stato, 28, "B002", 1), "");
    EXPECT_EQ(CercaValore(archivio.stato, 0, "1", 1), "") << "no job open";
    EXPECT_EQ(CercaValore(archivio.stato, 29, "A001", 1), "") << "no such table";
    EXPECT_EQ(CercaValore(archivio.stato, 31, "A001", 1), "");
}

} // namespace
} // namespace gravo
