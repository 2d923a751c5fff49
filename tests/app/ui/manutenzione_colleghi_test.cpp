// The File menu's maintenance of a job that two accounts of one office share: its owner D and a
// colleague N, each a child process of the test under its own account and the usual mask.
// - A file of N's that comes beside D's job while D's delete or replace question is shown stops
//   the command once it holds the job alone: nothing is removed, the refusal names the file and
//   its owner, and D's open job stays open.
// - After D's delete, N's guard lock file, which D may not remove from a sticky folder, is said to
//   stay; elsewhere it goes with the job.
// - The delete takes the drawing's backups with the job, and no file that only looks like one.
// - A compaction or repair that would have to replace a file of the other account's in a sticky
//   folder is refused before any work, naming the file's owner.
// - N's duplicate into a folder that takes no file from N, and N's delete of a job in a folder N
//   may not write, are refused naming the folder and its rights, also while D has the job open.
// - N, who may only read D's job, may neither replace nor delete it; where N may write it, the
//   questions name D beside each of D's files.
// - A colleague's journal beside D's job in a sticky folder: one holding a write that D cannot
//   undo refuses D's compaction and delete, telling D to have the job opened once, never to
//   remove the file; an empty one stops neither, and the delete names it, and its owner, as
//   the one file left. Where D may replace it (no sticky bit), D's commands put it in order as
//   the opening does, and go through.
// In every refusal the job that was open stays open.
//
// D is "daemon" and N "nobody"; the scenes of two accounts are skipped where the tests do not
// run as root.
#include "altra_copia.h"
#include "app/core/controlla_versione.h"
#include "app/core/file_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/manutenzione_lavoro.h"
#include "platform/db/db_engine.h"
#include "platform/file/apertura_file.h"
#include "processo_figlio.h"
#include "programma_prova.h"
#include "support/due_account.h"
#include "support/scrittore_esterno.h"
#include "support/strumento_sqlite3.h"

#include <QDirIterator>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

using prova::UtenteDaemon;
using prova::UtenteNobody;

// D's own group, which N joins in the scenes of a folder shared by group.
constexpr gid_t GruppoComune = 1;

const char* const VariabileUtente = "GRAVO_COLLEGHI_UTENTE";
const char* const VariabileApri = "GRAVO_COLLEGHI_APRI";
const char* const VariabileAvvisi = "GRAVO_COLLEGHI_AVVISI";
const char* const VariabileVoce = "GRAVO_COLLEGHI_VOCE";
const char* const VariabileScelte = "GRAVO_COLLEGHI_SCELTE";
const char* const VariabileDomanda = "GRAVO_COLLEGHI_DOMANDA";
const char* const VariabileRisposta = "GRAVO_COLLEGHI_RISPOSTA";
const char* const VariabileMessaggi = "GRAVO_COLLEGHI_MESSAGGI";
const char* const VariabileDopo = "GRAVO_COLLEGHI_DOPO";
const char* const VariabileAttesa = "GRAVO_COLLEGHI_ATTESA";

// Between the texts of a list in one variable: the texts hold line ends.
constexpr QChar Separatore = u'\x1e';

// What one account does, told to its child process:
// - opens `apri` (when given), told `avvisi`; with `attesa` "aperto" it then says "aperto" and
//   waits for the parent's line;
// - chooses File item `voce` (when given) and the files `scelte`, answers the question `domanda`
//   (when given) with `risposta`, and is told `messaggi`; with `attesa` "domanda" it says
//   "domanda" when the question is shown and answers once the parent's line comes;
// - then has `dopo` open (the job it opened, when not given).
struct Scena {
    uid_t utente = UtenteDaemon;
    std::vector<gid_t> gruppi; // beside the account's own group
    QString apri;
    QStringList avvisi;
    int voce = 0;
    QStringList scelte;
    QString domanda;
    bool risposta = true;
    QStringList messaggi;
    std::optional<QString> dopo;
    QString attesa;
};

void Esegui(ManutenzioneLavoro& manutenzione, int voce) {
    switch (voce) {
    case 2:
        manutenzione.DuplicaLavoro();
        break;
    case 3:
        manutenzione.EliminaLavoro();
        break;
    case 5:
        manutenzione.RiparaArchivio();
        break;
    case 6:
        manutenzione.CompattaArchivio();
        break;
    default:
        FAIL() << "no maintenance command at File item " << voce;
    }
}

// The child's part: the whole program under the account GRAVO_COLLEGHI_UTENTE, playing the
// scene the variables describe. Where it waits at the question, it is another copy of the
// program (the same commands) whose user answers only once the parent has done its part.
class ColleghiFiglio : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(VariabileUtente))
            GTEST_SKIP() << "solo come processo figlio di ManutenzioneColleghiTest";
        // The test's folder, made before the account changed, becomes the account's own.
        prova::DiventaUtenteDato(qEnvironmentVariable(VariabileUtente), cartella.percorso());
        ASSERT_FALSE(HasFatalFailure());
        ProgrammaProva::SetUp();
    }
    void TearDown() override {
        if (ui != nullptr)
            ProgrammaProva::TearDown();
    }
    static QStringList Elenco(const char* variabile) {
        return qEnvironmentVariable(variabile).split(Separatore, Qt::SkipEmptyParts);
    }
    static void Prepara(InterazioneScritta& io) {
        for (const QString& scelta : Elenco(VariabileScelte))
            io.attendiFile(scelta);
        if (const QString domanda = qEnvironmentVariable(VariabileDomanda); !domanda.isEmpty())
            io.attendiDomanda(domanda, qEnvironmentVariable(VariabileRisposta) == "si");
        for (const QString& messaggio : Elenco(VariabileMessaggi))
            io.attendiMessaggio(messaggio);
    }
};

