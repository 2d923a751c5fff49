// The field-book record editors: each takes a record's fields text and gives back the text
// rebuilt from its boxes after "&Chiudi" or Esc, nothing after the close box. Every record of
// a real field book comes back unchanged when nothing is edited.
#include "app/core/stato_programma.h"
#include "app/ui/f6.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/file_testo.h"
#include "pregeo/core/campi_editori.h"
#include "pregeo/ui/editori_record.h"
#include "pregeo/ui/frm_riga0.h"
#include "pregeo/ui/frm_riga1.h"
#include "pregeo/ui/frm_riga2.h"
#include "pregeo/ui/frm_riga6.h"
#include "pregeo/ui/frm_riga8.h"
#include "pregeo/ui/frm_riga9.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/scrivi_casella.h"
#include "support/testi_tagliati.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::Digita;
using prova::Scrivi;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

enum class Chiusura { Chiudi, Esc, Croce, Invio };

class EditoriRecordTest : public ::testing::Test {
protected:
    EditoriRecordTest() {
        prova::AggiungiRiga(*archivio.stato.DbArchivio, "Codici Comuni",
                            {"A123", "A123", "ABANO TERME", "PD", "0001"});
    }
    void TearDown() override { EXPECT_EQ(interazione.errori(), QStringList()); }

