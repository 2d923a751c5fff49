// Qt's own dialogs speak Italian once the program has loaded Qt's translation; the program's
// own texts (the question, the error box) stay as they are.
#include "app/core/mostra_errore.h"
#include "app/ui/traduzioni_qt.h"
#include "platform/errore.h"
#include "platform/interazione/qt/interazione_qt.h"
#include "support/finestra_modale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>
#include <gtest/gtest.h>

namespace gravo {
namespace {

// The buttons' texts and the text of the next message box, closed by its first button.
struct BoxVisto {
    QStringList pulsanti;
    QString testo;
};

std::unique_ptr<QTimer> Osserva(BoxVisto& visto) {
    return prova::QuandoModale<QMessageBox>([&visto](QMessageBox* box) {
        for (QAbstractButton* pulsante : box->buttons())
            visto.pulsanti << pulsante->text();
        visto.testo = box->text();
        box->buttons().first()->click();
    });
}

TEST(TraduzioniQt, LeDomandeDiconoSiENoEIlBoxDiErroreTieneIlSuoTesto) {
    QTranslator* traduzione = CaricaTraduzioniQt(*QCoreApplication::instance());
    ASSERT_NE(traduzione, nullptr) << "Qt's Italian translation (qt6-translations-l10n)";
    QWidget finestra;
    QLabel pannello;
    InterazioneQt interazione(&pannello, &finestra);

    BoxVisto domanda;
    auto timer = Osserva(domanda);
    interazione.domanda(QStringLiteral("Confermi?"));
    domanda.pulsanti.sort();
    EXPECT_EQ(domanda.pulsanti, QStringList({"&No", "&Sì"}));

    BoxVisto errore;
    timer = Osserva(errore);
    MostraErrore(interazione, Errore(53, QStringLiteral("File non trovato")));
    EXPECT_TRUE(errore.testo.startsWith("The following Error occurred:"))
        << errore.testo.toStdString();
    EXPECT_TRUE(errore.testo.endsWith("File non trovato\nNumber: 53")) << errore.testo.toStdString();
    EXPECT_EQ(errore.pulsanti, QStringList({"OK"}));

    QCoreApplication::removeTranslator(traduzione);
    delete traduzione;
}

} // namespace
} // namespace gravo