TEST_F(ColleghiFiglio, Scena) {
    const QString apri = qEnvironmentVariable(VariabileApri);
    const QString attesa = qEnvironmentVariable(VariabileAttesa);
    const int voce = qEnvironmentVariableIntValue(VariabileVoce);
    const QString dopo = qEnvironmentVariable(VariabileDopo);
    if (attesa == "domanda") {
        prova::AltraCopia copia;
        if (!apri.isEmpty()) {
            copia.ui.attendiFile(apri);
            for (const QString& avviso : Elenco(VariabileAvvisi))
                copia.ui.attendiMessaggio(avviso);
            copia.lavoro.ApriLavoro();
            ASSERT_EQ(copia.stato.PercorsoLavoro, apri);
        }
        copia.ui.allaDomanda = [] { prova::DiciEAttendi("domanda"); };
        Prepara(copia.ui);
        Esegui(copia.manutenzione, voce);
        EXPECT_EQ(copia.stato.PercorsoLavoro, dopo);
        EXPECT_TRUE(copia.ui.errori().isEmpty()) << copia.ui.errori().join('\n').toStdString();
        EXPECT_EQ(copia.ui.attesePendenti(), 0);
        if (!copia.stato.PercorsoLavoro.isEmpty()) {
            EXPECT_TRUE(copia.stato.DbLavoro.has_value());
            ASSERT_TRUE(copia.lavoro.ChiudiLavoro());
        }
    } else {
        if (!apri.isEmpty()) {
            ui->attendiFile(apri);
            for (const QString& avviso : Elenco(VariabileAvvisi))
                ui->attendiMessaggio(avviso);
            if (voce == 0)
                Prepara(*ui); // the opening's own question and messages
            scegli(Menu::File, 1);
            ASSERT_EQ(stato().PercorsoLavoro, apri);
        }
        if (attesa == "aperto")
            prova::DiciEAttendi("aperto");
        if (voce > 0) {
            Prepara(*ui);
            scegli(Menu::File, voce);
            EXPECT_EQ(stato().PercorsoLavoro, dopo);
            if (!dopo.isEmpty()) {
                EXPECT_TRUE(stato().DbLavoro.has_value());
            }
        }
    }
    finestra().close();
}

const QMap<QString, QString> LettureLavoro = {{"S1", "stazione"}, {"S1 P1", "punto"}};
const QMap<QString, QString> LettureCopia = {{"S9", "altro"}};

// The files of a folder, hidden ones too.
QStringList FileIn(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The rows of the job's readings, as the sqlite3 tool counts them.
std::optional<QString> Righe(const QString& percorso) {
    return prova::Sqlite3(percorso, QStringLiteral("SELECT count(*) FROM Punti_battuti;"));
}

// Why a file of another account's stops a command in a sticky folder.
QString MotivoCartellaComune(const QString& cartella) {
    return "nella cartella \"" + QDir::toNativeSeparators(cartella) +
           "\" solo il proprietario di un file può eliminarlo o sostituirlo";
}

QString DiDaemon(const QString& file) {
    return file + " (dell'utente \"daemon\")";
}

QString DiNobody(const QString& file) {
    return file + " (dell'utente \"nobody\")";
}

class ManutenzioneColleghiTest : public prova::ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        // The other accounts reach the folders below the test's own.
        ASSERT_EQ(::chmod(QFile::encodeName(cartella.percorso()).constData(), 0755), 0);
    }
    // A folder `nome` of `utente` with `modo`.
    QString cartellaDi(const QString& nome, uid_t utente, mode_t modo) {
        const QString percorso = prova::CartellaComune(cartella.percorso(), nome, modo);
        prova::Cedi(percorso, utente, modo);
        return percorso;
    }
    // A job of `utente` with `modo` in `cartellaLavoro`, as its owner made it.
    QString lavoroDi(const QString& cartellaLavoro, const QString& nome, uid_t utente, mode_t modo,
                     const QMap<QString, QString>& letture = LettureLavoro) {
        const QString percorso = QDir(cartellaLavoro).filePath(nome);
        prova::CreaLavoroProva(percorso, letture);
        prova::Cedi(percorso, utente, modo);
        return percorso;
    }
    // A shared folder `nome` with `modo`: of root, or, with the set-group bit, of the owner's
    // group, which the colleague's scenes join.
    QString cartellaGruppo(const QString& nome, mode_t modo) {
        const QString percorso = prova::CartellaComune(cartella.percorso(), nome, modo);
        if ((modo & S_ISGID) != 0) {
            EXPECT_EQ(::chown(QFile::encodeName(percorso).constData(), 0, GruppoComune), 0);
            EXPECT_EQ(::chmod(QFile::encodeName(percorso).constData(), modo), 0);
        }
        return percorso;
    }
    // A symbolic link of `utente` at `percorso` to `meta`.
    static QString collegamentoDi(const QString& percorso, const QString& meta, uid_t utente) {
        EXPECT_EQ(
            ::symlink(QFile::encodeName(meta).constData(), QFile::encodeName(percorso).constData()),
            0);
        prova::Cedi(percorso, utente, 0);
        return percorso;
    }
    // A file of `utente` holding its own name.
    static QString fileDi(const QString& percorso, uid_t utente, mode_t modo = 0644) {
        QFile file(percorso);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << percorso.toStdString();
        file.write(QFileInfo(percorso).fileName().toUtf8());
        file.close();
        prova::Cedi(percorso, utente, modo);
        return percorso;
    }
    // N's journal beside the job: the one N's killed write left (0644: others may read it, not
    // write it), or an empty one.
    static void giornaleDiNobody(const QString& percorso, bool daAnnullare) {
        const QString giornale = percorso + "-journal";
        if (daAnnullare) {
            ASSERT_NO_FATAL_FAILURE(prova::GiornaleInterrotto(percorso));
            prova::Cedi(giornale, UtenteNobody, 0644);
        } else {
            fileDi(giornale, UtenteNobody);
            QFile(giornale).resize(0);
        }
    }
    // "uid gid [groups]", as DiventaUtenteDato takes it.
    static QString Account(const Scena& scena) {
        QString account = QStringLiteral("%1 %1").arg(scena.utente);
        for (const gid_t gruppo : scena.gruppi)
            account += QStringLiteral(" %1").arg(gruppo);
        return account;
    }
    static void avvia(QProcess& figlio, const Scena& scena) {
        prova::AvviaFiglio(
            figlio, "ColleghiFiglio.*",
            {{VariabileUtente, Account(scena)},
             {VariabileApri, scena.apri},
             {VariabileAvvisi, scena.avvisi.join(Separatore)},
             {VariabileVoce, QString::number(scena.voce)},
             {VariabileScelte, scena.scelte.join(Separatore)},
             {VariabileDomanda, scena.domanda},
             {VariabileRisposta, scena.risposta ? QStringLiteral("si") : QStringLiteral("no")},
             {VariabileMessaggi, scena.messaggi.join(Separatore)},
             {VariabileDopo, scena.dopo.value_or(scena.apri)},
             {VariabileAttesa, scena.attesa}});
    }
    static void recita(Scena scena) {
        // The colleague is in the owner's group, as in an office that shares folders by group.
        if (scena.utente == UtenteNobody)
            scena.gruppi.push_back(GruppoComune);
        QProcess figlio;
        avvia(figlio, scena);
        prova::AttendiFine(figlio);
    }
};