    template <class Editor> std::unique_ptr<Editor> Apri(const QString& campi) {
        auto editor = std::make_unique<Editor>(archivio.stato, interazione, nullptr, campi);
        editor->show();
        prova::Riattiva(editor.get());
        return editor;
    }
    static std::optional<QString> Chiudi(ModuloRiga& editor, Chiusura chiusura) {
        switch (chiusura) {
        case Chiusura::Chiudi:
            QTest::mouseClick(editor.BtUscita(), Qt::LeftButton);
            break;
        case Chiusura::Esc:
            QTest::keyClick(editor.focusWidget() ? editor.focusWidget() : &editor, Qt::Key_Escape);
            break;
        case Chiusura::Croce:
            editor.close();
            break;
        case Chiusura::Invio:
            QTest::keyClick(editor.focusWidget() ? editor.focusWidget() : &editor, Qt::Key_Return);
            break;
        }
        EXPECT_FALSE(editor.isVisible());
        return editor.Risultato();
    }
    // Types at the end of the box's text and leaves the box.
    static void Aggiungi(QWidget* casella, const QString& testo) {
        casella->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(casella, Qt::Key_End);
        QTest::keyClicks(casella, testo);
        QTest::keyClick(casella, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void Clic(QAbstractButton* opzione) {
        QTest::mouseClick(opzione, Qt::LeftButton, {}, QPoint(4, opzione->height() / 2));
    }
    static void Scheda(QTabBar* schede, int scheda) {
        QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(scheda).center());
    }

    // One case of an editor: the fields text in, what the user does, how the window is
    // closed, the text out (nothing: the row keeps its text).
    template <class Editor> struct Caso {
        const char* nome;
        QString campi;
        std::function<void(Editor&)> azione;
        Chiusura chiusura;
        std::optional<QString> atteso;
    };
    template <class Editor> void Esegui(const std::vector<Caso<Editor>>& casi) {
        for (const auto& caso : casi) {
            SCOPED_TRACE(caso.nome);
            auto editor = Apri<Editor>(caso.campi);
            if (caso.azione)
                caso.azione(*editor);
            EXPECT_EQ(Chiudi(*editor, caso.chiusura), caso.atteso);
        }
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
};

// Every record of a field book, opened from the double click's dispatcher and closed with
// "&Chiudi" untouched, comes back exactly; the three-field reading is refused with its count.
// Then the records whose boxes cannot show them whole: a note longer than its box, a title in
// lower case, list values no entry matches, fields beyond those an editor shows.
TEST_F(EditoriRecordTest, UntouchedRecordsComeBackExactly) {
    QStringList righe;
    for (const RigaTesto& riga : LeggiFileTesto(prova::fixture(U("transfer/libretto8.dat"))))
        righe.append(riga.testo);
    ASSERT_EQ(righe.size(), 14);
    righe << U("1|S1|1.550|") + QString(55, u'n') + U("|")
          << U("0|01022024|1|A123|12|1|mario|geometra|BO|") << U("9|50|12|30|1000000||XX|n|")
          << U("9|50|10|100|1000000|v|FR|n|in piu|") << U("6|nota|oltre|")
          << U("2|101|1.0000|50|45.6789|1.600|n|")
          << U("8|PF02|5000|1234.567|08|nota pf|")         // north without "."
          << U("8|12|5000.1|1234.5|20|2019123456=7|nota|") // reference
          << U("8|13|5000.1|1234.5|nota utente|")          // user point with a note
          << U("8|14|5000.1|1234.5||x|")                   // "Tipo senza Misure"
          << U("8|Q1|101.25|02|quota|") << U("8|Q1|5000|1234|") << U("8|Q2|99|")
          << U("8|PF03|1.0|2.0|99||");
    for (const QString& riga : righe) {
        SCOPED_TRACE(riga.toStdString());
        ModelloGriglia griglia;
        griglia.setCols(2);
        griglia.setRows(2);
        griglia.setTextMatrix(1, 0, riga.left(1));
        griglia.setTextMatrix(1, 1, riga.mid(2));
        griglia.setRow(1);
        const EditorRecord editor = EditorDellaRiga(griglia);
        const bool aperto = editor != EditorRecord::Nessuno && riga != U("2|202|70.0000|nota|");
        if (riga == U("2|202|70.0000|nota|"))
            interazione.attendiMessaggio(MessaggioLetturaNonAperta(3));
        const auto chiudi = prova::QuandoModale<ModuloRiga>([](ModuloRiga* modulo) {
            EXPECT_EQ(prova::TestiTagliati(modulo), QStringList());
            modulo->BtUscita()->click();
        });
        const auto campi =
            ModificaRecord(archivio.stato, interazione, nullptr, editor, riga.mid(2));
        EXPECT_EQ(campi, aperto ? std::optional(riga.mid(2)) : std::nullopt);
    }
}

// Each editor, opened as the double click opens it, takes the keys typed at once into its
// first box the user can type in (a point's identifier waits for its kind: the coordinates
// come first). The note's one box then closes with Enter, keeping what was typed.
TEST_F(EditoriRecordTest, KeysTypedAtOnceGoIntoTheFirstBox) {
    const struct {
        EditorRecord editor;
        const char* campi;
        int casella;
        const char* digitato;
        std::optional<QString> atteso; // after Enter in the box; nothing: closed by its close box
    } casi[] = {
        {EditorRecord::Nota, "", 0, "nota nuova", U("nota nuova|")},
        {EditorRecord::Nota, "vecchia|", 0, "nuova", U("nuova|")},
        {EditorRecord::Intestazione, "", FrmRiga0::Data, "01022024", std::nullopt},
        {EditorRecord::Stazione, "", FrmRiga1::Identificativo, "S1", std::nullopt},
        {EditorRecord::Lettura, "101|1.0000|45.678||", FrmRiga2::Punto, "102", std::nullopt},
        {EditorRecord::Punto, "13|5000.1|1234.5|nota|", FrmRiga8::Nord, "5000.2", std::nullopt},
        {EditorRecord::Parametri, "", FrmRiga9::Quota, "25", std::nullopt},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.campi);
        SCOPED_TRACE(static_cast<int>(caso.editor));
        QString scritto;
        bool aperto = false;
        const auto digita = prova::QuandoModale<ModuloRiga>([&](ModuloRiga* e) {
            aperto = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(e));
            QCoreApplication::processEvents();
            QWidget* fuoco = QApplication::focusWidget();
            EXPECT_EQ(fuoco, e->Dati(caso.casella))
                << (fuoco ? fuoco->metaObject()->className() : "none");
            QTest::keyClicks(fuoco ? fuoco : e, U(caso.digitato));
            scritto = e->Testo(caso.casella);
            if (caso.atteso)
                QTest::keyClick(fuoco ? fuoco : e, Qt::Key_Return);
            if (e->isVisible())
                e->close();
        });
        const auto campi =
            ModificaRecord(archivio.stato, interazione, nullptr, caso.editor, U(caso.campi));
        EXPECT_TRUE(aperto);
        EXPECT_EQ(scritto, U(caso.digitato));
        if (caso.atteso) {
            EXPECT_EQ(campi, caso.atteso);
        }
    }
}

