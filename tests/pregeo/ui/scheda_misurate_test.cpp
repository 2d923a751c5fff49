// The field-book workspace's tab "Misurate": its toolbar's commands on a book and a seeded
// archive (the pair check, the copy, the print's preview).
#include "fiducial/core/coppie_misurate.h"
#include "platform/griglia/griglia.h"
#include "platform/interazione/interazione_scritta.h"
#include "pregeo/ui/pregeo8.h"
#include "print/ui/frm_preview.h"
#include "support/archivio_prova.h"
#include "support/finestra_attiva.h"
#include "support/finestra_modale.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QToolBar>
#include <gtest/gtest.h>

namespace gravo {
namespace {

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

class SchedaMisurateTest : public ::testing::Test {
protected:
    // The three archive rows differ only in their point numbers and protocol, so the protocol
    // tells which ones the check keeps. The archive is opened first because both the rows and the
    // window use its state.
    void SetUp() override {
        archivio.ApriLavoro();
        const auto misura = [this](const char* c1, int p1, const char* c2, int p2,
                                   const char* protocollo) {
            prova::AggiungiRiga(*archivio.stato.DbArchivio, U("Misurate"),
                                {c1, "A", 12, "", p1, c2, "A", 12, "", p2, protocollo, 10.5, 0.0});
        };
        misura("A123", 7, "A123", 8, "m1");
        misura("A123", 9, "A123", 8, "m2");
        misura("A123", 8, "A123", 7, "m3");
        finestra = std::make_unique<Pregeo8>(archivio.stato, interazione, nullptr);
        finestra->show();
        prova::Riattiva(finestra.get());
        ModelloGriglia& libro = finestra->Lavori()->modello();
        // The book names points 1, 7 and 8 of A123 but not 9, which leaves m2 (9 to 8) without a
        // match. The last row has no slashes and gives the check an identifier to discard.
        for (const char* riga : {"0\tPF01/0120/A123|", "8\tPF07/0120/A123|", "8\tPF08/0120/A123|",
                                 "8\tPF-senza-barre|"})
            libro.AddItem(U(riga));
        libro.RemoveItem(1); // the empty row of a new book
    }
    // The answer to the closing question is queued before the close that asks it. The final count
    // of zero shows that each expected message or question really came up.
    void TearDown() override {
        interazione.attendiDomanda(U(DomandaSalvaAreaLavoro), false);
        finestra->close();
        finestra.reset();
        EXPECT_EQ(interazione.errori(), QStringList());
        EXPECT_EQ(interazione.attesePendenti(), 0);
    }
    // Looks the action up by object name, not by caption; null if the toolbar has none of that
    // name.
    QAction* Pulsante(const char* chiave) {
        auto* barra = finestra->findChild<QToolBar*>(U("Toolbar4"));
        for (QAction* azione : barra->actions())
            if (azione->objectName() == U(chiave))
                return azione;
        return nullptr;
    }

    prova::ArchivioProva archivio;
    InterazioneScritta interazione;
    // Declared last, so it is destroyed before the archive and the interaction it was built on.
    std::unique_ptr<Pregeo8> finestra;
};

TEST_F(SchedaMisurateTest, ToolbarChecksCopiesAndPrintsTheBooksPairs) {
    for (const char* chiave : {"Comuni", "Apri", "Copia", "Cerca", "Stampa"})
        EXPECT_TRUE(Pulsante(chiave)->isEnabled()) << chiave;
    interazione.attendiMessaggio(U(TestoIdentificativiScartati).arg(U("PF-senza-barre")));
    Pulsante("Cerca")->trigger();
    const ModelloGriglia& flex1 = finestra->Flex1()->modello();
    // The header plus two pairs: m1 (7 to 8) and m3, the same pair measured in reverse (8 to 7),
    // each with its own row.
    ASSERT_EQ(flex1.Rows(), 3);
    EXPECT_EQ(flex1.TextMatrix(1, 11), U("m1"));
    EXPECT_EQ(flex1.TextMatrix(2, 11), U("m3"));
    EXPECT_EQ(flex1.TextMatrix(2, 0), U("2"));

    Pulsante("Copia")->trigger();
    const QStringList righe = QApplication::clipboard()->text().split(U("\r\n"));
    ASSERT_GE(righe.size(), 3);
    EXPECT_TRUE(righe[0].startsWith(U("\tCom_1\tSez_1")));
    EXPECT_TRUE(righe[2].startsWith(U("2\tA123\tA\t12")));

    int pagine = 0;
    // Set up before the print is triggered, since the modal preview holds up the test until
    // rejected. The count stays 0 if no preview opens.
    auto timer = prova::QuandoModale<frmPreview>([&](frmPreview* anteprima) {
        pagine = anteprima->contaPagine();
        anteprima->reject();
    });
    Pulsante("Stampa")->trigger();
    EXPECT_EQ(pagine, 1);
}

} // namespace
} // namespace gravo