// D's delete of its job, or D's duplicate of another job onto it, in a sticky folder open to
// all. While D's question is shown, a file of N's comes under the job's name: the question did
// not name it, so the "Sì" leaves it as it is (D could not remove it anyway) and removes or
// replaces the files the question named, then names N's file as one that stays.
TEST_F(ManutenzioneColleghiTest, UnFileDiUnCollegaArrivatoDuranteLaDomandaResta) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const struct {
        const char* caso;
        int voce;
        bool apertoIlLavoro; // D has the job open, else the duplicate's source
        const char* comparso;
    } casi[] = {
        {"elimina-aperto", 3, true, "rilievo.dxf"},
        {"elimina", 3, false, "rilievo.dxf.bak2"},
        {"sostituisci", 2, false, "rilievo.out"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString comune = cartellaDi(c.caso, 0, 01777);
        const QString percorso = lavoroDi(comune, "rilievo.MDB", UtenteDaemon, 0644);
        const QString indice = fileDi(comune + "/rilievo.ord", UtenteDaemon);
        const QString sorgente = lavoroDi(comune, "altro.MDB", UtenteDaemon, 0644, LettureCopia);
        const QString comparso = QDir(comune).filePath(c.comparso);

        Scena scena;
        scena.voce = c.voce;
        scena.scelte = {percorso};
        scena.attesa = "domanda";
        const QStringList restano = {DiNobody(comparso)};
        if (c.voce == 3) {
            scena.apri = c.apertoIlLavoro ? percorso : QString();
            scena.domanda = DomandaEliminazione(percorso, {percorso, indice});
            scena.messaggi = {TestoFileComparsi(percorso, "eliminato", restano)};
            scena.dopo = QString();
        } else {
            scena.apri = sorgente;
            scena.domanda = DomandaSostituzione(percorso, {percorso, indice});
            scena.messaggi = {TestoFileComparsi(percorso, "sostituito", restano)};
            scena.dopo = percorso;
        }
        QProcess figlio;
        avvia(figlio, scena);
        prova::AttendiParola(figlio, "domanda");
        fileDi(comparso, UtenteNobody);
        figlio.write("\n");
        prova::AttendiFine(figlio);

        QStringList restanoNellaCartella = FileIn(comune);
        restanoNellaCartella.removeIf([](const QString& f) { return f.endsWith(".lock"); });
        const QStringList attesi = c.voce == 3
                                       ? QStringList({"altro.MDB", c.comparso})
                                       : QStringList({"altro.MDB", "rilievo.MDB", c.comparso});
        EXPECT_EQ(restanoNellaCartella, attesi);
        EXPECT_EQ(cartella.leggi(comparso), QByteArray(c.comparso));
        EXPECT_EQ(prova::Proprietario(comparso), long{UtenteNobody});
        if (c.voce == 2) {
            EXPECT_EQ(Righe(percorso), QStringLiteral("1\n"));
        }
        EXPECT_EQ(Righe(sorgente), QStringLiteral("1\n"));
    }
}