TEST_F(EditoriRecordTest, Header) {
    const auto data = [](const char* testo) {
        return [testo](FrmRiga0& e) { Scrivi(e.Dati(FrmRiga0::Data), U(testo)); };
    };
    Esegui<FrmRiga0>({
        {"new row", U(""), nullptr, Chiusura::Chiudi, U("|||0000|||||")},
        // A header not read (fewer than two "|") comes back as it came while nothing is typed;
        // a box typed in writes the whole record.
        {"a single |: nothing read", U("15032024|"), nullptr, Chiusura::Chiudi, U("15032024|")},
        {"no | at all", U("15032024"), nullptr, Chiusura::Esc, U("15032024")},
        {"a single | and a protocol typed", U("15032024|"),
         [](FrmRiga0& e) { Scrivi(e.Dati(FrmRiga0::Protocollo), U("2")); }, Chiusura::Chiudi,
         U("|2||0000|||||")},
        {"typed date", U("|||0000|||||"), data("01022024"), Chiusura::Chiudi,
         U("01022024|||0000|||||")},
        {"date emptied", U("01022024|||0000|||||"), data(""), Chiusura::Esc, U("|||0000|||||")},
        {"sheet 7", U("|||0000|||||"),
         [](FrmRiga0& e) { Scrivi(e.Dati(FrmRiga0::Foglio), U("7")); }, Chiusura::Esc,
         U("|||0070|||||")},
        {"title chosen", U("|||0000|||geometra||"),
         [](FrmRiga0& e) {
             EXPECT_EQ(e.Combo1()->currentIndex(), -1);
             e.Combo1()->setCurrentIndex(3);
         },
         Chiusura::Chiudi, U("|||0000|||GEOMETRA||")},
        {"close box", U("01022024|1|A123|0120|p|t|GEOMETRA|BO|"), data("02022024"), Chiusura::Croce,
         std::nullopt},
    });
}

