// The survey drawing of a job in a folder shared by two accounts where only a file's owner may
// replace or remove it (the sticky bit): the owner exports it, a colleague's export of the same
// job is refused naming the drawing and its owner and leaves nothing of the colleague's behind,
// and the owner's exports go on; a backup the colleague's account holds is passed over. A
// colleague who exports the owner's job first is refused before anything is made, naming the
// job's owner, so that the owner's own export and delete find no file of the colleague's.
//
// The accounts are child processes under "daemon" (the job's owner) and "nobody" (the
// colleague); skipped where the tests do not run as root.
#include "app/core/file_lavoro_altrui.h"
#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "app/ui/processo_figlio.h"
#include "dxf/core/esporta_rilievo.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/stampa_qt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace gravo {
namespace {

using prova::CartellaProva;
namespace T = testi_esporta_dxf;

const char* const VariabileScena = "GRAVO_ESPORTA_ALTRUI_SCENA";
const char* const VariabileCartella = "GRAVO_ESPORTA_ALTRUI_CARTELLA";
const char* const VariabileUtente = "GRAVO_ESPORTA_ALTRUI_UTENTE";

// The result listing drawn with its index, as the survey export's window asks it.
ParametriEsportazione Parametri() {
    ParametriEsportazione p;
    p.raggio = 0;
    p.treDimensioni = true;
    p.etichetta = EtichettaPunto::CodiceEDescrizione;
    return p;
}

// The child's part: Grafica > Esporta Rilievo in DXF of the job LAVORO in the folder
// GRAVO_ESPORTA_ALTRUI_CARTELLA, under the account GRAVO_ESPORTA_ALTRUI_UTENTE. "esporta": the
// drawing is made; "rifiutata": the export fails, naming the drawing and daemon, its owner;
// "lavoro altrui": the export fails before any work, naming the job and daemon, its owner, and
// asks for no other name, since the command asked for none.
TEST(EsportaAltruiFiglio, Scena) {
    const QString scena = qEnvironmentVariable(VariabileScena);
    if (scena.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test EsportaAltroAccount";
    prova::DiventaUtente(static_cast<uid_t>(qEnvironmentVariableIntValue(VariabileUtente)));
    const QDir cartella(qEnvironmentVariable(VariabileCartella));
    StatoProgramma stato;
    InizializzaStato(stato);
    stato.PercorsoLavoro = cartella.filePath("LAVORO.mdb");
    stato.CartellaLavoro = cartella.path();
    stato.NomeLavoro = QStringLiteral("LAVORO");
    stato.ModoCalcolo = QStringLiteral("I");
    const QString disegno = cartella.filePath("LAVORO.dxf");
    InterazioneScritta ui;
    if (scena == "esporta") {
        ui.attendiMessaggio(QString::fromUtf8(T::Creato) + QDir::toNativeSeparators(disegno) +
                            u'\n' + QString::fromUtf8(T::DaPoligonale));
        EsportaRilievoDXF(stato, Parametri(), ui);
    } else if (scena == "esporta, riserva di nobody") {
        ui.attendiMessaggio(QString::fromUtf8(T::Creato) + QDir::toNativeSeparators(disegno) +
                            u'\n' + QString::fromUtf8(T::DaPoligonale));
        ui.attendiMessaggio(
            QStringLiteral("Il disegno precedente \u00E8 stato conservato in %1, perch\u00E9 %2 "
                           "appartiene all'utente nobody e in questa cartella solo lui "
                           "pu\u00F2 sostituirlo.")
                .arg(QDir::toNativeSeparators(disegno + QStringLiteral(".bak2")),
                     QDir::toNativeSeparators(disegno + QStringLiteral(".bak"))));
        EsportaRilievoDXF(stato, Parametri(), ui);
    } else if (scena == "lavoro altrui") {
        try {
            EsportaRilievoDXF(stato, Parametri(), ui);
            ADD_FAILURE() << "esportazione riuscita";
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), 75);
            EXPECT_EQ(e.descrizione(),
                      TestoFileDelLavoroAltrui(stato.PercorsoLavoro, "daemon", false));
            EXPECT_FALSE(e.descrizione().contains(QStringLiteral("Scegliere un altro nome")));
        }
    } else if (scena == "rifiutata") {
        try {
            EsportaRilievoDXF(stato, Parametri(), ui);
            ADD_FAILURE() << "esportazione riuscita";
        } catch (const Errore& e) {
            EXPECT_TRUE(e.descrizione().startsWith(QStringLiteral("Il file ") +
                                                   QDir::toNativeSeparators(disegno) +
                                                   QStringLiteral(" appartiene all'utente daemon")))
                << e.descrizione().toStdString();
        }
    }
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
}