// The same question, and N opens D's job meanwhile: once D answers "Sì", the command finds the
// job in use, says so and removes nothing; the job that D had open (the one to delete, or the
// duplicate's source) is open again.
TEST_F(ManutenzioneColleghiTest, UnCollegaCheApreIlLavoroDuranteLaDomandaLoTrattiene) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    for (const int voce : {3, 2}) {
        const QString nome = voce == 3 ? QStringLiteral("elimina") : QStringLiteral("sostituisci");
        SCOPED_TRACE(nome.toStdString());
        const QString comune = cartellaDi(nome, 0, 01777);
        const QString percorso = lavoroDi(comune, "rilievo.MDB", UtenteDaemon, 0644);
        const QString sorgente = lavoroDi(comune, "altro.MDB", UtenteDaemon, 0644, LettureCopia);
        const QStringList prima = FileIn(comune);

        Scena proprietario;
        proprietario.voce = voce;
        proprietario.scelte = {percorso};
        proprietario.attesa = "domanda";
        proprietario.apri = voce == 3 ? percorso : sorgente;
        proprietario.domanda = voce == 3 ? DomandaEliminazione(percorso, {percorso})
                                         : DomandaSostituzione(percorso, {percorso});
        proprietario.messaggi = {
            TestoLavoroInUsoAltrove(percorso, voce == 3 ? "eliminato" : "sostituito")};
        Scena collega;
        collega.utente = UtenteNobody;
        collega.apri = percorso;
        if (voce == 3)
            collega.avvisi = {TestoLavoroApertoAltrove(percorso)};
        collega.avvisi.append(TestoLavoroSolaLettura(percorso));
        collega.attesa = "aperto";

        QProcess figlioProprietario;
        QProcess figlioCollega;
        avvia(figlioProprietario, proprietario);
        prova::AttendiParola(figlioProprietario, "domanda");
        avvia(figlioCollega, collega);
        prova::AttendiParola(figlioCollega, "aperto");
        figlioProprietario.write("\n");
        prova::AttendiFine(figlioProprietario);
        figlioCollega.write("\n");
        prova::AttendiFine(figlioCollega);

        QStringList restano = FileIn(comune);
        restano.removeAll("rilievo.MDB.lock"); // the reader's guard may stay
        EXPECT_EQ(restano, prima);
        EXPECT_EQ(Righe(percorso), QStringLiteral("2\n"));
        EXPECT_EQ(Righe(sorgente), QStringLiteral("1\n"));
    }
}

// N opened D's job, which it may only read, and ended without closing it: its guard's lock
// file stays. D deletes the job, open or not: in a sticky folder, where only N may remove that
// file, D is told that it stays and why; in a folder open to all it goes with the job, without
// a word.
TEST_F(ManutenzioneColleghiTest, DopoLEliminazioneSiDiceDellaGuardiaDiUnCollegaRimasta) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    for (const auto& [modo, aperto] :
         {std::pair{mode_t{01777}, false}, {mode_t{01777}, true}, {mode_t{0777}, false}}) {
        const QString nome = QString("cartella-%1%2").arg(modo, 0, 8).arg(aperto ? "-aperto" : "");
        SCOPED_TRACE(nome.toStdString());
        const QString cartellaLavoro = cartellaDi(nome, 0, modo);
        const QString percorso = lavoroDi(cartellaLavoro, "rilievo.MDB", UtenteDaemon, 0644);
        const QString blocco = percorso + ".lock";
        {
            Scena collega;
            collega.utente = UtenteNobody;
            collega.apri = percorso;
            collega.avvisi = {TestoLavoroSolaLettura(percorso)};
            collega.attesa = "aperto";
            QProcess figlio;
            avvia(figlio, collega);
            prova::AttendiParola(figlio, "aperto");
            figlio.kill();
            figlio.waitForFinished(30000);
        }
        ASSERT_EQ(prova::Proprietario(blocco), long{UtenteNobody}) << "the colleague's guard";

        Scena proprietario;
        proprietario.apri = aperto ? percorso : QString();
        proprietario.voce = 3;
        proprietario.scelte = {percorso};
        proprietario.domanda = DomandaEliminazione(percorso, {percorso});
        proprietario.dopo = QString();
        if (modo == 01777)
            proprietario.messaggi = {TestoGuardiaRimasta(percorso, blocco, "nobody")};
        recita(proprietario);
        EXPECT_EQ(FileIn(cartellaLavoro),
                  modo == 01777 ? QStringList({"rilievo.MDB.lock"}) : QStringList());
    }
}

// The drawing's exports keep its backups beside it: ".dxf.bak", ".dxf.bak2", ".dxf.bak3". The
// delete lists them after the job's files and removes them with the job, also where the drawing
// itself is gone; names that only look like a backup stay.
TEST_F(ManutenzioneColleghiTest, EliminaTogliAncheLeCopieDelDisegno) {
    const QStringList estranei = {"rilievo.dxf.bak1",    "rilievo.dxf.bak02", "rilievo.dxf.bakx",
                                  "rilievo.dxf.BAK2",    "rilievo.DXF.bak",   "altro.dxf.bak",
                                  "rilievo.dxf.bak2.old"};
    for (const bool conDisegno : {true, false}) {
        SCOPED_TRACE(conDisegno ? "con il disegno" : "senza il disegno");
        const QString nome = conDisegno ? QStringLiteral("con") : QStringLiteral("senza");
        QDir().mkdir(cartella.file(nome));
        const QString percorso = lavoro(nome + "/rilievo.MDB", LettureLavoro);
        QStringList riserve = {"rilievo.dxf.bak", "rilievo.dxf.bak2", "rilievo.dxf.bak3"};
        if (conDisegno)
            riserve.prepend("rilievo.dxf");
        for (const QString& f : riserve + estranei)
            cartella.scrivi(nome + "/" + f, f.toUtf8());
        QStringList elenco = {percorso};
        for (const QString& f : riserve)
            elenco.append(cartella.file(nome + "/" + f));
        apri(percorso);

        ui->attendiFile(percorso);
        ui->attendiDomanda(DomandaEliminazione(percorso, elenco), true);
        scegli(Menu::File, 3);
        EXPECT_EQ(stato().PercorsoLavoro, QString());
        QStringList restano = estranei;
        restano.sort();
        EXPECT_EQ(FileIn(cartella.file(nome)), restano);
    }
}

