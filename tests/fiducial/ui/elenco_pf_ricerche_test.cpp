// The fiducial-points window's searches, sort popup and printouts over a seeded archive: the
// distance search from the boxes to the grid and the map, its stop by Esc and by a close
// request, the measured-distance filter from the lists, the sort of a selection, and the
// preview and the PDF of a printout read back by pdftotext.
#include "app/core/messaggio_stato.h"
#include "app/ui/menu_popup.h"
#include "fiducial/core/cerca_pf.h"
#include "fiducial/core/elenco_pf_dati.h"
#include "fiducial/core/stampa_catalogo_pf.h"
#include "fiducial/ui/elenco_pf.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/mappa/layer_mappa.h"
#include "platform/mappa/mappa.h"
#include "platform/stampante/stampante_qt.h"
#include "print/core/controllo_stampa.h"
#include "print/core/lavoro_stampa.h"
#include "print/ui/frm_preview.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/lettore_pdf.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

class ElencoPFRicercheTest : public ::testing::Test {
protected:
    void SetUp() override {
        prova::AggiungiRiga(*archivio.stato.DbArchivio, "Codici Comuni",
                            {"A001", "A001", "ABANO TERME", "PD", "A001"});
        prova::AggiungiRiga(*archivio.stato.DbArchivio, "Codici Comuni",
                            {"H501", "H501", "ROMA", "RM", "H501"});
        // Around (1000, 2000): 5 m (a 3-4-5 triangle), exactly 10 m, and 5 m in another
        // municipality.
        Punto("A001", 1, "1003", "2004");
        Punto("A001", 2, "1006", "2008");
        Punto("H501", 3, "1003", "2004");
    }
    void TearDown() override {
        // The map as the searches drew it: nothing to ask at the closing.
        if (finestra && finestra->isVisible())
            finestra->close();
        finestra.reset();
        EXPECT_EQ(interazione.errori(), QStringList());
        EXPECT_EQ(interazione.attesePendenti(), 0);
    }
    void Punto(const char* comune, int numero, const char* x, const char* y) {
        const QString chiave = QString::fromLatin1(comune) + QStringLiteral("      1") +
                               QString::number(numero).rightJustified(5);
        prova::AggiungiRiga(*archivio.stato.DbArchivio, "PF_Catasto",
                            {chiave, comune, "1", numero, "PF", "Spigolo", x, y});
    }
    void Misura(const char* c1, int p1, const char* c2, int p2, double distanza) {
        prova::AggiungiRiga(*archivio.stato.DbArchivio, "Misurate",
                            {c1, "A", 1, "", p1, c2, "A", 1, "", p2, "2005/1", distanza, 0.01});
    }
    void Apri(MenuPopup* popup = nullptr, QPrinter* stampante = nullptr) {
        finestra =
            std::make_unique<ElencoPF>(archivio.stato, interazione, nullptr, popup, stampante);
        finestra->show();
        prova::Riattiva(finestra.get());
    }
    void Distanza(const char* x0, const char* y0, const char* d, const char* comune) {
        finestra->TabStrip()->setCurrentIndex(ElencoPF::RicercaPF);
        finestra->ImpostaTesto(ElencoPF::CoordinataX, U(x0));
        finestra->ImpostaTesto(ElencoPF::CoordinataY, U(y0));
        finestra->ImpostaTesto(ElencoPF::Distanza, U(d));
        finestra->ImpostaTesto(ElencoPF::CodiceComune, U(comune));
        finestra->Pulsante(QStringLiteral("Cerca"))->trigger();
    }
    static QStringList Colonna(const Griglia* griglia, int colonna) {
        QStringList celle;
        for (int r = 1; r < griglia->modello().Rows(); ++r)
            celle.append(griglia->modello().TextMatrix(r, colonna));
        return celle;
    }
    // The points the map draws after the last listing.
    size_t PuntiSullaMappa() const {
        const auto* punti =
            dynamic_cast<LayerVettoriale*>(finestra->AreaMappa()->Layer(QStringLiteral("punti")));
        return punti && punti->Dati() ? punti->Dati()->Elementi().size() : 0;
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    std::unique_ptr<ElencoPF> finestra;
};

TEST_F(ElencoPFRicercheTest, DistanceSearchFillsTheGridAndTheMap) {
    Apri();
    Distanza("1000", "2000", "4", "");
    EXPECT_EQ(Colonna(finestra->Lavori(), 2), QStringList({""})) << "one empty row";
    EXPECT_EQ(PuntiSullaMappa(), 0u);
    Distanza("1000", "2000", "10", "");
    EXPECT_EQ(Colonna(finestra->Lavori(), 2), QStringList({"1", "3"})) << "10 m is not within";
    EXPECT_EQ(PuntiSullaMappa(), 2u);
    EXPECT_EQ(interazione.contaBeep(), 0);
    // A distance that reads 0: a beep and the grid as it was.
    for (const char* d : {"0", "", "-"}) {
        Distanza("1000", "2000", d, "");
        EXPECT_EQ(Colonna(finestra->Lavori(), 2), QStringList({"1", "3"})) << d;
    }
    EXPECT_EQ(interazione.contaBeep(), 3);
    Punto("A001", 4, "1003,0", "abc");          // a coordinate that is no number: left out, counted
    Distanza("1000", "2000", "10.001", "a001"); // the code in lower case
    EXPECT_EQ(interazione.ultimoStato(), U(TestoCoordinateNonNumeriche).arg(1));
    EXPECT_EQ(Colonna(finestra->Lavori(), 2), QStringList({"1", "2"}));
    EXPECT_EQ(PuntiSullaMappa(), 2u);
    EXPECT_TRUE(finestra->Toolbar2()->isEnabled());
    EXPECT_TRUE(finestra->TabStrip()->isEnabled());
    EXPECT_TRUE(finestra->Chiudi()->isEnabled());
    EXPECT_TRUE(finestra->Pulsante(QStringLiteral("Cerca"))->isEnabled());
    // A point without coordinates is said apart from the one whose coordinate is no number.
    Punto("A001", 5, "", "");
    Distanza("1000", "2000", "10.001", "");
    EXPECT_EQ(interazione.ultimoStato(),
              U(TestoSenzaCoordinate).arg(1) + U(" ") + U(TestoCoordinateNonNumeriche).arg(1));
}

// Esc in the grid during the search stops it after the first row: that row stays and is drawn;
// meanwhile the toolbar, the tabs and "Chiudi" are off. Outside a search Esc closes the window.
TEST_F(ElencoPFRicercheTest, EscStopsTheSearchAndKeepsTheRowsFound) {
    Apri();
    bool spentiDurante = false;
    QTimer::singleShot(0, [this, &spentiDurante] {
        spentiDurante = finestra->RicercaInCorso() && !finestra->Toolbar2()->isEnabled() &&
                        !finestra->TabStrip()->isEnabled() && !finestra->Chiudi()->isEnabled();
        QTest::keyClick(finestra->Lavori(), Qt::Key_Escape);
    });
    Distanza("1000", "2000", "100", "");
    EXPECT_TRUE(spentiDurante);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(Colonna(finestra->Lavori(), 2), QStringList({"1"}));
    EXPECT_EQ(PuntiSullaMappa(), 1u);
    EXPECT_TRUE(finestra->Toolbar2()->isEnabled());
    QTest::keyClick(finestra->Lavori(), Qt::Key_Escape);
    EXPECT_FALSE(finestra->isVisible());
}

// A close request during the search stops it; the window closes once it has stopped.
TEST_F(ElencoPFRicercheTest, ClosingDuringASearchStopsItFirst) {
    Apri();
    bool apertaDurante = false;
    QTimer::singleShot(0, [this, &apertaDurante] {
        finestra->close();
        apertaDurante = finestra->isVisible();
    });
    Distanza("1000", "2000", "100", "");
    EXPECT_TRUE(apertaDurante) << "not closed under the running search";
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_FALSE(finestra->RicercaInCorso());
}

TEST_F(ElencoPFRicercheTest, MeasuredDistanceFilterFromTheLists) {
    Misura("A001", 12, "H501", 3, 100.5);
    Misura("H501", 3, "A001", 12, 100.25);
    Misura("A001", 12, "A001", 4, 55.0);
    Apri();
    finestra->TabStrip()->setCurrentIndex(ElencoPF::Misurate);
    QAction* cerca = finestra->Pulsante(QStringLiteral("Cerca"));
    cerca->trigger(); // no municipality for point 1
    EXPECT_EQ(interazione.contaBeep(), 1);
    finestra->Combo1()->setCurrentIndex(finestra->Combo1()->findText(U("ABANO TERME")));
    finestra->ImpostaTesto(ElencoPF::PF1, U("12"));
    finestra->Combo2()->setCurrentIndex(finestra->Combo2()->findText(U("ROMA")));
    finestra->ImpostaTesto(ElencoPF::PF2, U("3"));
    cerca->trigger();
    const Griglia* flex1 = finestra->Flex1();
    EXPECT_EQ(Colonna(flex1, 0), QStringList({"1", "2"}));
    EXPECT_EQ(Colonna(flex1, 10), QStringList({"3", "12"})) << "the pair in both orders";
    finestra->ImpostaTesto(ElencoPF::Foglio2, U("5-"));
    cerca->trigger();
    EXPECT_EQ(interazione.contaBeep(), 2);
    EXPECT_EQ(interazione.ultimoStato(), U(TestoValoreNonIntero));
    EXPECT_EQ(Colonna(flex1, 0), QStringList({"1", "2"})) << "nothing searched";
}

// The right press shows the eight sorts; the chosen one sorts the selected rows by the selected
// column, the fixed column moving with them; a popup closed without a choice changes nothing.
TEST_F(ElencoPFRicercheTest, SortPopupSortsTheSelection) {
    Misura("A001", 1, "A001", 9, 30.0);
    Misura("A001", 2, "A001", 9, 10.0);
    Misura("A001", 3, "A001", 9, 20.0);
    Misura("A001", 4, "A001", 9, 5.0);
    QWidget principale;
    MenuPopup menu(archivio.stato, &principale);
    Apri(&menu);
    finestra->TabStrip()->setCurrentIndex(ElencoPF::Misurate);
    finestra->Combo1()->setCurrentIndex(0);
    finestra->Pulsante(QStringLiteral("Cerca"))->trigger();
    Griglia* flex1 = finestra->Flex1();
    ModelloGriglia& m = flex1->modello();
    ASSERT_EQ(m.Rows(), 5);
    // Rows 1 to 3 of the distance column selected.
    m.setRow(1);
    m.setCol(12);
    flex1->selectionModel()->select(QItemSelection(m.index(1, 12), m.index(3, 12)),
                                    QItemSelectionModel::ClearAndSelect);
    QStringList voci;
    int scelta = 2; // "Crescente numerico"
    QTimer scegli;
    scegli.setInterval(10);
    QObject::connect(&scegli, &QTimer::timeout, [&] {
        if (QApplication::activePopupWidget() != menu.menu())
            return;
        scegli.stop();
        voci.clear();
        for (int i = 0; i < MenuPopup::NumeroVoci; ++i)
            if (menu.Zzpregeo(i)->isVisible())
                voci.append(menu.Zzpregeo(i)->text());
        if (scelta >= 0)
            menu.Zzpregeo(scelta)->trigger();
        menu.menu()->close();
    });
    const auto premi = [&] {
        scegli.start();
        QTest::mousePress(flex1->viewport(), Qt::RightButton, {},
                          flex1->visualRect(m.index(2, 12)).center());
    };
    premi();
    EXPECT_EQ(voci, QStringList({"Crescente generico", "Decrescente generico", "Crescente numerico",
                                 "Decrescente numerico", "Crescente stringa no case",
                                 "Decrescente stringa no case", "Crescente stringa",
                                 "Decrescente stringa"}));
    EXPECT_EQ(Colonna(flex1, 0), QStringList({"2", "3", "1", "4"})) << "row 4 not selected";
    EXPECT_EQ(Colonna(flex1, 5), QStringList({"2", "3", "1", "4"}));
    scelta = -1;
    premi();
    EXPECT_EQ(Colonna(flex1, 0), QStringList({"2", "3", "1", "4"}));
}

// "Stampa" records the grid shown and opens the preview on its pages.
TEST_F(ElencoPFRicercheTest, PrintShowsThePreview) {
    QPrinter stampante(QPrinter::HighResolution);
    Apri(nullptr, &stampante);
    Distanza("1000", "2000", "100", "");
    int pagine = 0;
    const auto chiudi = prova::QuandoModale<frmPreview>([&](frmPreview* anteprima) {
        pagine = anteprima->contaPagine();
        anteprima->reject();
    });
    finestra->Pulsante(QStringLiteral("Stampa"))->trigger();
    EXPECT_EQ(pagine, 1);
    EXPECT_EQ(interazione.ultimoStato(), U(TestoPronto));
}

// The recorded pages printed into a PDF: pdftotext finds the headings, the page numbers and the
// distance 123,45 of the grid printed as 123.450.
TEST_F(ElencoPFRicercheTest, PrintoutReadBackFromThePdf) {
    if (!prova::LettorePdfPresente())
        return;
    ModelloGriglia g;
    ImpostaGrigliaMisurate(g, {});
    SvuotaGriglia(g);
    g.setRows(73);
    for (int r = 1; r <= 72; ++r) {
        g.setTextMatrix(r, 1, U("A123"));
        g.setTextMatrix(r, 11, QStringLiteral("PROT%1").arg(r));
        g.setTextMatrix(r, 12, U("123,45"));
    }
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = archivio.cartella.file(QStringLiteral("misurate.pdf"));
    stampante.setOutputFileName(pdf);
    StampanteQt superficie(stampante);
    LavoroStampa lavoro(superficie, archivio.stato.Separatori);
    StampaMisurate(g, lavoro, QDate(2026, 3, 5));
    StampaPagine(lavoro, 1, lavoro.PaginaCorrente + 1);
    EXPECT_EQ(prova::PaginePdf(pdf), 2);
    const QStringList pagine = prova::TestoPdf(pdf).split(u'\f');
    ASSERT_GE(pagine.size(), 2);
    EXPECT_TRUE(pagine[0].contains(U("STAMPA MISURATE PUNTI FIDUCIALI")));
    EXPECT_TRUE(pagine[0].contains(U("DATA 5/3/2026")));
    EXPECT_TRUE(pagine[0].contains(U("Pagina n. 1")));
    EXPECT_TRUE(pagine[0].contains(U("PROT71")));
    EXPECT_FALSE(pagine[0].contains(U("PROT72")));
    EXPECT_TRUE(pagine[1].contains(U("Pagina n. 2")));
    EXPECT_TRUE(pagine[1].contains(U("PROT72")));
    EXPECT_EQ(pagine[0].count(U("123.450")), 71);
    EXPECT_FALSE(pagine[0].contains(U("123,45")));
}

} // namespace
} // namespace gravo
