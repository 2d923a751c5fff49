// The cover page and the technical report: which pages each option gives, the report text
// justified over as many numbered pages as it needs, the notes cut at the cover's last row.
#include "compute/core/pagine_registrate.h"
#include "compute/core/stampa_punti_battuti.h"
#include "compute/core/stampa_relazione.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"
#include "support/stampa_qt.h"

#include <QDate>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

// Twenty words of ten characters a sentence; the report's 45 columns of "M" hold few a line.
QString Paragrafo(int frasi) {
    QStringList parole;
    for (int i = 0; i < frasi * 20; ++i) {
        parole << QStringLiteral("rilievo%1").arg(i % 100, 3, 10, QLatin1Char('0'));
    }
    return parole.join(u' ');
}

DatiCopertina Dati(const QString& relazione) {
    return DatiCopertina{QStringLiteral("Frazionamento"), QStringLiteral("Foglio 12 mappale 34"),
                         QStringLiteral("Note del rilievo"), QStringLiteral("05/03/24"), relazione};
}

struct Caso {
    const char* opzioni;
    int pagine;       // pages recorded
    bool copertina;   // the first page is the cover
    int ultimaPagina; // NumPagina afterwards, from 0
};

// Position 1 lays out the cover (uncounted), position 2 the report pages (counted); an empty
// report text gives no report page even when chosen.
TEST(StampaRelazione, OpzioniCopertinaERelazione) {
    for (const Caso caso : {Caso{"XX", 2, true, 1}, Caso{"X ", 1, true, 0}, Caso{" X", 1, false, 1},
                            Caso{"  ", 0, false, 0}}) {
        SCOPED_TRACE(caso.opzioni);
        PagineRegistrate r;
        InterazioneScritta ui;
        PagineRapporto pagine{QStringLiteral("123456"), QStringLiteral("Geom. Rossi"), 0};
        StampaRelazione(r.lavoro, QString::fromLatin1(caso.opzioni), Dati(Paragrafo(1)), pagine,
                        ui);
        const auto registrate = r.fine();
        EXPECT_EQ(r.lavoro.PaginaCorrente + 1, caso.pagine);
        EXPECT_EQ(pagine.NumPagina, caso.ultimaPagina);
        EXPECT_EQ(ui.stati().value(0), QStringLiteral("Stampa copertina, Prego attendere..."));
        if (caso.pagine > 0) {
            EXPECT_EQ(TestiPagina(registrate[0]).contains(QStringLiteral("RILIEVO")),
                      caso.copertina);
        }
    }
    PagineRegistrate r;
    InterazioneScritta ui;
    PagineRapporto pagine{QStringLiteral("12"), QString(), 0};
    StampaRelazione(r.lavoro, QStringLiteral(" X"), Dati(QString()), pagine, ui);
    r.fine();
    EXPECT_EQ(r.lavoro.PaginaCorrente, -1);
    EXPECT_EQ(pagine.NumPagina, 0);
}

// A long report goes on over a second page: the title on the first page only, the page number
// one higher and the same reference on each, the text justified from column 15 between rows 7
// and 30, each paragraph starting a line of its own.
TEST(StampaRelazione, RelazioneLungaSuDuePagine) {
    PagineRegistrate r;
    InterazioneScritta ui;
    PagineRapporto pagine{QStringLiteral("rilievo5"), QString(), 11};
    const QString testo =
        Paragrafo(3) + QStringLiteral("\r\nSecondo paragrafo.\r\n") + Paragrafo(4);
    StampaRelazione(r.lavoro, QStringLiteral(" X"), Dati(testo), pagine, ui);
    const auto registrate = r.fine();
    ASSERT_EQ(registrate.size(), 2u);
    EXPECT_EQ(pagine.NumPagina, 13);
    const QStringList& prima = registrate[0];
    EXPECT_TRUE(prima.contains(QStringLiteral("sinistra(5|15|0|RELAZIONE)")));
    EXPECT_TRUE(prima.contains(QStringLiteral("sinistra(3|55|0|Pag. n. 12)")));
    EXPECT_TRUE(prima.contains(QStringLiteral("sinistra(3.7|55|0|Rif. - RILIEVO5 -)")));
    EXPECT_FALSE(registrate[1].join(u'\n').contains(QStringLiteral("RELAZIONE")));
    EXPECT_TRUE(registrate[1].contains(QStringLiteral("sinistra(3|55|0|Pag. n. 13)")));
    EXPECT_TRUE(registrate[1].contains(QStringLiteral("sinistra(3.7|55|0|Rif. - RILIEVO5 -)")));
    // The body's lines: rows 7 to 30 filled on the first page, the rest on the second.
    QList<float> righe;
    for (const QString& c : prima) {
        if (c.startsWith(QStringLiteral("sinistra(")) && c.section(u'|', 1, 1) == "15" &&
            !c.contains(QStringLiteral("RELAZIONE"))) {
            righe << c.mid(9).section(u'|', 0, 0).toFloat();
        }
    }
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_EQ(righe.first(), 7.0f);
    EXPECT_LE(righe.last(), 30.0f);
    EXPECT_GE(righe.last(), 29.0f);
    EXPECT_TRUE(prima.join(u'\n').contains(QStringLiteral("|15|0|Secondo paragrafo.")));
}