// A compaction, a repair or a duplicate over a job writes the job in its own file, which keeps
// its owner, and replaces only its ".BAK" (the duplicate: the job's companions). In a sticky
// folder, where a file may be replaced only by its owner, N's commands on D's job, which N may
// write, go through where there is no ".BAK" or N's own; D's ".BAK" refuses them before any
// work, naming that file and D, never the job; so does N's ".BAK" for D's compaction and repair.
// The job stays D's file with its rows (the copy's, after a duplicate), and the job that was
// open stays open.
TEST_F(ManutenzioneColleghiTest, InUnaCartellaComuneSoloLaRiservaAltruiFermaIComandi) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString proprio = cartellaDi("di-nobody", UtenteNobody, 0755);
    const QString sorgente = lavoroDi(proprio, "mio.MDB", UtenteNobody, 0644, LettureCopia);
    const struct {
        const char* caso;
        uid_t utente;
        int voce;
        bool aperto;
        uid_t proprietarioBak; // 0: no ".BAK"
    } casi[] = {
        {"compatta-collega-aperto", UtenteNobody, 6, true, 0},
        {"ripara-collega", UtenteNobody, 5, false, 0},
        {"sostituisci-collega", UtenteNobody, 2, false, 0},
        {"compatta-collega-con-bak-suo", UtenteNobody, 6, false, UtenteNobody},
        {"sostituisci-collega-con-bak-suo", UtenteNobody, 2, false, UtenteNobody},
        {"compatta-collega-con-bak-altrui", UtenteNobody, 6, false, UtenteDaemon},
        {"ripara-collega-con-bak-altrui", UtenteNobody, 5, false, UtenteDaemon},
        {"sostituisci-collega-con-bak-altrui", UtenteNobody, 2, false, UtenteDaemon},
        {"compatta-proprietario-aperto", UtenteDaemon, 6, true, UtenteNobody},
        {"ripara-proprietario", UtenteDaemon, 5, false, UtenteNobody},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString comune = cartellaDi(c.caso, 0, 01777);
        const QString percorso = lavoroDi(comune, "rilievo.MDB", UtenteDaemon, 0666);
        const QString riserva = comune + "/rilievo.BAK";
        if (c.proprietarioBak != 0)
            fileDi(riserva, c.proprietarioBak);
        const QStringList prima = FileIn(comune);
        const bool rifiutato = c.proprietarioBak != 0 && c.proprietarioBak != c.utente;
        const char* azione = c.voce == 6 ? "compattato" : c.voce == 5 ? "riparato" : "sostituito";

        Scena scena;
        scena.utente = c.utente;
        scena.voce = c.voce;
        scena.scelte = {percorso};
        if (c.voce == 2) {
            scena.apri = sorgente;
            QStringList elenco = {DiDaemon(percorso)};
            if (c.proprietarioBak != 0)
                elenco.append(c.proprietarioBak == UtenteDaemon ? DiDaemon(riserva) : riserva);
            // Refused before the question, which would name the backup among the files to go.
            if (!rifiutato)
                scena.domanda = DomandaSostituzione(percorso, elenco);
            scena.dopo = rifiutato ? sorgente : percorso;
        } else {
            // A compaction or repair done leaves the job closed; one refused opens it again.
            scena.apri = c.aperto ? percorso : QString();
            scena.dopo = rifiutato ? scena.apri : QString();
        }
        if (rifiutato)
            scena.messaggi = {TestoFileDiIntralcio(
                percorso, azione, riserva, c.proprietarioBak == UtenteDaemon ? "daemon" : "nobody",
                MotivoCartellaComune(comune))};
        recita(scena);
        EXPECT_EQ(prova::Proprietario(percorso), long{UtenteDaemon});
        EXPECT_EQ(Righe(percorso),
                  c.voce == 2 && !rifiutato ? QStringLiteral("1\n") : QStringLiteral("2\n"));
        EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("PRAGMA integrity_check;")),
                  QStringLiteral("ok\n"));
        QStringList dopo = FileIn(comune);
        dopo.removeIf([](const QString& f) { return f.endsWith(".lock"); });
        if (rifiutato) {
            EXPECT_EQ(dopo, prima);
            EXPECT_EQ(cartella.leggi(riserva), "rilievo.BAK");
        } else if (c.voce == 2) {
            EXPECT_EQ(dopo, QStringList({"rilievo.MDB"})) << "the backup named goes";
        } else {
            EXPECT_EQ(dopo, QStringList({"rilievo.BAK", "rilievo.MDB"}));
            EXPECT_EQ(prova::Proprietario(riserva), long{c.utente});
        }
    }
}

// N makes "K.MDB", in a shared folder (sticky, or of a group of both), a link to D's job P in
// D's own folder, which N may not enter. D's duplicate of S onto K is refused before any
// question, naming the link, its owner and where it leads: nothing is written through it, and
// P keeps its rows. A link of D's own to P may take the copy, and the question names P.
TEST_F(ManutenzioneColleghiTest, DuplicaNonScriveAttraversoIlCollegamentoDiUnCollega) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString privata = cartellaDi("privata", UtenteDaemon, 0700);
    const QString lavoroPrivato = lavoroDi(privata, "P.MDB", UtenteDaemon, 0644);
    const QByteArray primaPrivato = cartella.leggi(lavoroPrivato);
    for (const mode_t modo : {mode_t{01777}, mode_t{02775}}) {
        const QString nome = QString("comune-%1").arg(modo, 0, 8);
        SCOPED_TRACE(nome.toStdString());
        const QString comune = cartellaGruppo(nome, modo);
        const QString sorgente = lavoroDi(comune, "S.MDB", UtenteDaemon, 0644, LettureCopia);
        const QString altrui = collegamentoDi(comune + "/K.MDB", lavoroPrivato, UtenteNobody);
        const QString suo = collegamentoDi(comune + "/L.MDB", lavoroPrivato, UtenteDaemon);
        const QStringList prima = FileIn(comune);

        Scena collegamento;
        collegamento.apri = sorgente;
        collegamento.voce = 2;
        collegamento.scelte = {altrui};
        const QString chi = modo == 01777 ? QString::fromUtf8(testi_apertura::NonEliminabile)
                                                .arg("nobody", MotivoCartellaComune(comune))
                                          : QString::fromUtf8(testi_apertura::Eliminabile);
        collegamento.messaggi = {TestoDestinazioneNonFile(
            altrui, QString::fromUtf8(testi_apertura::NonFileNormale)
                            .arg(altrui, QString::fromUtf8(testi_apertura::CollegamentoAltrui)
                                             .arg("nobody", lavoroPrivato)) +
                        " " + chi)};
        recita(collegamento);

        Scena proprio;
        proprio.apri = sorgente;
        proprio.voce = 2;
        proprio.scelte = {suo};
        proprio.domanda = DomandaSostituzione(
            suo, {suo + " (collegamento simbolico a \"" + lavoroPrivato + "\")"});
        proprio.risposta = false;
        recita(proprio);

        EXPECT_EQ(cartella.leggi(lavoroPrivato), primaPrivato);
        EXPECT_EQ(Righe(lavoroPrivato), QStringLiteral("2\n"));
        EXPECT_EQ(QFileInfo(altrui).symLinkTarget(), lavoroPrivato);
        QStringList dopo = FileIn(comune);
        dopo.removeIf([](const QString& f) { return f.endsWith(".lock"); });
        EXPECT_EQ(dopo, prima);
    }
}

