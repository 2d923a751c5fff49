// The duplicate over a job on a disk that really fills: a file system of 1 MiB that
// support/disco_piccolo.sh mounts for these tests alone and names in GRAVO_DISCO_PICCOLO
// (run: sh tests/support/disco_piccolo.sh <gravo_core_tests> 'DuplicaDiscoPieno.*'). The job
// replaced is small and has companions; the source, elsewhere, outgrows the disk while its
// content is written into the job. The command fails, and every file of the destination is as it
// was: its companions are replaced only once its database is written.
#include "app/core/elenco_recenti.h"
#include "app/core/file_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/database.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/disco_piccolo.h"
#include "support/finestra_senza_figli.h"
#include "support/lavoro_prova.h"
#include "support/strumento_sqlite3.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace gravo {
namespace {

class DuplicaDiscoPieno : public prova::CartellaDiscoPiccolo {
protected:
    void Scrivi(const char* nome, const QByteArray& byte) const {
        QFile file(File(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(byte), byte.size());
    }
    // Every file of the test's folder but the filler and the guard's lock file, with its bytes.
    std::map<QString, QByteArray> Contenuto() const {
        std::map<QString, QByteArray> contenuto;
        for (const QString& nome :
             QDir(cartella_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            if (nome == "riempitivo" || nome.endsWith(".lock"))
                continue;
            QFile file(QDir(cartella_).filePath(nome));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << nome.toStdString();
            contenuto[nome] = file.readAll();
        }
        return contenuto;
    }
};

TEST_F(DuplicaDiscoPieno, UnaCopiaCheNonEntraLasciaIFileDellaDestinazione) {
    const QTemporaryDir altrove;
    ASSERT_TRUE(altrove.isValid());
    const QString sorgente = altrove.filePath(QStringLiteral("S.MDB"));
    {
        // 3 MB of rows: more than the disk.
        db::Database lavoro = prova::CreaLavoroProva(sorgente, {{"S9", "altro"}});
        lavoro.Execute(QStringLiteral("CREATE TABLE Prova (Testo TEXT)"));
        db::Transazione righe(lavoro);
        for (int i = 0; i < 1500; ++i)
            lavoro.Execute(QStringLiteral("INSERT INTO Prova VALUES (?)"),
                           {QString(2000, QChar('a' + i % 26))});
        righe.Commit();
    }
    QFile listatoNuovo(altrove.filePath(QStringLiteral("S.out")));
    ASSERT_TRUE(listatoNuovo.open(QIODevice::WriteOnly));
    listatoNuovo.write("nuovo listato");
    listatoNuovo.close();

    const QString x = File("X.MDB");
    prova::CreaLavoroProva(x, {{"S1", "stazione"}}).Close();
    Scrivi("X.out", "vecchio listato");
    Scrivi("X.dxf", "vecchio disegno");
    Scrivi("X.BAK", "vecchia riserva");
    const std::map<QString, QByteArray> prima = Contenuto();
    Riempi(16);

    StatoProgramma stato;
    ElencoRecenti recenti;
    InterazioneScritta ui;
    prova::FinestraSenzaFigli finestra;
    GestioneLavoro gestione(stato, recenti, ui, finestra, {});
    ManutenzioneLavoro manutenzione(stato, ui, gestione);
    ui.attendiFile(sorgente);
    ui.attendiFile(x);
    ui.attendiDomanda(DomandaSostituzione(x, {x, File("X.out"), File("X.dxf"), File("X.BAK")}),
                      true);
    EXPECT_THROW(manutenzione.DuplicaLavoro(), Errore);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_TRUE(stato.PercorsoLavoro.isEmpty());

    std::map<QString, QByteArray> dopo = Contenuto();
    ASSERT_EQ(dopo.size(), prima.size()) << "nothing removed, nothing left beside the job";
    for (const char* compagno : {"X.out", "X.dxf", "X.BAK"})
        EXPECT_EQ(dopo[compagno], prima.at(compagno)) << compagno;
    EXPECT_EQ(prova::LetturePunti(x), (QMap<QString, QString>{{"S1", "stazione"}}));
    EXPECT_EQ(prova::Sqlite3(x, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok\n"));
}

} // namespace
} // namespace gravo
