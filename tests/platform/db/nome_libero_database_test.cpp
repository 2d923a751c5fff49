// A new database put at a name that must be free: when another program makes a file there in the
// last instant before the new one takes the name, its file is kept as it was and the command
// fails, saying that the name is taken.
#include "app/ui/processo_figlio.h"
#include "platform/db/db_engine.h"
#include "platform/db/errore_db.h"
#include "support/cartella_prova.h"
#include "support/lavoro_prova.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace gravo {
namespace {

// The child's part of the next test, under the preloaded stand-in of the renames
// (support/rinomina_presa.cpp), which makes another program's file at "D.MDB" just before each
// rename onto that name: a copy of a job and a new database made whole, each into a folder of
// its own.
TEST(NomeLiberoDatabaseFiglio, NomePresoPrimaDellaRinomina) {
    const QString cartella = qEnvironmentVariable("GRAVO_NOME_LIBERO_CARTELLA");
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di NomeLiberoDatabase.UnNome...";
    const QDir radice(cartella);
    const struct {
        const char* caso;
        std::function<void(const QString&)> crea;
    } casi[] = {
        {"copia", [&](const QString& d) { db::CopyDatabase(radice.filePath("SORGENTE.MDB"), d); }},
        {"intero",
         [](const QString& d) {
             db::CreaDatabaseIntero(d, [](db::Database& nuovo) {
                 nuovo.Execute(QStringLiteral("CREATE TABLE Riga (Testo TEXT)"));
             });
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString destinazione = radice.filePath(QStringLiteral("%1/D.MDB").arg(c.caso));
        try {
            c.crea(destinazione);
            ADD_FAILURE() << "il nome preso non ha fermato la scrittura";
        } catch (const db::ErroreDb& e) {
            EXPECT_EQ(e.numero(), db::ErroreDb::DatabaseEsistente);
        }
    }
}

TEST(NomeLiberoDatabase, UnNomePresoAllUltimoIstanteResta) {
    prova::CartellaProva cartella;
    prova::CreaLavoroProva(cartella.file(QStringLiteral("SORGENTE.MDB")), {{"S1", "stazione"}})
        .Close();
    for (const char* caso : {"copia", "intero"})
        ASSERT_TRUE(QDir(cartella.percorso()).mkdir(QString::fromLatin1(caso)));
    QProcess figlio;
    prova::AvviaFiglio(figlio, "NomeLiberoDatabaseFiglio.NomePresoPrimaDellaRinomina",
                       {{"GRAVO_NOME_LIBERO_CARTELLA", cartella.percorso()},
                        {"GRAVO_RINOMINA_PRESA", QStringLiteral("/D.MDB")}},
                       prova::ConSostituto(GRAVO_RINOMINA_PRESA));
    prova::AttendiFine(figlio);
    for (const char* caso : {"copia", "intero"}) {
        SCOPED_TRACE(caso);
        const QString sottocartella = cartella.file(QString::fromLatin1(caso));
        EXPECT_EQ(cartella.leggi(QDir(sottocartella).filePath(QStringLiteral("D.MDB"))),
                  "altrui\n");
        // Nothing of the failed command is left beside it.
        EXPECT_EQ(QDir(sottocartella).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("D.MDB")});
    }
}

} // namespace
} // namespace gravo