// D's job J in a shared folder (sticky, or of a group of both), beside which N has put, at each
// companion's name, a link to D's private file in D's own folder, which N may not enter. D's
// duplicate of J into the same folder copies none of them: the copy K is its database alone,
// nothing of D's private file reaches the shared folder, and D is told which files were not
// copied and why.
TEST_F(ManutenzioneColleghiTest, DuplicaNonCopiaICollegamentiDiUnCollega) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString privata = cartellaDi("privata", UtenteDaemon, 0700);
    const QString segreto = fileDi(privata + "/segreto.txt", UtenteDaemon, 0644);
    for (const mode_t modo : {mode_t{01777}, mode_t{02775}}) {
        const QString nome = QString("comune-%1").arg(modo, 0, 8);
        SCOPED_TRACE(nome.toStdString());
        const QString comune = cartellaGruppo(nome, modo);
        const QString lavoro = lavoroDi(comune, "J.MDB", UtenteDaemon, 0644);
        const QString copia = comune + "/K.MDB";
        const QString chi = modo == 01777 ? QString::fromUtf8(testi_apertura::NonEliminabile)
                                                .arg("nobody", MotivoCartellaComune(comune))
                                          : QString::fromUtf8(testi_apertura::Eliminabile);
        QStringList voci;
        QStringList attesi = {"J.MDB", "K.MDB"};
        for (const QString& s : SuffissiFileLavoro()) {
            const QString compagno = collegamentoDi(comune + "/J" + s, segreto, UtenteNobody);
            attesi.append("J" + s);
            voci.append(QString::fromUtf8(testi_apertura::NonFileNormale)
                            .arg(compagno, QString::fromUtf8(testi_apertura::CollegamentoAltrui)
                                               .arg("nobody", segreto)) +
                        " " + chi);
        }
        attesi.sort();

        Scena scena;
        scena.apri = lavoro;
        scena.voce = 2;
        scena.scelte = {copia};
        scena.messaggi = {TestoCompagniNonCopiati(lavoro, copia, voci)};
        scena.dopo = copia;
        recita(scena);

        QStringList dopo = FileIn(comune);
        dopo.removeIf([](const QString& f) { return f.endsWith(".lock"); });
        EXPECT_EQ(dopo, attesi);
        for (const QString& f : dopo)
            if (!QFileInfo(comune + "/" + f).isSymLink()) {
                EXPECT_FALSE(cartella.leggi(comune + "/" + f).contains("segreto.txt"))
                    << f.toStdString();
            }
        EXPECT_EQ(Righe(copia), QStringLiteral("2\n"));
    }
}

// N's duplicate of its open job into a folder that takes no new file from N: refused before
// the job closes, naming the folder with its owner and rights; nothing is made there and N's
// job stays open.
TEST_F(ManutenzioneColleghiTest, DuplicaInUnaCartellaChiusaDiceDiChiEConQualiPermessi) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString proprio = cartellaDi("di-nobody", UtenteNobody, 0755);
    const QString sorgente = lavoroDi(proprio, "mio.MDB", UtenteNobody, 0644, LettureCopia);
    const struct {
        const char* cartella;
        uid_t proprietario;
        mode_t modo;
        const char* diritti;
    } casi[] = {
        {"di-daemon", UtenteDaemon, 0755, "dell'utente \"daemon\", permessi 0755"},
        {"chiusa", 0, 01755, "dell'utente \"root\", permessi 1755"},
        {"sola-lettura", UtenteNobody, 0555, "dell'utente \"nobody\", permessi 0555"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cartella);
        const QString chiusa = cartellaDi(c.cartella, c.proprietario, c.modo);
        Scena scena;
        scena.utente = UtenteNobody;
        scena.apri = sorgente;
        scena.voce = 2;
        scena.scelte = {chiusa + "/copia"};
        scena.messaggi = {TestoCopiaSenzaCartella(chiusa + "/copia.MDB", chiusa, c.diritti)};
        recita(scena);
        EXPECT_EQ(FileIn(chiusa), QStringList());
        EXPECT_EQ(FileIn(proprio), QStringList({"mio.MDB"}));
        EXPECT_EQ(Righe(sorgente), QStringLiteral("1\n"));
    }
}