class EsportaAltroAccount : public ::testing::Test {
protected:
    void SetUp() override {
        if (!prova::Amministratore())
            GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
        comune = prova::CartellaComune(cartella.percorso(), "comune");
        ASSERT_TRUE(QFile::copy(prova::fixture("compute/poligonale.out"), file(".out")));
    }
    void esporta(const char* scena, uid_t utente) {
        QProcess figlio;
        // The child starts in a folder of its own account's reach.
        figlio.setWorkingDirectory(comune);
        prova::AvviaFiglio(figlio, "EsportaAltruiFiglio.*",
                           {{VariabileScena, QString::fromLatin1(scena)},
                            {VariabileCartella, comune},
                            {VariabileUtente, QString::number(utente)}});
        prova::AttendiFine(figlio);
    }
    QString file(const char* estensione) const {
        return comune + QStringLiteral("/LAVORO") + QString::fromLatin1(estensione);
    }
    QByteArray leggi(const char* estensione) const { return cartella.leggi(file(estensione)); }
    // The files of the folder, each with its owner.
    QStringList fileConProprietario() const {
        QStringList elenco;
        for (const QString& nome : QDir(comune).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            elenco << nome + u' ' + QString::number(prova::Proprietario(comune + u'/' + nome));
        return elenco;
    }

    CartellaProva cartella;
    QString comune;
};

// daemon exports; nobody's export of the same job fails and leaves the folder as it was;
// daemon's next export replaces the drawing, keeping the first as its backup.
TEST_F(EsportaAltroAccount, LEsportazioneDelProprietarioDopoQuellaFallitaDiUnCollega) {
    esporta("esporta", prova::UtenteDaemon);
    const QStringList dopoLaPrima{"LAVORO.dxf 1", "LAVORO.ord 1", "LAVORO.out 0"};
    ASSERT_EQ(fileConProprietario(), dopoLaPrima);
    const QByteArray primo = leggi(".dxf");
    const QByteArray indice = leggi(".ord");

    esporta("rifiutata", prova::UtenteNobody);
    EXPECT_EQ(fileConProprietario(), dopoLaPrima);
    EXPECT_EQ(leggi(".dxf"), primo);
    EXPECT_EQ(leggi(".ord"), indice);

    esporta("esporta", prova::UtenteDaemon);
    EXPECT_EQ(fileConProprietario(),
              (QStringList{"LAVORO.dxf 1", "LAVORO.dxf.bak 1", "LAVORO.ord 1", "LAVORO.out 0"}));
    EXPECT_EQ(leggi(".dxf.bak"), primo);
}

// daemon's job LAVORO.mdb, whose listing daemon computed: nobody's export comes first and is
// refused, leaving the folder as it was; daemon's export then makes the drawing and its index,
// and every file named after the job is daemon's, so that daemon may replace or remove each.
TEST_F(EsportaAltroAccount, UnCollegaNonCreaIFileDelLavoroDelProprietario) {
    cartella.scrivi(file(".mdb"), "lavoro di daemon");
    prova::Cedi(file(".mdb"), prova::UtenteDaemon, 0666);
    prova::Cedi(file(".out"), prova::UtenteDaemon, 0644);
    const QStringList prima{"LAVORO.mdb 1", "LAVORO.out 1"};

    esporta("lavoro altrui", prova::UtenteNobody);
    EXPECT_EQ(fileConProprietario(), prima);

    esporta("esporta", prova::UtenteDaemon);
    EXPECT_EQ(fileConProprietario(),
              (QStringList{"LAVORO.dxf 1", "LAVORO.mdb 1", "LAVORO.ord 1", "LAVORO.out 1"}));
}

// A backup of the drawing that nobody's account holds (as an earlier version left it after a
// failed export): daemon's exports keep the old drawing in the next backup, leaving it alone.
TEST_F(EsportaAltroAccount, UnaRiservaDiUnCollegaNonFermaLeEsportazioni) {
    esporta("esporta", prova::UtenteDaemon);
    const QByteArray primo = leggi(".dxf");
    // A drawing of the program, by its mark: a backup that daemon's own would be taken over.
    const QByteArray suo = "999\r\nGravo\r\ndi nobody\r\n";
    cartella.scrivi(file(".dxf.bak"), suo);
    prova::Cedi(file(".dxf.bak"), prova::UtenteNobody, 0644);

    esporta("esporta, riserva di nobody", prova::UtenteDaemon);
    EXPECT_EQ(fileConProprietario(),
              (QStringList{"LAVORO.dxf 1", "LAVORO.dxf.bak 65534", "LAVORO.dxf.bak2 1",
                           "LAVORO.ord 1", "LAVORO.out 0"}));
    EXPECT_EQ(leggi(".dxf.bak"), suo);
    EXPECT_EQ(leggi(".dxf.bak2"), primo);
}

} // namespace
} // namespace gravo
