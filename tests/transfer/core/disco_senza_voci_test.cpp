// An import into a job on a disk whose table of files is full (a tmpfs of 64 inodes that
// support/disco_piccolo.sh mounts for these tests alone and names in GRAVO_DISCO_PICCOLO), with
// bytes to spare: the journal the import's save makes beside the job cannot be made. The
// refusal says that the disk is full, naming the job and the journal; the job is as it was,
// and once an entry is free the same import lands.
#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "platform/db/errore_db.h"
#include "platform/db/istruzione.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/disco_piccolo.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"
#include "transfer/core/leggi_registratore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

namespace gravo {
namespace {

constexpr int CodiceLeica = 5;

class DiscoSenzaVoci : public prova::CartellaDiscoPiccolo {
protected:
    // Fills the table of files with empty files; the disk keeps bytes free.
    void Riempi() {
        for (;; ++riempitivi_) {
            QFile riempitivo(File("riempitivo.") + QString::number(riempitivi_));
            if (!riempitivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                break;
        }
        struct statvfs disco {};
        ASSERT_EQ(::statvfs(QFile::encodeName(cartella_).constData(), &disco), 0);
        ASSERT_EQ(disco.f_favail, 0U) << "the table of files is full";
        ASSERT_GT(disco.f_bavail, 16U) << "with bytes to spare";
    }

    int riempitivi_ = 0;
};

TEST_F(DiscoSenzaVoci, LImportazioneDiceCheIlDiscoEPienoNominandoIlLavoro) {
    const QString fixture = prova::fixture(QStringLiteral("transfer/rilievo.gsi"));
    const QString percorso = File("LAVORO.mdb");
    StatoProgramma stato;
    InizializzaStato(stato);
    stato.PercorsoLavoro = percorso;
    stato.CartellaLavoro = cartella_;
    stato.NomeLavoro = QStringLiteral("LAVORO");
    stato.ModoCalcolo = QStringLiteral("I");
    stato.DbLavoro = prova::CreaLavoroProva(percorso, {{"S1", "stazione"}});
    const QString prima = prova::Sqlite3(percorso, QStringLiteral(".dump")).value_or(QString());
    ASSERT_NO_FATAL_FAILURE(Riempi());

    InterazioneScritta ui;
    const auto importa = [&](const QStringList& messaggi) {
        ui.attendiFile(fixture);
        ui.attendiDomanda(DomandaRegistratore(fixture, percorso), true);
        for (const QString& m : messaggi)
            ui.attendiMessaggio(m);
        LeggiRegistratore(stato, ui, CodiceLeica);
    };
    const QString giornale = QDir::toNativeSeparators(percorso + QStringLiteral("-journal"));
    const QString rifiuto = db::TestoGiornaleSenzaPosto(QDir::toNativeSeparators(percorso));
    ASSERT_TRUE(rifiuto.startsWith(QStringLiteral("Disco pieno")));
    ASSERT_TRUE(rifiuto.contains(giornale));
    importa({TestoErrore(db::ErroreDb::DiscoPieno, rifiuto + QStringLiteral("\r\n") +
                                                       QString::fromUtf8(TestoNienteImportato))});
    EXPECT_FALSE(QFileInfo::exists(giornale));
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral(".dump")), prima);

    ASSERT_TRUE(QFile::remove(File("riempitivo.0")));
    importa({});
    EXPECT_TRUE(ui.ultimoStato().endsWith(QStringLiteral("letture importate, 2 stazioni")))
        << ui.ultimoStato().toStdString();
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(ui.attesePendenti(), 0);
}

} // namespace
} // namespace gravo