// D's job in D's own folder, which N may not write: N's delete is refused naming the folder, its
// owner and rights, whether N may write the job or only read it, also while D has the job open
// and while N has it open itself, which stays open. Nothing of the job goes.
TEST_F(ManutenzioneColleghiTest, EliminaDaUnaCartellaNonScrivibileDiceDiChiEConQualiPermessi) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const struct {
        const char* caso;
        mode_t modoLavoro;
        bool apertoDalProprietario;
        bool apertoDalCollega;
    } casi[] = {
        {"sola-lettura", 0644, false, false},
        {"scrivibile-aperto-dal-proprietario", 0666, true, false},
        {"aperto-dal-collega", 0644, false, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString propria = cartellaDi(c.caso, UtenteDaemon, 0755);
        const QString percorso = lavoroDi(propria, "rilievo.MDB", UtenteDaemon, c.modoLavoro);
        const QString disegno = fileDi(propria + "/rilievo.dxf", UtenteDaemon);
        const QStringList prima = FileIn(propria);

        QProcess proprietario;
        if (c.apertoDalProprietario) {
            Scena aperto;
            aperto.apri = percorso;
            aperto.attesa = "aperto";
            avvia(proprietario, aperto);
            prova::AttendiParola(proprietario, "aperto");
        }
        Scena collega;
        collega.utente = UtenteNobody;
        if (c.apertoDalCollega) {
            collega.apri = percorso;
            collega.avvisi = {TestoLavoroSolaLettura(percorso),
                              TestoLavoroSenzaFileGuardia(percorso, false)};
        }
        collega.voce = 3;
        collega.scelte = {percorso};
        collega.messaggi = {TestoCartellaNonScrivibile(percorso, "eliminato", propria,
                                                       "dell'utente \"daemon\", permessi 0755")};
        recita(collega);
        if (c.apertoDalProprietario) {
            proprietario.write("\n");
            prova::AttendiFine(proprietario);
        }
        EXPECT_EQ(FileIn(propria), prima);
        EXPECT_EQ(Righe(percorso), QStringLiteral("2\n"));
        EXPECT_EQ(cartella.leggi(disegno), "rilievo.dxf");
    }
}

// D's job in a folder open to all, where N may remove any file. Where N may only read the job,
// N may neither replace it with a duplicate nor delete it: the refusal names D, nothing
// changes, and N's open job stays open. Where N may write it, each question names D beside
// every file of D's (N's own listing beside it goes unnamed), and the "Sì" goes through.
TEST_F(ManutenzioneColleghiTest,
       UnCollegaNonTogliUnLavoroCheSoloLeggeELaDomandaNominaIlProprietario) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString proprio = cartellaDi("di-nobody", UtenteNobody, 0755);
    const QString sorgente = lavoroDi(proprio, "mio.MDB", UtenteNobody, 0644, LettureCopia);
    const struct {
        const char* caso;
        int voce;
        mode_t modoLavoro;
    } casi[] = {
        {"elimina-sola-lettura", 3, 0644},
        {"sostituisci-sola-lettura", 2, 0644},
        {"elimina-scrivibile", 3, 0666},
        {"sostituisci-scrivibile", 2, 0666},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString aperta = cartellaDi(c.caso, 0, 0777);
        const QString percorso = lavoroDi(aperta, "rilievo.MDB", UtenteDaemon, c.modoLavoro);
        const QString listato = fileDi(aperta + "/rilievo.out", UtenteNobody);
        const QString indice = fileDi(aperta + "/rilievo.ord", UtenteDaemon, 0666);
        const QStringList prima = FileIn(aperta);
        const char* azione = c.voce == 3 ? "eliminato" : "sostituito";
        const bool soloLettura = c.modoLavoro == 0644;

        Scena collega;
        collega.utente = UtenteNobody;
        collega.apri = sorgente;
        collega.voce = c.voce;
        collega.scelte = {percorso};
        if (soloLettura) {
            collega.messaggi = {TestoLavoroAltruiSolaLettura(percorso, azione, "daemon")};
        } else {
            const QStringList elenco = {DiDaemon(percorso), listato, DiDaemon(indice)};
            collega.domanda = c.voce == 3 ? DomandaEliminazione(percorso, elenco)
                                          : DomandaSostituzione(percorso, elenco);
            // The delete closes nothing of N's; the duplicate installs the copy.
            collega.dopo = c.voce == 3 ? sorgente : percorso;
        }
        recita(collega);
        if (soloLettura) {
            EXPECT_EQ(FileIn(aperta), prima);
            EXPECT_EQ(Righe(percorso), QStringLiteral("2\n"));
        } else if (c.voce == 3) {
            EXPECT_EQ(FileIn(aperta), QStringList());
        } else {
            EXPECT_EQ(FileIn(aperta), QStringList({"rilievo.MDB"}));
            EXPECT_EQ(Righe(percorso), QStringLiteral("1\n"));
        }
        EXPECT_EQ(Righe(sorgente), QStringLiteral("1\n"));
    }
}

