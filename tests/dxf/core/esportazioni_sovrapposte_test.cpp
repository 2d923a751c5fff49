// Two copies of the program exporting one job's drawing at overlapping instants: the first is
// held before each step of its writers in turn while the second exports, as the same account
// and as two accounts in a folder that both may write. Every copy that says it made the drawing
// finds it as the drawing or as its backup, and the index is always the drawing's. The copies
// are child processes, this same test program.
#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "app/ui/processo_figlio.h"
#include "dxf/core/esporta_rilievo.h"
#include "dxf/core/lavoro_esportazione.h"
#include "dxf/core/riserva_disegno.h"
#include "platform/errore.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/turno_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <iostream>

namespace gravo {
namespace {

namespace T = testi_esporta_dxf;

const char* const VariabileCartella = "GRAVO_SOVRAPPOSTE_CARTELLA";
const char* const VariabilePasso = "GRAVO_SOVRAPPOSTE_PASSO";
const char* const VariabileUtente = "GRAVO_SOVRAPPOSTE_UTENTE";
const char* const VariabileSenzaAttesa = "GRAVO_SOVRAPPOSTE_SENZA_ATTESA";

// A radiated-point row of a listing at its fixed columns; the name is the point's label in the
// drawing and its name in the index.
QByteArray RigaPunto(const QByteArray& nome, const char* nord, const char* est) {
    return " " + nome.leftJustified(16, ' ') + "-" + QByteArray("SPIGOLO").leftJustified(13, ' ') +
           QByteArray(20, ' ') + QByteArray(nord).rightJustified(11, ' ') +
           QByteArray(est).rightJustified(11, ' ') +
           QByteArray("100.000").rightJustified(9, ' ') + "\r\n";
}

// The listing of one copy's export: two points named after the copy's own code.
QByteArray Listato(const char* codice, const char* nord) {
    return "POLIGONALE NON ORIENTATA\r\n---\r\n" +
           RigaPunto(QByteArray(codice) + "1", nord, "2000.000") +
           RigaPunto(QByteArray(codice) + "2", "1010.000", "2010.000");
}

using prova::Parametri;
using prova::StatoLavoro;

QString Creato(const QString& cartella) {
    return QString::fromUtf8(T::Creato) +
           QDir::toNativeSeparators(QDir(cartella).filePath("LAVORO.dxf")) + u'\n' +
           QString::fromUtf8(T::DaNonOrientata);
}

// The child's part: the export of the job in GRAVO_SOVRAPPOSTE_CARTELLA, as the account
// GRAVO_SOVRAPPOSTE_UTENTE when given. Held before the step GRAVO_SOVRAPPOSTE_PASSO of the
// writers ("fermo") until the parent's line; says "attesa" when it meets another copy's turn,
// then "creato", or "rifiutato" with the error.
TEST(SovrappostaFiglio, Scena) {
    const QString cartella = qEnvironmentVariable(VariabileCartella);
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test EsportazioniSovrapposte";
    if (qEnvironmentVariableIsSet(VariabileUtente))
        prova::DiventaUtente(static_cast<uid_t>(qEnvironmentVariableIntValue(VariabileUtente)));
    const int fermata = qEnvironmentVariableIntValue(VariabilePasso);
    int passi = 0;
    prova::SeguiPassi([&] {
        if (++passi == fermata)
            prova::DiciEAttendi("fermo");
    });
    prova::SeguiAttesaTurno([] { std::cout << "attesa" << std::endl; });
    if (qEnvironmentVariableIsSet(VariabileSenzaAttesa))
        prova::AttesaTurno(std::chrono::milliseconds(0));
    StatoProgramma stato = StatoLavoro(cartella);
    InterazioneScritta ui;
    ui.attendiMessaggio(Creato(cartella));
    try {
        EsportaRilievoDXF(stato, Parametri(), ui);
        std::cout << "creato" << std::endl;
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    } catch (const Errore& e) {
        std::cout << "rifiutato " << e.descrizione().toStdString() << std::endl;
    }
}

// Reads a child's output until it holds `parola` on a line of its own or the child ends.
bool Dice(QProcess& figlio, QByteArray& uscita, const QByteArray& parola) {
    while (!uscita.contains(parola + '\n')) {
        if (!figlio.waitForReadyRead(60000)) {
            uscita += figlio.readAll();
            return uscita.contains(parola + '\n');
        }
        uscita += figlio.readAll();
    }
    return true;
}

// The child's end (it may have ended while its output was read) and all it said.
QByteArray Fine(QProcess& figlio, QByteArray uscita) {
    if (figlio.state() != QProcess::NotRunning) {
        EXPECT_TRUE(figlio.waitForFinished(120000));
    }
    uscita += figlio.readAll();
    EXPECT_EQ(figlio.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
    return uscita;
}

class EsportazioniSovrapposte : public ::testing::Test {
protected:
    QString File(const char* nome) const { return QDir(comune).filePath(QString::fromLatin1(nome)); }
    QByteArray Leggi(const char* nome) const { return cartella.leggi(File(nome)); }

    // Two exports of the parent's own: a drawing and its backup, both the program's.
    void Prepara() {
        for (const QString& nome : QDir(comune).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(comune).filePath(nome));
        for (const char* codice : {"PRIMA", "SECONDA"}) {
            cartella.scrivi(File("LAVORO.out"), Listato(codice, "1000.000"));
            StatoProgramma stato = StatoLavoro(comune);
            InterazioneScritta ui;
            ui.attendiMessaggio(Creato(comune));
            EsportaRilievoDXF(stato, Parametri(), ui);
            ASSERT_TRUE(ui.errori().isEmpty());
        }
    }
    void Avvia(QProcess& figlio, int passo, std::optional<uid_t> utente,
               bool senzaAttesa = false) const {
        figlio.setWorkingDirectory(comune);
        prova::AvviaFiglio(figlio, "SovrappostaFiglio.*",
                           {{VariabileCartella, comune},
                            {VariabilePasso, QString::number(passo)},
                            {utente ? VariabileUtente : "GRAVO_SOVRAPPOSTE_NIENTE",
                             QString::number(utente.value_or(0))},
                            {senzaAttesa ? VariabileSenzaAttesa : "GRAVO_SOVRAPPOSTE_NIENTE",
                             QStringLiteral("1")}});
    }
    // The drawing at `nome` holds the export with the code `codice`.
    bool DiCopia(const char* nome, const char* codice) const {
        return Leggi(nome).contains(QByteArray("\r\n") + codice + "1\r\n");
    }
    // The index is the drawing's, by the fingerprint the drawing names and by its points.
    void ControllaIndice(const char* codice) const {
        const QByteArray indice = Leggi("LAVORO.ord");
        EXPECT_TRUE(indice.startsWith(QByteArray(codice) + "1 "));
        const QByteArray impronta =
            QCryptographicHash::hash(indice, QCryptographicHash::Sha1).toHex();
        EXPECT_TRUE(Leggi("LAVORO.dxf").contains("Indice punti " + impronta));
    }

    prova::CartellaProva cartella;
    QString comune;
};

// Copy A is held before each of its steps in turn while copy B exports. B waits for A's turn
// when A is inside it (from before its first rename to after its last), else it goes first;
// either way both say "Creato", the later drawing is the drawing, the earlier one its backup,
// and the index is the later drawing's. Nothing of either is left beside them.
TEST_F(EsportazioniSovrapposte, LaSecondaAttendeIlTurnoDellaPrima) {
    const struct {
        const char* caso;
        std::optional<uid_t> a;
        std::optional<uid_t> b;
    } casi[] = {{"una_copia", std::nullopt, std::nullopt},
                {"due_account", prova::UtenteDaemon, prova::UtenteNobody}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        if (caso.a && !prova::Amministratore()) {
            std::cout << "due account: servono i diritti di root" << std::endl;
            continue;
        }
        comune = prova::CartellaComune(cartella.percorso(), QString::fromLatin1(caso.caso), 0777);
        int attese = 0;
        int passo = 1;
        for (;; ++passo) {
            SCOPED_TRACE(passo);
            Prepara();
            cartella.scrivi(File("LAVORO.out"), Listato("COPIAA", "1000.000"));
            QProcess a;
            Avvia(a, passo, caso.a);
            QByteArray uscitaA;
            if (!Dice(a, uscitaA, "fermo")) {
                Fine(a, uscitaA);
                break;
            }
            // B reads a listing of its own.
            cartella.scrivi(File("LAVORO.out"), Listato("COPIAB", "1001.000"));
            QProcess b;
            Avvia(b, 0, caso.b);
            QByteArray uscitaB;
            const bool attende = Dice(b, uscitaB, "attesa");
            a.write("\n");
            uscitaA = Fine(a, uscitaA);
            uscitaB = Fine(b, uscitaB);
            EXPECT_TRUE(uscitaA.contains("creato\n")) << uscitaA.toStdString();
            EXPECT_TRUE(uscitaB.contains("creato\n")) << uscitaB.toStdString();
            attese += attende;
            const char* prima = attende ? "COPIAA" : "COPIAB";
            const char* seconda = attende ? "COPIAB" : "COPIAA";
            EXPECT_TRUE(DiCopia("LAVORO.dxf", seconda));
            EXPECT_TRUE(DiCopia("LAVORO.dxf.bak", prima));
            ControllaIndice(seconda);
            EXPECT_EQ(QDir(comune).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                      (QStringList{"LAVORO.dxf", "LAVORO.dxf.bak", "LAVORO.ord", "LAVORO.out"}));
        }
        // The turn spans the backup's link and exchange, the drawing's and the index's renames
        // and the earlier backup's removal.
        EXPECT_GE(attese, 5);
    }
}

// A copy that meets another's turn and may not wait is refused, naming the drawing, and leaves
// the other's export as it made it.
TEST_F(EsportazioniSovrapposte, LaSecondaSenzaAttesaERifiutata) {
    comune = prova::CartellaComune(cartella.percorso(), QStringLiteral("lavori"), 0777);
    Prepara();
    const QByteArray prima = Leggi("LAVORO.dxf");
    cartella.scrivi(File("LAVORO.out"), Listato("COPIAA", "1000.000"));
    QProcess a;
    // Held before its drawing's rename, after the backup's exchange.
    Avvia(a, 5, std::nullopt);
    QByteArray uscitaA;
    ASSERT_TRUE(Dice(a, uscitaA, "fermo"));
    cartella.scrivi(File("LAVORO.out"), Listato("COPIAB", "1001.000"));
    QProcess b;
    Avvia(b, 0, std::nullopt, true);
    const QByteArray uscitaB = Fine(b, {});
    a.write("\n");
    uscitaA = Fine(a, uscitaA);
    const QString rifiuto = QString::fromUtf8(testi_riserva::DisegnoOccupato)
                                .arg(QDir::toNativeSeparators(File("LAVORO.dxf")));
    EXPECT_TRUE(QString::fromUtf8(uscitaB).contains("rifiutato " + rifiuto))
        << uscitaB.toStdString();
    EXPECT_TRUE(uscitaA.contains("creato\n"));
    EXPECT_TRUE(DiCopia("LAVORO.dxf", "COPIAA"));
    EXPECT_EQ(Leggi("LAVORO.dxf.bak"), prima);
    ControllaIndice("COPIAA");
    EXPECT_EQ(QDir(comune).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"LAVORO.dxf", "LAVORO.dxf.bak", "LAVORO.ord", "LAVORO.out"}));
}

} // namespace
} // namespace gravo
