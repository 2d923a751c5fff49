// The readers submenu and the two PREGEO field-book items chosen as the user does, each on a
// job of its own: the file is chosen, the question answered Yes and the readings reach the job.
#include "app/ui/programma_prova.h"
#include "transfer/core/comandi_trasferimento.h"
#include "transfer/core/importa_letture_pregeo.h"
#include "transfer/core/leggi_registratore.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

using namespace prova;

class MenuRegistratoreTest : public ProgrammaProva {
protected:
    // Opens a new job, chooses the item with `file` and Yes, and gives the job's readings.
    QMap<QString, QString> Importa(Menu menu, int indice, const char* file,
                                   const QString& domanda) {
        const QString percorso =
            lavoro(QStringLiteral("lavoro_%1_%2.mdb").arg(static_cast<int>(menu)).arg(indice));
        apri(percorso);
        const QString scelto = fixture(QStringLiteral("transfer/") + QString::fromUtf8(file));
        ui->attendiFile(scelto);
        ui->attendiDomanda(domanda.isEmpty() ? DomandaRegistratore(scelto, percorso) : domanda,
                           true);
        scegli(menu, indice);
        return LetturePunti(*stato().DbLavoro);
    }
};

TEST_F(MenuRegistratoreTest, OgniRegistratoreImportaNelLavoro) {
    const struct {
        int codice;
        const char* file;
    } casi[] = {
        {1, "rilievo_fc2.scr"}, {2, "listato.mmt"},       {3, "rilievo_psion.txt"},
        {4, "rilievo.pre"},     {5, "rilievo.gsi"},       {6, "SDR001.sdr"},
        {7, "rilievo.trc"},     {8, "rilievo.500"},       {9, "rilievo.geo"},
        {10, "rilievo.scr"},    {11, "rilievo.rec"},      {12, "rilievo.gt7"},
        {13, "rilievo.odb"},
    };
    int provati = 0;
    for (int indice = 0; indice <= 13; ++indice) {
        const int codice = CodiceRegistratore(indice);
        if (codice == 0)
            continue;
        const auto caso = std::find_if(std::begin(casi), std::end(casi),
                                       [codice](const auto& c) { return c.codice == codice; });
        ASSERT_NE(caso, std::end(casi)) << codice;
        SCOPED_TRACE(caso->file);
        EXPECT_GE(Importa(Menu::Registratore, indice, caso->file, QString()).size(), 4);
        ++provati;
    }
    EXPECT_EQ(provati, 13);
}

TEST_F(MenuRegistratoreTest, LibrettiPregeoImportanoNelLavoro) {
    const QString domanda7 = DomandaPregeo(cartella.file(QStringLiteral("lavoro_6_0.mdb")));
    EXPECT_FALSE(Importa(Menu::LibrettoPregeo, 0, "libretto7.dat", domanda7).isEmpty());
    const QString domanda8 = DomandaPregeo(cartella.file(QStringLiteral("lavoro_6_1.mdb")));
    EXPECT_FALSE(Importa(Menu::LibrettoPregeo, 1, "letture8.dat", domanda8).isEmpty());
}

} // namespace
} // namespace gravo