// N's write of D's job (0666: N may write it), in a sticky folder, was killed: its journal (N's,
// 0644, which D may read but neither write nor remove) holds a write to undo. D's compaction and
// delete are refused before any work, naming the journal and N, and telling D to have N open the
// job once: never to remove the file, which would leave the job damaged. Once played back, the
// journal that the folder keeps from D is empty: it holds nothing, and D's delete removes every
// other file and names that one and N; D's compaction, which writes the job in its own file and
// needs the journal's name for that, is refused before any work in the same way.
TEST_F(ManutenzioneColleghiTest, IlGiornaleDiUnCollegaSiFaAnnullareENonEliminare) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const struct {
        const char* caso;
        int voce;
        bool daAnnullare; // else empty
    } casi[] = {
        {"compatta-da-annullare", 6, true},
        {"elimina-da-annullare", 3, true},
        {"compatta-vuoto", 6, false},
        {"elimina-vuoto", 3, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString comune = cartellaDi(c.caso, 0, 01777);
        const QString percorso = lavoroDi(comune, "rilievo.MDB", UtenteDaemon, 0666);
        const QString giornale = percorso + "-journal";
        ASSERT_NO_FATAL_FAILURE(giornaleDiNobody(percorso, c.daAnnullare));
        const QStringList prima = FileIn(comune);
        const QByteArray lavoroPrima = cartella.leggi(percorso);
        const QByteArray giornalePrima = cartella.leggi(giornale);
        const char* azione = c.voce == 6 ? "compattato" : "eliminato";

        Scena scena;
        scena.voce = c.voce;
        scena.scelte = {percorso};
        if (c.daAnnullare) {
            scena.messaggi = {TestoGiornaleDiIntralcio(percorso, azione, giornale, "nobody",
                                                       "non può scriverlo")};
        } else if (c.voce == 3) {
            scena.domanda =
                DomandaEliminazione(percorso, {percorso, giornale + " (dell'utente \"nobody\")"});
            scena.messaggi = {TestoFileRimasti(percorso, {giornale})};
        } else {
            scena.messaggi = {TestoGiornaleNonScrivibile(percorso, azione, giornale, "nobody",
                                                         "non può scriverlo")};
        }
        recita(scena);
        if (c.daAnnullare || c.voce == 6) {
            EXPECT_EQ(FileIn(comune), prima);
            EXPECT_EQ(cartella.leggi(percorso), lavoroPrima);
            EXPECT_EQ(cartella.leggi(giornale), giornalePrima);
        } else {
            EXPECT_EQ(FileIn(comune), QStringList({"rilievo.MDB-journal"}));
        }
        EXPECT_EQ(prova::Proprietario(giornale), long{UtenteNobody});
    }
}

// N's journal beside D's job (0666: N may write it) in a folder where D may remove and replace
// any file (no sticky bit), the one N's killed write left (0644: D may read it, not write it) or an
// empty one: the opening would take the first over and play it back, and remove the second. D's
// compaction, repair and delete do the same and go through: no refusal, the job whole with its rows
// as they were before N's write, D's file still, and no journal left.
TEST_F(ManutenzioneColleghiTest, IlGiornaleDiUnCollegaCheLAperturaSistemaNonFermaIComandi) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const struct {
        const char* caso;
        int voce;
        bool daAnnullare; // else empty
    } casi[] = {
        {"compatta-da-annullare", 6, true},
        {"compatta-vuoto", 6, false},
        {"ripara-da-annullare", 5, true},
        {"elimina-da-annullare", 3, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const QString aperta = cartellaDi(c.caso, 0, 0777);
        const QString percorso = lavoroDi(aperta, "rilievo.MDB", UtenteDaemon, 0666);
        const QString giornale = percorso + "-journal";
        ASSERT_NO_FATAL_FAILURE(giornaleDiNobody(percorso, c.daAnnullare));

        Scena scena;
        scena.voce = c.voce;
        scena.scelte = {percorso};
        if (c.voce == 3)
            scena.domanda =
                DomandaEliminazione(percorso, {percorso, giornale + " (dell'utente \"nobody\")"});
        recita(scena);
        if (c.voce == 3) {
            EXPECT_EQ(FileIn(aperta), QStringList());
            continue;
        }
        EXPECT_FALSE(QFileInfo::exists(giornale));
        EXPECT_EQ(Righe(percorso), QStringLiteral("2\n"));
        EXPECT_EQ(prova::Sqlite3(percorso, QStringLiteral("PRAGMA integrity_check;")),
                  QStringLiteral("ok\n"));
        EXPECT_EQ(prova::Proprietario(percorso), long{UtenteDaemon});
    }
}

// A database of N's named "mirtillo" (0644, without the mark of a rebuild's scratch file) stands
// in a folder open to all beside an older job of D's: D's opening of the job, answered "Sì" to
// the rebuild, leaves N's file as it was and rebuilds the job under a scratch name of its own.
// The job is then of this version with its rows, D's file still, and JOB.BAK the job as it was.
TEST_F(ManutenzioneColleghiTest, LaConversioneUccisaDiUnCollegaNonFermaLaSeguente) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono due utenti diversi da root";
    const QString comune = cartellaDi("conversione", 0, 0777);
    const QString percorso = lavoroDi(comune, "rilievo.MDB", UtenteDaemon, 0664);
    db::OpenDatabase(percorso).Execute(QStringLiteral("UPDATE Gravo SET Versione = '4.00'"));
    const QByteArray prima = cartella.leggi(percorso);
    const QString scarto = QDir(comune).filePath("mirtillo");
    db::CreateDatabase(scarto).Execute(QStringLiteral("CREATE TABLE Mezza (Riga INTEGER)"));
    prova::Cedi(scarto, UtenteNobody, 0644);

    Scena scena;
    scena.apri = percorso;
    scena.domanda = QString::fromUtf8(DomandaConversione);
    const QByteArray scartoPrima = cartella.leggi(scarto);
    recita(scena);
    EXPECT_EQ(cartella.leggi(scarto), scartoPrima);
    EXPECT_EQ(QDir(comune).entryList({QStringLiteral("mirtillo*")}, QDir::Files),
              QStringList{QStringLiteral("mirtillo")});
    EXPECT_EQ(prova::Sqlite3(percorso, "SELECT Versione FROM Gravo;"), QStringLiteral("5.01\n"));
    EXPECT_EQ(Righe(percorso), QStringLiteral("2\n"));
    EXPECT_EQ(cartella.leggi(QDir(comune).filePath("rilievo.BAK")), prima);
    EXPECT_EQ(prova::Proprietario(percorso), long{UtenteDaemon});
}

} // namespace
} // namespace gravo