// The date shows with "/" and a text that is no date keeps the focus with the hint; the
// municipality's name shows once a box is left, and a code not in the archive is accepted.
TEST_F(EditoriRecordTest, HeaderDateAndMunicipality) {
    auto e = Apri<FrmRiga0>(U("01022024|1|A123|0120|p|t|GEOMETRA|BO|"));
    EXPECT_EQ(e->Testo(FrmRiga0::Data), U("01/02/2024"));
    EXPECT_EQ(e->Combo1()->currentText(), U("GEOMETRA"));
    EXPECT_EQ(e->Ombra(FrmRiga0::CodiceComune)->text(), U(""));
    Scrivi(e->Dati(FrmRiga0::Protocollo), U("2"));
    EXPECT_EQ(e->Ombra(FrmRiga0::CodiceComune)->text(), U("ABANO TERME"));
    Scrivi(e->Dati(FrmRiga0::CodiceComune), U("Z999"));
    EXPECT_EQ(e->Ombra(FrmRiga0::CodiceComune)->text(), U(""));
    // F6 opens no picker; a double click does, and the chosen code replaces the box's text.
    bool elencoConF6 = false;
    {
        const auto guardia = prova::QuandoModale<F6>([&elencoConF6](F6* elenco) {
            elencoConF6 = true;
            elenco->reject();
        });
        QTest::keyClick(e->Dati(FrmRiga0::CodiceComune), Qt::Key_F6);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(elencoConF6);
    const auto scegli = prova::QuandoModale<F6>([](F6* elenco) {
        elenco->Lista()->setCurrentRow(0);
        QTest::keyClick(elenco->Lista(), Qt::Key_Return);
    });
    QTest::mouseDClick(e->Dati(FrmRiga0::CodiceComune), Qt::LeftButton);
    EXPECT_EQ(e->Testo(FrmRiga0::CodiceComune), U("A123"));
    prova::Riattiva(e.get());
    Scrivi(e->Dati(FrmRiga0::Data), U("31022024"));
    EXPECT_TRUE(e->Dati(FrmRiga0::Data)->hasFocus());
    EXPECT_EQ(interazione.ultimoStato(),
              U("Valore non accettato: una data gg/mm/aaaa (es. 12/03/2020)"));
    Scrivi(e->Dati(FrmRiga0::Data), U("29022024"));
    EXPECT_EQ(Chiudi(*e, Chiusura::Chiudi), U("29022024|2|A123|0120|p|t|GEOMETRA|BO|"));
}

// "|" is neither typed nor pasted, with a beep and the reason in the status bar; a number box
// takes "," as its decimal point, typed and pasted.
TEST_F(EditoriRecordTest, StationAndNoteRefuseTheSeparator) {
    Esegui<FrmRiga1>({
        {"new row", U(""), nullptr, Chiusura::Chiudi, U("|||")},
        {"comma height", U("S1|1.550|CHIODO|"),
         [](FrmRiga1& e) { Scrivi(e.Dati(FrmRiga1::AltezzaStrumento), U("1,55")); }, Chiusura::Esc,
         U("S1|1.55|CHIODO|")},
        {"pasted comma", U("S1||CHIODO|"),
         [](FrmRiga1& e) {
             QApplication::clipboard()->setText(U("1,6"));
             e.Dati(FrmRiga1::AltezzaStrumento)->setFocus();
             QTest::keyClick(e.Dati(FrmRiga1::AltezzaStrumento), Qt::Key_V, Qt::ControlModifier);
         },
         Chiusura::Chiudi, U("S1|1.6|CHIODO|")},
        {"close box", U("S1|1.550|CHIODO|"),
         [](FrmRiga1& e) { Scrivi(e.Dati(FrmRiga1::Nota), U("altro")); }, Chiusura::Croce,
         std::nullopt},
    });
    const int beep = interazione.contaBeep();
    auto nota = Apri<FrmRiga6>(U("nota|"));
    Scrivi(nota->Dati(0), U("a|b"));
    EXPECT_EQ(interazione.contaBeep(), beep + 1);
    EXPECT_TRUE(interazione.ultimoStato().contains(U(AvvisoSeparatore)));
    QApplication::clipboard()->setText(U("x|y"));
    nota->Dati(0)->setFocus();
    QTest::keyClick(nota->Dati(0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(interazione.contaBeep(), beep + 2);
    EXPECT_EQ(Chiudi(*nota, Chiusura::Esc), U("ab|"));
    EXPECT_EQ(interazione.ultimoStato(), U("Pronto"))
        << "the refusal's reason goes with the window";
    // The note is the editor's one box: Enter in it closes the editor as "&Chiudi" does.
    Esegui<FrmRiga6>({{"new row", U(""), nullptr, Chiusura::Chiudi, U("|")},
                      {"enter", U("nota|"),
                       [](FrmRiga6& e) {
                           e.Dati(0)->setFocus();
                           QTest::keyClick(e.Dati(0), Qt::Key_End);
                           QTest::keyClicks(e.Dati(0), U(" bis"));
                       },
                       Chiusura::Invio, U("nota bis|")}});
}

TEST_F(EditoriRecordTest, Parameters) {
    Esegui<FrmRiga9>({
        {"new row", U(""), nullptr, Chiusura::Chiudi, U("||||9.00-G,Stda 3.13|||")},
        {"update MC", U("50|10|100|1000000|v|MC|n|"),
         [](FrmRiga9& e) {
             EXPECT_EQ(e.Combo1()->currentText(), U("Mappale per nuova Costr. (MC)"));
             EXPECT_EQ(e.Combo4()->currentText(), U("10"));
         },
         Chiusura::Chiudi, U("50|10|100|1000000|v|MC|n|")},
        {"other choices", U("50|10|100|1000000|v|MC|n|"),
         [](FrmRiga9& e) {
             e.Combo1()->setCurrentIndex(4);
             e.Combo3()->setCurrentIndex(1);
         },
         Chiusura::Esc, U("50|10|20|1000000|v|PA|n|")},
        {"empty version kept", U("50|10|100|1000000||FR||"), nullptr, Chiusura::Chiudi,
         U("50|10|100|1000000||FR||")},
    });
}

TEST_F(EditoriRecordTest, ReadingTabs) {
    const auto scheda = [](int s) { return [s](FrmRiga2& e) { Scheda(e.TabStrip1(), s); }; };
    Esegui<FrmRiga2>({
        {"new row", U(""), nullptr, Chiusura::Chiudi, U("||||")},
        {"four fields", U("101|1.0000|45.678||"),
         [](FrmRiga2& e) {
             EXPECT_EQ(e.TabStrip1()->currentIndex(), FrmRiga2::Ridotta);
             EXPECT_FALSE(e.Dati(FrmRiga2::Zenit)->isVisible());
             EXPECT_FALSE(e.Dati(FrmRiga2::AltezzaMira)->isVisible());
             EXPECT_EQ(e.Deslbl(FrmRiga2::Distanza)->text(), U(" Distanza ridotta:"));
         },
         Chiusura::Chiudi, U("101|1.0000|45.678||")},
        {"six to five", U("101|1.0000|99.1|45.678|1.6|n|"), scheda(FrmRiga2::Inclinata),
         Chiusura::Chiudi, U("101|1.0000|99.1|45.678|n|")},
        {"six to five to six", U("101|1.0000|99.1|45.678|1.6|n|"),
         [](FrmRiga2& e) {
             Scheda(e.TabStrip1(), FrmRiga2::Inclinata);
             EXPECT_FALSE(e.Dati(FrmRiga2::AltezzaMira)->isVisible());
             Scheda(e.TabStrip1(), FrmRiga2::ConAltezza);
         },
         Chiusura::Esc, U("101|1.0000|99.1|45.678|1.6|n|")},
        {"four to five", U("101|1.0000|45.678|n|"),
         [](FrmRiga2& e) {
             Scheda(e.TabStrip1(), FrmRiga2::Inclinata);
             EXPECT_EQ(e.Deslbl(FrmRiga2::Distanza)->text(), U(" Distanza inclinata:"));
             Scrivi(e.Dati(FrmRiga2::Zenit), U("99,5"));
         },
         Chiusura::Chiudi, U("101|1.0000|99.5|45.678|n|")},
    });
}

// Another tab converts the reading as the book's buttons do, never relabels it: a slope
// distance of 41.247 at zenith 90 is reduced to 41.247·sin(90 gon) = 40.739 (worked by hand);
// a reduced distance becomes a horizontal sight's slope distance (zenith 100). Losing a zenith
// asks (No keeps the form); a slope distance without a zenith cannot be reduced and is refused.
TEST_F(EditoriRecordTest, ReadingTabsConvertTheReading) {
    {
        auto e = Apri<FrmRiga2>(U("101|1.0000|90.0000|41.247|n|"));
        interazione.attendiDomanda(U(DomandaCambioForma), false);
        Scheda(e->TabStrip1(), FrmRiga2::Ridotta);
        EXPECT_EQ(e->TabStrip1()->currentIndex(), FrmRiga2::Inclinata);
        EXPECT_EQ(e->Testo(FrmRiga2::Distanza), U("41.247"));
        interazione.attendiDomanda(U(DomandaCambioForma), true);
        Scheda(e->TabStrip1(), FrmRiga2::Ridotta);
        EXPECT_EQ(e->Deslbl(FrmRiga2::Distanza)->text(), U(" Distanza ridotta:"));
        EXPECT_EQ(e->Testo(FrmRiga2::Distanza), U("40.739"));
        EXPECT_EQ(Chiudi(*e, Chiusura::Chiudi), U("101|1.0000|40.739|n|"));
    }
    {
        auto e = Apri<FrmRiga2>(U("101|1.0000|40.739|n|"));
        Scheda(e->TabStrip1(), FrmRiga2::ConAltezza);
        EXPECT_EQ(e->Testo(FrmRiga2::Zenit), U("100.0000"));
        EXPECT_EQ(e->Testo(FrmRiga2::Distanza), U("40.739"));
        EXPECT_EQ(Chiudi(*e, Chiusura::Chiudi), U("101|1.0000|100.0000|40.739|0.000|n|"));
    }
    {
        // A horizontal sight loses nothing: no question.
        auto e = Apri<FrmRiga2>(U("101|1.0000|100|41.247|1.5|n|"));
        Scheda(e->TabStrip1(), FrmRiga2::Ridotta);
        EXPECT_EQ(Chiudi(*e, Chiusura::Esc), U("101|1.0000|41.247|n|"));
    }
    for (const char* zenit : {"", "abc"}) {
        SCOPED_TRACE(zenit);
        auto e = Apri<FrmRiga2>(U("101|1.0000|%1|41.247|n|").arg(U(zenit)));
        interazione.attendiMessaggio(
            U(AvvisoRiduzioneImpossibile).arg(U("Azimut+Zenith+Dist.incl.")));
        Scheda(e->TabStrip1(), FrmRiga2::Ridotta);
        EXPECT_EQ(e->TabStrip1()->currentIndex(), FrmRiga2::Inclinata);
        EXPECT_EQ(e->Deslbl(FrmRiga2::Distanza)->text(), U(" Distanza inclinata:"));
        EXPECT_EQ(Chiudi(*e, Chiusura::Chiudi), U("101|1.0000|%1|41.247|n|").arg(U(zenit)));
    }
    {
        // Without a distance there is nothing to reduce: it stays empty.
        auto e = Apri<FrmRiga2>(U("101|1.0000|||n|"));
        Scheda(e->TabStrip1(), FrmRiga2::Ridotta);
        EXPECT_EQ(Chiudi(*e, Chiusura::Chiudi), U("101|1.0000||n|"));
    }
}

// The identifier box of a fiducial point takes the form the check of measured pairs reads,
// typed whole; a user point's takes digits and "-". A text of neither form is refused with
// the note of the form, the box keeping what was typed; a key or a paste a number box cannot
// take is refused with its note, never cut down to the characters the box can take.
TEST_F(EditoriRecordTest, PointIdentifierTakesTheFiducialForm) {
    {
        auto e = Apri<FrmRiga8>(U(""));
        Clic(e->Option1(FrmRiga8::Planimetrico));
        Clic(e->Option1(FrmRiga8::Fiduciale));
        Aggiungi(e->Dati(FrmRiga8::Identificativo), U("03/0017/X123"));
        EXPECT_EQ(e->Testo(FrmRiga8::Identificativo), U("PF03/0017/X123"));
        Scrivi(e->Dati(FrmRiga8::Nord), U("5012345.678"));
        Scrivi(e->Dati(FrmRiga8::Est), U("1512345.678"));
        e->Combo1()->setCurrentIndex(0);
        EXPECT_EQ(Chiudi(*e, Chiusura::Chiudi), U("PF03/0017/X123|5012345.678|1512345.678|01|"));
    }
    const struct {
        const char* nome;
        int qualita;
        const char* scritto;
    } rifiutati[] = {
        {"fiducial, no municipality", FrmRiga8::Fiduciale, "PF03/0017"},
        {"fiducial, sheet of two digits", FrmRiga8::Fiduciale, "PF03/017/X123"},
        {"fiducial, digits only", FrmRiga8::Fiduciale, "030017123"},
        {"user point with a letter", FrmRiga8::Utente, "12A"},
    };
    for (const auto& r : rifiutati) {
        SCOPED_TRACE(r.nome);
        auto e = Apri<FrmRiga8>(U(""));
        Clic(e->Option1(FrmRiga8::Planimetrico));
        Clic(e->Option1(r.qualita));
        const int beep = interazione.contaBeep();
        Scrivi(e->Dati(FrmRiga8::Identificativo), U(r.scritto));
        EXPECT_EQ(interazione.contaBeep(), beep + 1);
        EXPECT_EQ(e->focusWidget(), e->Dati(FrmRiga8::Identificativo));
        EXPECT_EQ(e->Testo(FrmRiga8::Identificativo), U(r.scritto));
        EXPECT_TRUE(interazione.ultimoStato().contains(U(r.qualita == FrmRiga8::Fiduciale
                                                             ? TestoIdentificativoFiduciale
                                                             : TestoIdentificativoUtente)))
            << interazione.ultimoStato().toStdString();
        Scrivi(e->Dati(FrmRiga8::Identificativo),
               U(r.qualita == FrmRiga8::Fiduciale ? "PF07/012B/A123" : "12-3"));
        EXPECT_NE(e->focusWidget(), e->Dati(FrmRiga8::Identificativo));
        e->close();
    }
    {
        // A record's identifier of another form, left as it is, comes back unchanged.
        auto e = Apri<FrmRiga8>(U("PF5-0120-A123|1000.000|2000.000|01||"));
        Scrivi(e->Dati(FrmRiga8::Identificativo), U("PF5-0120-A123"));
        Scrivi(e->Dati(FrmRiga8::Nord), U("1000.5"));
        EXPECT_EQ(Chiudi(*e, Chiusura::Chiudi), U("PF5-0120-A123|1000.5|2000.000|01||"));
    }
    {
        auto e = Apri<FrmRiga8>(U("12|5000.1|1234.5|20|2019123456=7|"));
        const int beep = interazione.contaBeep();
        Digita(e->Dati(FrmRiga8::Nord), U("5000.1X"));
        EXPECT_EQ(interazione.contaBeep(), beep + 1);
        EXPECT_EQ(e->Testo(FrmRiga8::Nord), U("5000.1"));
        EXPECT_TRUE(interazione.ultimoStato().contains(U("Valore non accettato")))
            << interazione.ultimoStato().toStdString();
        QApplication::clipboard()->setText(U("PF03/0017/X123"));
        qobject_cast<QLineEdit*>(e->Dati(FrmRiga8::Anno))->selectAll();
        e->Dati(FrmRiga8::Anno)->setFocus();
        QTest::keyClick(e->Dati(FrmRiga8::Anno), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(interazione.contaBeep(), beep + 2);
        EXPECT_EQ(e->Testo(FrmRiga8::Anno), U("2019"));
        EXPECT_EQ(Chiudi(*e, Chiusura::Esc), U("12|5000.1|1234.5|20|2019123456=7|"));
    }
}

TEST_F(EditoriRecordTest, Point) {
    Esegui<FrmRiga8>({
        {"new row", U(""), nullptr, Chiusura::Chiudi, U("||")},
        {"fiducial point", U(""),
         [](FrmRiga8& e) {
             Clic(e.Option1(FrmRiga8::Planimetrico));
             Clic(e.Option1(FrmRiga8::Fiduciale));
             EXPECT_EQ(e.Testo(FrmRiga8::Identificativo), U("PF"));
             Aggiungi(e.Dati(FrmRiga8::Identificativo), U("12/0034/A123"));
             Scrivi(e.Dati(FrmRiga8::Nord), U("1234,5"));
             Scrivi(e.Dati(FrmRiga8::Est), U("1234"));
             e.Combo1()->setCurrentIndex(7);
         },
         Chiusura::Chiudi, U("PF12/0034/A123|1234.5|1234.000|08|")},
        {"user point: note not written", U("PF01|1000.000|2000.000|01|vecchia|"),
         [](FrmRiga8& e) {
             Clic(e.Option1(FrmRiga8::Utente));
             EXPECT_EQ(e.Testo(FrmRiga8::Identificativo), U(""));
             EXPECT_FALSE(e.Dati(FrmRiga8::Nota)->isEnabled());
             EXPECT_EQ(e.Testo(FrmRiga8::Nota), U("vecchia"));
             EXPECT_TRUE(e.Option1(FrmRiga8::SenzaMisure)->isEnabled());
             EXPECT_FALSE(e.Dati(FrmRiga8::Identificativo)->isEnabled());
             Clic(e.Option1(FrmRiga8::Planimetrico));
             Scrivi(e.Dati(FrmRiga8::Identificativo), U("15"));
         },
         Chiusura::Chiudi, U("15|1000.000|2000.000|")},
        {"reference without =", U("12|5000.1|1234.5|20|2019123456|"),
         [](FrmRiga8& e) {
             EXPECT_TRUE(e.Option1(FrmRiga8::Riferimento)->isChecked());
             EXPECT_EQ(e.Testo(FrmRiga8::Protocollo), U("123456"));
             EXPECT_EQ(e.Testo(FrmRiga8::IdRiferimento), U(""));
             Scrivi(e.Dati(FrmRiga8::IdRiferimento), U("7"));
         },
         Chiusura::Esc, U("12|5000.1|1234.5|20|2019123456=7|")},
        {"new reference", U("12|5000.1|1234.5||"),
         [](FrmRiga8& e) {
             EXPECT_TRUE(e.Option1(FrmRiga8::ModestaEntita)->isChecked());
             Clic(e.Option1(FrmRiga8::Planimetrico));
             Clic(e.Option1(FrmRiga8::Utente));
             Clic(e.Option1(FrmRiga8::Riferimento));
             EXPECT_EQ(e.Combo1()->count(), 35);
             e.Combo1()->setCurrentIndex(0);
             Scrivi(e.Dati(FrmRiga8::Identificativo), U("12"));
             Scrivi(e.Dati(FrmRiga8::Anno), U("2020"));
             Scrivi(e.Dati(FrmRiga8::Protocollo), U("55"));
             Scrivi(e.Dati(FrmRiga8::IdRiferimento), U("3"));
         },
         Chiusura::Chiudi, U("12|5000.1|1234.5|20|202055=3|")},
        {"altimetric", U(""),
         [](FrmRiga8& e) {
             Clic(e.Option1(FrmRiga8::Altimetrico));
             Scrivi(e.Dati(FrmRiga8::Identificativo), U("7"));
             Scrivi(e.Dati(FrmRiga8::Quota), U("101,25"));
             e.Combo2()->setCurrentIndex(1);
             Scrivi(e.Dati(FrmRiga8::Nota), U("q"));
         },
         Chiusura::Esc, U("7|101.25|02|q|")},
        {"close box", U("PF01|1000.000|2000.000|01||"),
         [](FrmRiga8& e) { Clic(e.Option1(FrmRiga8::Utente)); }, Chiusura::Croce, std::nullopt},
    });
}

} // namespace
} // namespace gravo
