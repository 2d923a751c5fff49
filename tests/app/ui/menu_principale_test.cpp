// The main window's menus, toolbar, popup menu and the commands of the shell that need no job.
#include "app/core/barra_strumenti.h"
#include "app/core/comando_esterno.h"
#include "app/ui/finestra_about.h"
#include "app/ui/menu_popup.h"
#include "platform/errore.h"
#include "platform/ini/file_ini.h"
#include "programma_prova.h"
#include "support/finestra_modale.h"
#include "transfer/core/comandi_trasferimento.h"
#include "transfer/core/leggi_registratore.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace gravo {
namespace {

using prova::ProgrammaProva;

class MenuPrincipaleTest : public ProgrammaProva {};

// Every item of every menu is there with its caption and shortcut; the items whose command is
// not built are disabled, those of the shell enabled.
TEST_F(MenuPrincipaleTest, OgniVoceConTitoloScorciatoiaEAbilitazione) {
    std::vector<IdVoce> funzionanti = {
        {Menu::File, 0},       {Menu::File, 1},       {Menu::File, 2},     {Menu::File, 3},
        {Menu::File, 5},       {Menu::File, 6},       {Menu::File, 8},     {Menu::File, 9},
        {Menu::File, 11},      {Menu::File, 12},      {Menu::File, 13},    {Menu::File, 14},
        {Menu::File, 16},      {Menu::Utilita, 0},    {Menu::Utilita, 1},  {Menu::Utilita, 3},
        {Menu::Utilita, 4},    {Menu::Utilita, 13},   {Menu::Utilita, 14}, {Menu::Guida, 3},
        {Menu::Poligonale, 0}, {Menu::Poligonale, 10}};
    funzionanti.insert(funzionanti.end(), {{Menu::Poligonale, 11}, {Menu::Poligonale, 14}});
    funzionanti.insert(funzionanti.end(),
                       {{Menu::Poligonale, 13}, {Menu::Esporta, 0}, {Menu::Esporta, 1}});
    funzionanti.insert(funzionanti.end(),
                       {{Menu::Utilita, 6}, {Menu::Utilita, 7}, {Menu::Utilita, 8}});
    funzionanti.insert(funzionanti.end(),
                       {{Menu::Grafica, 3}, {Menu::Grafica, 4}, {Menu::Grafica, 7}});
    funzionanti.insert(
        funzionanti.end(),
        {{Menu::Grafica, 0}, {Menu::Grafica, 1}, {Menu::Grafica, 5}, {Menu::Poligonale, 20}});
    funzionanti.push_back({Menu::Grafica, 2});
    funzionanti.push_back({Menu::Utilita, 2});
    funzionanti.insert(funzionanti.end(), {{Menu::Poligonale, 3}, {Menu::Poligonale, 4}});
    funzionanti.push_back({Menu::Poligonale, 2});
    funzionanti.insert(funzionanti.end(), {{Menu::Pregeo, 0}, {Menu::Pregeo, 1}});
    funzionanti.insert(funzionanti.end(), {{Menu::Poligonale, 5},
                                           {Menu::Poligonale, 6},
                                           {Menu::Poligonale, 16},
                                           {Menu::Poligonale, 17}});
    funzionanti.insert(funzionanti.end(),
                       {{Menu::Poligonale, 8}, {Menu::Poligonale, 18}, {Menu::Poligonale, 19}});
    std::vector<IdVoce> lettori;
    for (int indice = 0; indice <= 13; ++indice)
        if (CodiceRegistratore(indice) != 0 && RegistratoreDisponibile(CodiceRegistratore(indice)))
            lettori.push_back({Menu::Registratore, indice});
    ASSERT_FALSE(lettori.empty());
    lettori.push_back({Menu::LibrettoPregeo, 0});
    lettori.push_back({Menu::LibrettoPregeo, 1});
    funzionanti.insert(funzionanti.end(), lettori.begin(), lettori.end());
    int voci = 0;
    for (const DefinizioneMenu& d : MenuPrincipale())
        for (const VoceMenu& v : d.voci) {
            const IdVoce id{d.menu, v.indice};
            QAction* azione = voce(d.menu, v.indice);
            ASSERT_NE(azione, nullptr) << d.nome.toStdString() << v.indice;
            ++voci;
            if (v.separatore()) {
                EXPECT_TRUE(azione->isSeparator());
                continue;
            }
            const bool recente = d.menu == Menu::File && v.indice >= 11 && v.indice <= 14;
            if (!recente) {
                EXPECT_EQ(azione->text(), v.titolo);
            }
            EXPECT_EQ(azione->shortcut(), QKeySequence(v.scorciatoia));
            EXPECT_EQ(azione->isVisible(), !v.nascosta && !recente) << v.titolo.toStdString();
            const bool attesa = v.sottomenu || std::find(funzionanti.begin(), funzionanti.end(),
                                                         id) != funzionanti.end();
            // A hidden action reports itself disabled: the table says what it will be when shown.
            EXPECT_EQ(v.sottomenu || app->comandi().Abilitata(id), attesa)
                << v.titolo.toStdString();
            if (azione->isVisible()) {
                EXPECT_EQ(azione->isEnabled(), attesa) << v.titolo.toStdString();
            }
        }
    EXPECT_EQ(voci, 17 + 21 + 8 + 2 + 15 + 14 + 2 + 2 + 1);

    QStringList barra;
    for (QAction* menu : finestra().menuBar()->actions())
        barra.append(menu->text());
    EXPECT_EQ(barra,
              QStringList({"&File", "&Poligonale", "&Grafica", "P&regeo", "&Utilità", "Gui&da"}));
    EXPECT_EQ(voce(Menu::File, 9)->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(voce(Menu::File, 16)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    EXPECT_FALSE(voce(Menu::File, 10)->isVisible()) << "no recent jobs yet";
    EXPECT_FALSE(voce(Menu::Utilita, 4)->isVisible());
    // Help has no viewer here: only the About item is left.
    EXPECT_EQ(finestra().menu().MenuDi(Menu::Guida)->actions().size(), 1);
}

TEST_F(MenuPrincipaleTest, PulsantiDellaBarraComeLeVoci) {
    QToolBar* barra = finestra().menu().BarraStrumenti();
    EXPECT_EQ(barra->objectName(), "Toolbar2");
    EXPECT_EQ(barra->actions().size(), 11);
    const char* testi[] = {"Nuovo Lavoro",
                           "Apri Lavoro",
                           "Duplica Lavoro",
                           "Cancella Lavoro",
                           "",
                           "Fuori Centro",
                           "Poligonale",
                           "Vertici Isolati",
                           "Stazioni non orientate",
                           "Punti Battuti",
                           ""};
    for (int n = 1; n <= 11; ++n) {
        QAction* pulsante = barra->actions().at(n - 1);
        EXPECT_EQ(pulsante->isSeparator(), n == 5 || n == 11);
        EXPECT_EQ(pulsante->text(), QString::fromUtf8(testi[n - 1]));
        EXPECT_TRUE(pulsante->isEnabled()) << n;
    }

    // Button 9 runs "Poligonale" item 5, prologue first: with no job the open dialog, and a
    // cancel ends it before any window opens.
    ASSERT_TRUE(finestra().menu().Pulsante(9)->isEnabled());
    ui->attendiFile("");
    finestra().menu().Pulsante(9)->trigger();
    // The command waits for the button's click to end, so the button is drawn released while
    // the command's windows are open.
    EXPECT_TRUE(ui->richiesteFile().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(finestra().findChildren<QDialog*>().isEmpty());
    ASSERT_EQ(ui->richiesteFile().size(), 1);
    EXPECT_EQ(ui->richiesteFile().at(0).titolo, "Selezionare Lavoro da Aprire");
}

// With no job open a job item shows the open dialog first; a cancel ends the command with no
// message, a chosen job opens and then the command runs with the hourglass.
TEST_F(MenuPrincipaleTest, VoceDiPoligonaleSenzaLavoroChiedeIlLavoro) {
    int chiamate = 0, clessidra = 0;
    QString nome;
    // Every item of the menu has its own command by now: a table of its own gives the item a
    // stand-in, while the prologue under test is the menu's.
    app->comandi() = TabellaComandi();
    app->comandi().Registra({Menu::Poligonale, 8}, [&] {
        ++chiamate;
        clessidra = ui->attesePendenti();
        nome = stato().NomeLavoro;
    });
    finestra().menu().AggiornaComandi();

    ui->attendiFile("");
    scegli(Menu::Poligonale, 8);
    EXPECT_EQ(chiamate, 0);
    EXPECT_TRUE(stato().PercorsoLavoro.isEmpty());
    EXPECT_EQ(ui->contaBeep(), 0);

    const QString percorso = lavoro("Rilievo.2024.MDB");
    ui->attendiFile(percorso);
    scegli(Menu::Poligonale, 8);
    EXPECT_EQ(chiamate, 1);
    EXPECT_EQ(clessidra, 1);
    EXPECT_EQ(nome, "Rilievo.2024");
    EXPECT_EQ(stato().PercorsoLavoro, percorso);

    scegli(Menu::Poligonale, 8); // a job is open: no dialog
    EXPECT_EQ(chiamate, 2);
}

TEST_F(MenuPrincipaleTest, ComandoEsternoCheNonPartePortaAlBoxDiErrore) {
    stato().AttivaPREGEO = "PREGEO.PIF";
    // The system's own words vary by platform: the expected box is the one the same start gives.
    QString descrizione;
    try {
        AvviaComandoEsterno(stato().AttivaPREGEO, stato().CartellaProgramma, "Attivazione PREGEO");
    } catch (const Errore& errore) {
        descrizione = errore.descrizione();
    }
    ASSERT_TRUE(descrizione.contains("PREGEO.PIF")) << descrizione.toStdString();
    ui->attendiMessaggio(prova::TestoErroreAtteso(ErroreComandoEsterno, descrizione));
    scegli(Menu::Utilita, 14);
    EXPECT_EQ(ui->ultimoStato(), "Pronto");
    EXPECT_EQ(ui->contaBeep(), 1);
    EXPECT_TRUE(finestra().isVisible()) << "the program goes on";

    // A command left unset says which setting to fill.
    stato().AttivaCAD.clear();
    ui->attendiMessaggio(prova::TestoErroreAtteso(
        ErroreComandoEsterno, "Il comando da avviare non è impostato: indicarlo nella casella "
                              "\"Attivazione CAD\" di Utilità > Parametri Operativi."));
    scegli(Menu::Utilita, 13);
}

TEST_F(MenuPrincipaleTest, AboutSenzaLavoroEConLavoro) {
    struct Visto {
        QString caption, versione, descrizione;
    };
    auto apriAbout = [&] {
        Visto visto;
        auto timer = prova::QuandoModale<FinestraAbout>([&](FinestraAbout* box) {
            visto = {box->windowTitle(), box->lblVersion()->text(), box->lblDescription()->text()};
            QTest::keyClick(box, Qt::Key_Escape);
        });
        scegli(Menu::Guida, 3);
        return visto;
    };
    Visto senza = apriAbout();
    EXPECT_EQ(senza.caption, "About Gravo");
    EXPECT_TRUE(senza.versione.startsWith("Versione ")) << senza.versione.toStdString();
    EXPECT_EQ(senza.versione.count('.'), 2);
    EXPECT_EQ(senza.descrizione, "");

    const QString percorso = cartella.file("Lavori/Rilievo.MDB");
    QDir().mkpath(cartella.file("Lavori"));
    prova::CreaLavoroProva(percorso);
    apri(percorso);
    EXPECT_EQ(apriAbout().descrizione, percorso + " - vers.6.01");

    {
        db::Recordset gravo = stato().DbLavoro->OpenRecordset("Gravo");
        gravo.Edit();
        gravo.Fields(0).SetValue(QVariant()); // Null
        gravo.Update();
    }
    EXPECT_EQ(apriAbout().descrizione, percorso + " - vers.4");
}

TEST_F(MenuPrincipaleTest, MenuPopupCondiviso) {
    MenuPopup& popup = finestra().Zpregeo();
    popup.Zzpregeo(3)->setText("Taglia");
    popup.Zzpregeo(3)->setVisible(true);
    popup.Zzpregeo(4)->setEnabled(false);
    AzzeraMenuPopup(popup);
    for (int i = 0; i < MenuPopup::NumeroVoci; ++i) {
        EXPECT_TRUE(popup.Zzpregeo(i)->text().isEmpty());
        EXPECT_EQ(popup.Zzpregeo(i)->isVisible(), i == 0);
        popup.Zzpregeo(i)->setVisible(true); // a hidden action reports itself disabled
        EXPECT_TRUE(popup.Zzpregeo(i)->isEnabled());
    }

    // A window's use: captions, a disabled item, "-1", show, read back the index.
    auto mostra = [&](Qt::Key tasto) {
        AzzeraMenuPopup(popup);
        popup.Zzpregeo(0)->setText("Copia");
        popup.Zzpregeo(1)->setText("-");
        popup.Zzpregeo(1)->setVisible(true);
        popup.Zzpregeo(2)->setText("Incolla");
        popup.Zzpregeo(2)->setVisible(true);
        popup.Zzpregeo(2)->setEnabled(false);
        popup.Zzpregeo(5)->setText("Proprietà");
        popup.Zzpregeo(5)->setVisible(true);
        stato().ValoreScambio = "-1";
        QTimer::singleShot(50, [&, tasto] {
            QWidget* aperto = QApplication::activePopupWidget();
            ASSERT_NE(aperto, nullptr);
            // The separator shows as a line alone, without its "-" beside it.
            EXPECT_TRUE(popup.Zzpregeo(1)->isSeparator());
            EXPECT_TRUE(popup.Zzpregeo(1)->text().isEmpty());
            // Down from the first item skips the separator and the disabled item.
            if (tasto == Qt::Key_Return)
                QTest::keyClick(aperto, Qt::Key_Down);
            QTest::keyClick(aperto, Qt::Key_Down);
            QTest::keyClick(aperto, tasto);
        });
        popup.Mostra(finestra().mapToGlobal(QPoint(20, 20)));
        EXPECT_EQ(popup.Zzpregeo(1)->text(), "-");
        return stato().ValoreScambio;
    };
    EXPECT_EQ(mostra(Qt::Key_Return), "5");
    EXPECT_EQ(mostra(Qt::Key_Escape), "-1");
}

TEST_F(MenuPrincipaleTest, ImpostaStampanteMostraIlDialogoDiStampa) {
    QString titolo;
    auto timer = prova::QuandoModale<QPrintDialog>([&](QPrintDialog* dialogo) {
        titolo = dialogo->windowTitle();
        EXPECT_FALSE(dialogo->testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(dialogo->testOption(QAbstractPrintDialog::PrintPageRange));
        dialogo->reject();
    });
    scegli(Menu::File, 8);
    EXPECT_EQ(titolo, "Imposta stampante");
}

TEST_F(MenuPrincipaleTest, UscitaChiudeLaFinestraComeIlSuoBottone) {
    scegli(Menu::File, 16);
    EXPECT_FALSE(finestra().isVisible());
    EXPECT_EQ(LeggiIni("Gravo", "Stato", stato().FileIni()).value_or(""), "2");
}

// A long status text reads whole in panel 1 also while panel 3 shows a long job path: the job
// panel gives way, shortened in the middle.
TEST_F(MenuPrincipaleTest, IlTestoDiStatoNonVieneTagliato) {
    finestra().showNormal();
    finestra().resize(800, 600);
    const QString stato =
        QStringLiteral("Creazione nuovo lavoro /home/geo/rilievo.MDB, Prego attendere...");
    finestra().pannello(1)->setText(stato);
    finestra().pannello(3)->setText(QStringLiteral("Codice lavoro: ") + QString(40, u'x') +
                                    QStringLiteral("/rilievo.MDB"));
    QCoreApplication::processEvents();
    QLabel* pannello = finestra().pannello(1);
    EXPECT_GE(pannello->contentsRect().width(), pannello->fontMetrics().horizontalAdvance(stato));
    EXPECT_LE(finestra().pannello(3)->geometry().right(), finestra().width());
}

} // namespace
} // namespace gravo
