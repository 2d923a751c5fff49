// The engine's locks on a database that this process has open survive the layer's other work on
// the same file, by its own path or by another name of it (a hard link, a symbolic link): its
// header check, a second opening, a copy. Closing any descriptor of a file drops every lock the
// process holds on it, so another copy of the program could then write the job under a writer
// of this one. Another process (the sqlite3 tool) tells whether the write lock is still held.
#include "platform/db/db_engine.h"
#include "platform/db/transazione.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace gravo::db {
namespace {

// What another process gets when it tries to write the file at once, without waiting.
QString ScritturaAltroProcesso(const QString& percorso) {
    QProcess processo;
    processo.start(prova::ProgrammaSqlite3(),
                   {percorso, QStringLiteral("BEGIN IMMEDIATE; INSERT INTO T VALUES (2); COMMIT;")});
    EXPECT_TRUE(processo.waitForFinished(30000));
    return QString::fromUtf8(processo.readAllStandardError()).trimmed();
}

TEST(BlocchiMotore, IlLavoroScrittoQuiRestaBloccatoPerGliAltriProcessi) {
    prova::CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("lavoro.mdb"));
    {
        Database nuovo = CreateDatabase(percorso);
        nuovo.Execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
    }
    Database lavoro = OpenDatabase(percorso);
    Transazione scrittura(lavoro);
    lavoro.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    ASSERT_TRUE(ScritturaAltroProcesso(percorso).contains(QStringLiteral("locked")));
    const QString fisico = cartella.file(QStringLiteral("secondo nome.mdb"));
    const QString simbolico = cartella.file(QStringLiteral("collegamento.mdb"));
    ASSERT_EQ(
        ::link(QFile::encodeName(percorso).constData(), QFile::encodeName(fisico).constData()), 0);
    ASSERT_TRUE(QFile::link(percorso, simbolico));
    int copie = 0;
    int compatte = 0;
    for (const QString& nome : {percorso, fisico, simbolico}) {
        const std::vector<std::pair<const char*, std::function<void()>>> azioni = {
            {"VerifyDatabase", [&] { VerifyDatabase(nome); }},
            {"OpenDatabase", [&] { OpenDatabase(nome).Close(); }},
            {"CopyDatabase",
             [&] {
                 CopyDatabase(nome, cartella.file(QStringLiteral("copia%1.mdb").arg(++copie)));
             }},
            {"CompactDatabase",
             [&] {
                 CompactDatabase(nome,
                                 cartella.file(QStringLiteral("compatto%1.mdb").arg(++compatte)));
             }},
        };
        for (const auto& [azione, esegui] : azioni) {
            SCOPED_TRACE(azione);
            SCOPED_TRACE(nome.toStdString());
            esegui();
            EXPECT_TRUE(ScritturaAltroProcesso(percorso).contains(QStringLiteral("locked")));
        }
    }
    scrittura.Commit();
    EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("SELECT group_concat(x) FROM T;")),
              QStringLiteral("1\n"));
    // The copy was read before the commit: it holds none of the write.
    EXPECT_EQ(prova::Sqlite3(cartella.file(QStringLiteral("copia1.mdb")),
                             QStringLiteral("SELECT count(*) FROM T; PRAGMA journal_mode;")),
              QStringLiteral("0\ndelete\n"));
}

} // namespace
} // namespace gravo::db