// The cover: the reference, the title lines centred, the date in bold, the notes cut at the
// cover's last row of notes; a blank date leaves its line out.
TEST(StampaCopertina, TestiDataENoteTagliate) {
    PagineRegistrate r;
    DatiCopertina dati = Dati(QString());
    dati.NoteLavoro = Paragrafo(10);
    StampaCopertina(r.lavoro, dati, QStringLiteral("Lavoro7"));
    auto registrate = r.fine();
    ASSERT_EQ(registrate.size(), 1u);
    const QStringList& pagina = registrate[0];
    EXPECT_TRUE(pagina.contains(QStringLiteral("destra(7|74|0|Rif. - LAVORO7 -)")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("centro(21.5|40.5|0|RILIEVO)")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("centro(23.5|40.5|0|Frazionamento)")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("centro(25.5|40.5|0|Foglio 12 mappale 34)")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("sinistra(62|60|0|Data - 05/03/24)")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("orizzontale(20|5|76|6)")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("orizzontale(29|5|76|6)")));
    float ultima = 0;
    int righe = 0;
    for (const QString& c : pagina) {
        if (c.startsWith(QStringLiteral("sinistra(")) && c.section(u'|', 1, 1) == "12") {
            ultima = c.mid(9).section(u'|', 0, 0).toFloat();
            ++righe;
        }
    }
    EXPECT_EQ(righe, 11); // rows 18.4 to 28.4
    EXPECT_NEAR(ultima, 28.4, 1e-4);

    PagineRegistrate senzaData;
    dati.DataLavoro = QStringLiteral("  ");
    StampaCopertina(senzaData.lavoro, dati, QStringLiteral("L"));
    EXPECT_FALSE(senzaData.fine()[0].join(u'\n').contains(QStringLiteral("Data - ")));
}

// The general data come from the job's one row: the date as dd/mm/yy, Null fields empty.
TEST(CaricaDatiGenerali, DallaRigaDelLavoro) {
    CartellaProva cartella;
    db::Database lavoro = CreaLavoroProva(cartella.file("rilievo.mdb"));
    EXPECT_EQ(CaricaDatiGenerali(lavoro).DataLavoro, QString());
    {
        db::Recordset rs = lavoro.OpenRecordset(QStringLiteral("Dati_generali"));
        rs.Edit();
        rs.Fields(QStringLiteral("Descrizione")).SetValue(QStringLiteral("Rilievo"));
        rs.Fields(QStringLiteral("Data")).SetValue(QDate(2024, 3, 5));
        rs.Fields(QStringLiteral("Relazione")).SetValue(QStringLiteral("Testo"));
        rs.Update();
        rs.Close();
    }
    const DatiCopertina dati = CaricaDatiGenerali(lavoro);
    EXPECT_EQ(dati.DescrizioneLavoro, QStringLiteral("Rilievo"));
    EXPECT_EQ(dati.DescrizioneLavoro2, QString());
    EXPECT_EQ(dati.DataLavoro, QStringLiteral("05/03/24"));
    EXPECT_EQ(dati.Relazione, QStringLiteral("Testo"));
}

} // namespace
} // namespace gravo
