/*
 * Follows the windows that F3 opens from a dialog: the table browser, the record list of the
 * chosen table, the zoom on one cell. Each key press that opens a window returns after that window
 * has closed, so the handlers are set up first, innermost window first, and run nested inside one
 * F3 press. They mostly store what they see in local variables, which are checked once the whole
 * chain has closed.
 */
#include "app/ui/f_zoom.h"
#include "app/ui/fcons_cod.h"
#include "app/ui/parametri_operativi.h"
#include "app/ui/vid_arch.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"
#include "support/stampa_qt.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::QuandoModale;

// F3 from a dialog: the table browser while a job is open, a beep otherwise; a table of the
// browser opens in the record list, whose cells F2 shows whole.
TEST(VidArch, DaF3AllElencoEAllaCella) {
    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    ParametriOperativi dialogo(archivio.stato, interazione, nullptr);
    dialogo.Carica();
    dialogo.show();
    prova::Riattiva(&dialogo);
    QTest::keyClick(dialogo.Dati(0), Qt::Key_F3);
    EXPECT_EQ(interazione.contaBeep(), 1) << "no job open";

    archivio.ApriLavoro();
    QStringList tabelle;
    int righe = 0;
    QString titoloZoom;
    // The returned timer is kept in a variable because the handler depends on it: as a temporary
    // it would be destroyed before the window opens.
    auto zoom = QuandoModale<fZoom>([&](fZoom* finestra) {
        titoloZoom = finestra->windowTitle();
        QTest::keyClick(finestra->cData(), Qt::Key_Escape);
    });
    auto lista = QuandoModale<FconsCOD>([&](FconsCOD* finestra) {
        righe = finestra->Gri()->modello().Rows();
        QTest::keyClick(finestra->Gri(), Qt::Key_Return);
        EXPECT_TRUE(finestra->isVisible()) << "browse mode picks nothing";
        // F2 returns once the zoom handler has closed its window, so the Escape below reaches the
        // list.
        QTest::keyClick(finestra->Gri(), Qt::Key_F2);
        QTest::keyClick(finestra->Gri(), Qt::Key_Escape);
    });
    auto browser = QuandoModale<VidArch>([&](VidArch* finestra) {
        for (int i = 0; i < finestra->ListaArch()->count(); ++i)
            tabelle.append(finestra->ListaArch()->item(i)->text());
        // Rows 8 and 9 are the empty lines at the end of the list; row 0 is Dati_generali.
        finestra->ListaArch()->setCurrentRow(9);
        QTest::keyClick(finestra->ListaArch(), Qt::Key_Return); // an empty line opens nothing
        finestra->ListaArch()->setCurrentRow(0);
        QTest::keyClick(finestra->ListaArch(), Qt::Key_Return);
        QTest::keyClick(finestra->ListaArch(), Qt::Key_Escape);
    });
    QTest::keyClick(dialogo.Dati(0), Qt::Key_F3);
    EXPECT_EQ(tabelle, QStringList({"Dati_generali", "Fuori_centro", "Poligonale",
                                    "Vertici_isolati", "Punti_battuti", "Coordinate_punti",
                                    "Relazione_PREGEO", "Verifica_superfici", "", ""}));
    EXPECT_EQ(righe, 2) << "the header and the one row";
    // An empty title would mean that the zoom never opened, as its handler alone sets it.
    EXPECT_EQ(titoloZoom, "DESCRIZIONE");
    // Still the one beep from before the job was opened: Return on the empty line adds none.
    EXPECT_EQ(interazione.contaBeep(), 1);
    EXPECT_EQ(interazione.attesePendenti(), 0);
    dialogo.close();
    EXPECT_EQ(interazione.errori(), QStringList());
}

} // namespace
} // namespace gravo
