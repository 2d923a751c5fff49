// The File menu's work on job files (duplicate, delete, compaction, repair, with the archive
// closed and opened again around the last two) and the merge of a points archive.
#include "altra_copia.h"
#include "app/core/elenco_recenti.h"
#include "app/core/file_lavoro.h"
#include "app/core/finestra_lavoro.h"
#include "app/core/gestione_lavoro.h"
#include "app/core/guardia_archivio.h"
#include "app/core/manutenzione_lavoro.h"
#include "app/core/schema_lavoro.h"
#include "programma_prova.h"
#include "support/pagine_danneggiate.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace gravo {
namespace {

using prova::AltraCopia;
using prova::ProgrammaProva;

const QStringList Compagni = {".out", ".ord", ".dxf", ".BAK", "_apertura.bmp", "_chiusura.bmp"};

class ManutenzioneLavoroTest : public ProgrammaProva {
protected:
    void SetUp() override {
        ProgrammaProva::SetUp();
        archivio = QDir(stato().CartellaProgramma).filePath("GRAVO.MDB");
        ASSERT_TRUE(stato().DbArchivio.has_value());
    }
    // A job "<cartella>/<nome>.MDB" with readings and every companion file, each holding its
    // own name.
    QString lavoroCompleto(const QString& cartellaLavoro, const QString& nome) {
        QDir().mkpath(cartella.file(cartellaLavoro));
        const QString percorso =
            lavoro(cartellaLavoro + "/" + nome + ".MDB", {{"S1", "stazione"}, {"S1 P1", "punto"}});
        for (const QString& s : Compagni)
            cartella.scrivi(cartellaLavoro + "/" + nome + s, (nome + s).toUtf8());
        return percorso;
    }
    // The files of a folder, without the guard of an open job: a job at rest, open or not, is
    // one file.
    QStringList fileIn(const QString& sottocartella) {
        QStringList file = QDir(cartella.file(sottocartella)).entryList(QDir::Files, QDir::Name);
        file.removeIf([](const QString& f) { return f.endsWith(".lock"); });
        return file;
    }
    QString archivio;
};

TEST_F(ManutenzioneLavoroTest, DuplicaCopiaDatabaseECompagniEApreLaCopia) {
    const QString sorgente = lavoroCompleto("lavori", "rilievo");
    cartella.scrivi("lavori/rilievo.txt", "non suo");
    QDir().mkpath(cartella.file("copie"));
    apri(sorgente);
    ui->attendiFile(cartella.file("copie/copia"));
    scegli(Menu::File, 2);

    const QString copia = cartella.file("copie/copia.MDB");
    EXPECT_EQ(stato().PercorsoLavoro, copia);
    EXPECT_EQ(finestra().windowTitle(), "Gravo - " + copia);
    EXPECT_EQ(voce(Menu::File, 11)->text(), "&1 " + copia);
    EXPECT_EQ(voce(Menu::File, 12)->text(), "&2 " + sorgente);
    EXPECT_EQ(stato().CartellaLavoro, QDir::toNativeSeparators(cartella.file("copie")));
    EXPECT_EQ(fileIn("copie"),
              QStringList({"copia.BAK", "copia.MDB", "copia.dxf", "copia.ord", "copia.out",
                           "copia_apertura.bmp", "copia_chiusura.bmp"}));
    EXPECT_EQ(cartella.leggi("copie/copia.dxf"), "rilievo.dxf");
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), 2);
    EXPECT_EQ(fileIn("lavori").size(), 8) << "the source stays as it was";
    EXPECT_EQ(ui->richiesteFile().last().titolo, "Selezionare Nuovo Nome del Lavoro");
    EXPECT_TRUE(ui->richiesteFile().last().salva);
    EXPECT_EQ(ui->ultimoStato(), "Pronto");
}

// Copying a job onto itself is refused before anything changes; replacing another job asks
// first, and the replaced job keeps no file of its own beside the copy.
TEST_F(ManutenzioneLavoroTest, DuplicaRifiutaSeStessoEChiedePrimaDiSostituire) {
    const QString sorgente = lavoroCompleto("lavori", "rilievo");
    apri(sorgente);
    for (const QString& scelta : {sorgente, cartella.file("lavori/rilievo.db")}) {
        const QString destinazione = ConEstensioneLavoro(scelta);
        ui->attendiFile(scelta);
        ui->attendiMessaggio(prova::TestoErroreAtteso(
            ErroreAccessoFile, "Il lavoro non può essere copiato su se stesso: " + destinazione));
        scegli(Menu::File, 2);
        EXPECT_EQ(stato().PercorsoLavoro, sorgente) << "the job stays open";
    }

    const QString altro = lavoro("lavori/altro.MDB", {{"X", "altro"}});
    cartella.scrivi("lavori/altro.txt", "non suo");
    cartella.scrivi("lavori/altro_apertura.bmp", "vecchia");
    const QStringList esistenti = {altro, cartella.file("lavori/altro_apertura.bmp")};
    ui->attendiFile(altro);
    ui->attendiDomanda(DomandaSostituzione(altro, esistenti), false);
    scegli(Menu::File, 2);
    EXPECT_EQ(stato().PercorsoLavoro, sorgente);
    EXPECT_EQ(prova::LetturePunti(altro).value("X"), "altro");

    ui->attendiFile(altro);
    ui->attendiDomanda(DomandaSostituzione(altro, esistenti), true);
    scegli(Menu::File, 2);
    EXPECT_EQ(stato().PercorsoLavoro, altro);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).keys(), QStringList({"S1", "S1 P1"}));
    EXPECT_EQ(cartella.leggi("lavori/altro_apertura.bmp"), "rilievo_apertura.bmp");
    EXPECT_EQ(cartella.leggi("lavori/altro.txt"), "non suo");
    EXPECT_TRUE(QFileInfo::exists(cartella.file("lavori/altro.dxf")));
}

// Two copies of the program on one job. The second is told that the job is open in the first
// and opens it too; then neither copy can delete, compact, repair or replace it: each refusal
// names the job, and the job stays open in both with all its files. Once the other copy has
// closed it, the delete goes through.
TEST_F(ManutenzioneLavoroTest, UnLavoroApertoInUnAltraCopiaNonSiTogliePiu) {
    const QString percorso = lavoroCompleto("lavori", "rilievo");
    const QString altro = lavoro("altro.MDB", {{"S9", "altro"}});
    const QStringList file = fileIn("lavori");
    apri(percorso);

    AltraCopia copia;
    copia.ui.attendiFile(percorso);
    copia.ui.attendiMessaggio(
        "Il lavoro \"" + percorso +
        "\" è aperto anche in un'altra copia del programma. Viene aperto anche qui, ma finché "
        "resta aperto nell'altra copia non può essere eliminato, compattato, riparato né "
        "sostituito.");
    copia.lavoro.ApriLavoro();
    ASSERT_EQ(copia.stato.PercorsoLavoro, percorso);

    const auto rifiuto = [&](const char* azione) {
        return "Il lavoro \"" + percorso + "\" è aperto in un'altra copia del programma: non " +
               "può essere " + azione + " finché vi resta aperto. Chiuderlo nell'altra copia e " +
               "riprovare.";
    };
    // From the second copy, which has the job open itself.
    const std::vector<std::pair<const char*, std::function<void()>>> comandi = {
        {"eliminato", [&] { copia.manutenzione.EliminaLavoro(); }},
        {"compattato", [&] { copia.manutenzione.CompattaArchivio(); }},
        {"riparato", [&] { copia.manutenzione.RiparaArchivio(); }},
    };
    for (const auto& [azione, comando] : comandi) {
        copia.ui.attendiFile(percorso);
        copia.ui.attendiMessaggio(rifiuto(azione));
        comando();
        EXPECT_EQ(copia.stato.PercorsoLavoro, percorso) << azione;
    }
    // From the first, through its menu: File items 3 (delete), 6 (compaction), 5 (repair).
    for (const auto& [voce, azione] :
         {std::pair{3, "eliminato"}, {6, "compattato"}, {5, "riparato"}}) {
        ui->attendiFile(percorso);
        ui->attendiMessaggio(rifiuto(azione));
        scegli(Menu::File, voce);
        EXPECT_EQ(stato().PercorsoLavoro, percorso) << azione;
        ASSERT_TRUE(stato().DbArchivio.has_value());
    }
    // A duplicate of another job onto it, from the first copy.
    apri(altro);
    ui->attendiFile(percorso);
    ui->attendiMessaggio(rifiuto("sostituito"));
    scegli(Menu::File, 2);
    EXPECT_EQ(stato().PercorsoLavoro, altro);
    EXPECT_EQ(fileIn("lavori"), file);
    EXPECT_TRUE(QFileInfo::exists(percorso + ".lock")) << "the second copy's guard";
    EXPECT_EQ(prova::LetturePunti(percorso).size(), 2);
    EXPECT_EQ(copia.ui.errori(), QStringList());
    EXPECT_EQ(copia.ui.attesePendenti(), 0);

    // Closed in the second copy, the job can go; its guard goes with it.
    ASSERT_TRUE(copia.lavoro.ChiudiLavoro());
    ui->attendiFile(percorso);
    ui->attendiDomanda(DomandaEliminazione(percorso, FileDelLavoro(percorso)), true);
    scegli(Menu::File, 3);
    EXPECT_EQ(QDir(cartella.file("lavori")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QString RifiutoAltraCopia(const QString& percorso, const QString& azione) {
    return "Il lavoro \"" + percorso + "\" è aperto in un'altra copia del programma: non " +
           "può essere " + azione + " finché vi resta aperto. Chiuderlo nell'altra copia e " +
           "riprovare.";
}

// Three copies of the program on one job. While the first compacts it, the second's opening
// waits a moment, then says why it gives up, and the job is not open there. Once the compaction
// is over the second opens it under its guard, so that the third cannot delete it.
TEST_F(ManutenzioneLavoroTest, UnLavoroInManutenzioneAltroveNonSiApreSenzaGuardia) {
    const QString percorso = lavoroCompleto("lavori", "rilievo");
    AltraCopia prima;
    AltraCopia seconda;
    seconda.lavoro.ImpostaAttesaGuardia(std::chrono::milliseconds(100));

    prima.ui.attendiFile(percorso);
    prima.ui.allaClessidra = [&] {
        seconda.ui.attendiFile(percorso);
        seconda.ui.attendiMessaggio(
            "Il lavoro \"" + percorso +
            "\" non può essere aperto ora: un'altra copia del programma lo sta eliminando, "
            "compattando, riparando o sostituendo. Riprovare tra qualche istante.");
        seconda.lavoro.ApriLavoro();
        EXPECT_EQ(seconda.stato.PercorsoLavoro, QString());
        EXPECT_FALSE(seconda.stato.DbLavoro.has_value());
        EXPECT_FALSE(seconda.stato.PresaLavoro.Preso());
    };
    prima.manutenzione.CompattaArchivio();
    EXPECT_EQ(prima.ui.errori(), QStringList());
    EXPECT_NE(cartella.leggi("lavori/rilievo.BAK"), "rilievo.BAK") << "compacted";
    const QStringList file = fileIn("lavori");

    seconda.ui.attendiFile(percorso);
    seconda.lavoro.ApriLavoro();
    ASSERT_EQ(seconda.stato.PercorsoLavoro, percorso);
    EXPECT_TRUE(seconda.stato.PresaLavoro.Preso());

    ui->attendiFile(percorso);
    ui->attendiMessaggio(RifiutoAltraCopia(percorso, "eliminato"));
    scegli(Menu::File, 3);
    EXPECT_EQ(fileIn("lavori"), file);
    EXPECT_EQ(prova::LetturePunti(*seconda.stato.DbLavoro).size(), 2);
    EXPECT_EQ(seconda.ui.errori(), QStringList());
    EXPECT_EQ(seconda.ui.attesePendenti(), 0);
}

// On a disk whose file system takes no locks there is no guard. The user is told so once for
// each job, naming it, and the commands work as they did before there were guards: the
// compaction, the repair, a duplicate over the job and its delete.
TEST_F(ManutenzioneLavoroTest, SenzaBlocchiSiLavoraComePrimaDettoUnaVolta) {
    const QString percorso = lavoroCompleto("lavori", "rilievo");
    const QString altro = lavoro("altro.MDB", {{"S9", "altro"}});
    const auto avviso = [](const QString& lavoro) {
        return "Il lavoro \"" + lavoro +
               "\" si trova su un disco che non gestisce i blocchi dei file (ad esempio una "
               "cartella di rete senza il servizio dei blocchi): il programma non può sapere se è "
               "aperto "
               "anche in un'altra copia. Lo si usa come sempre, ma non va eliminato, compattato, "
               "riparato né sostituito mentre un'altra copia lo tiene aperto.";
    };
    const BloccoFile::GuastoSimulato senzaBlocchi(EOPNOTSUPP);
    const auto apriConAvviso = [&](const QString& lavoro) {
        ui->attendiFile(lavoro);
        ui->attendiMessaggio(avviso(lavoro));
        scegli(Menu::File, 1);
        ASSERT_EQ(stato().PercorsoLavoro, lavoro);
    };

    apriConAvviso(percorso);
    apri(percorso);
    // The archive, opened again after the compaction, has no guard either: said once.
    ui->attendiFile(percorso);
    ui->attendiMessaggio(TestoArchivioSenzaGuardia(archivio, true, false));
    scegli(Menu::File, 6);
    EXPECT_EQ(stato().PercorsoLavoro, QString());
    EXPECT_NE(cartella.leggi("lavori/rilievo.BAK"), "rilievo.BAK") << "compacted";
    ui->attendiFile(percorso);
    scegli(Menu::File, 5);
    EXPECT_EQ(ui->ultimoStato(), "Ricostruito " + percorso + ": nessuna riga persa");

    apriConAvviso(altro);
    ui->attendiFile(percorso);
    ui->attendiDomanda(DomandaSostituzione(percorso, FileDelLavoro(percorso)), true);
    scegli(Menu::File, 2);
    ASSERT_EQ(stato().PercorsoLavoro, percorso);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).keys(), QStringList({"S9"}));

    ui->attendiFile(percorso);
    ui->attendiDomanda(DomandaEliminazione(percorso, FileDelLavoro(percorso)), true);
    scegli(Menu::File, 3);
    EXPECT_EQ(stato().PercorsoLavoro, QString());
    EXPECT_EQ(QDir(cartella.file("lavori")).entryList(QDir::Files | QDir::Hidden), QStringList());

    // The archive open here, with no guard to show it, is still not this copy's to delete.
    ui->attendiFile(archivio);
    ui->attendiMessaggio(TestoArchivioAperto(archivio, QStringLiteral("eliminato")));
    scegli(Menu::File, 3);
    EXPECT_TRUE(QFileInfo::exists(archivio));
    ASSERT_TRUE(stato().DbArchivio.has_value());
}

// A guard that a copy of the program left behind when it ended without closing the job (a
// crash, a power cut) holds nothing: the job opens without a word and can be deleted.
TEST_F(ManutenzioneLavoroTest, UnaGuardiaRimastaNonTrattieneIlLavoro) {
    const QString percorso = lavoro("rilievo.MDB", {{"S1", "stazione"}});
    cartella.scrivi("rilievo.MDB.lock", "12345\naltro computer\n");
    apri(percorso);
    ui->attendiFile(percorso);
    ui->attendiDomanda(DomandaEliminazione(percorso, {percorso}), true);
    scegli(Menu::File, 3);
    EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ManutenzioneLavoroTest, EliminaSoloIFileElencati) {
    const QString x = lavoroCompleto("lavori", "X");
    const QStringList estranei = {"X.txt", "XY.MDB", "x.out", "X.out.old", "Y.out"};
    for (const QString& f : estranei)
        cartella.scrivi("lavori/" + f, "estraneo");
    apri(x);
    QStringList elenco = {x};
    for (const QString& s : Compagni)
        elenco.append(cartella.file("lavori/X" + s));

    ui->attendiFile(x);
    ui->attendiDomanda(DomandaEliminazione(x, elenco), false);
    scegli(Menu::File, 3);
    EXPECT_EQ(stato().PercorsoLavoro, x) << "No deletes nothing";

    ui->attendiFile(x);
    ui->attendiDomanda(DomandaEliminazione(x, elenco), true);
    scegli(Menu::File, 3);
    EXPECT_EQ(fileIn("lavori"), QStringList({"X.out.old", "X.txt", "XY.MDB", "Y.out", "x.out"}));
    EXPECT_TRUE(stato().PercorsoLavoro.isEmpty());
    EXPECT_EQ(finestra().windowTitle(), "Gravo");
    EXPECT_EQ(voce(Menu::File, 11)->text(), "&1 " + x) << "the list is not touched";
    EXPECT_TRUE(DomandaEliminazione(x, elenco).startsWith("Confermi cancellazione " + x + "?"));
}

// The compacted job under its own name, the file as it was under ".BAK"; a second compaction
// replaces that backup. The archive is open again after each, and the status bar gives the
// sizes before and after, as the file system reports them.
TEST_F(ManutenzioneLavoroTest, CompattazioneLasciaIlLavoroELaSuaCopiaBAK) {
    const QString percorso = lavoro("rilievo.MDB", {{"A", "uno"}, {"B", "due"}});
    apri(percorso);
    for (int volta = 1; volta <= 2; ++volta) {
        ui->attendiFile(percorso);
        scegli(Menu::File, 6);
        EXPECT_TRUE(stato().PercorsoLavoro.isEmpty()) << volta;
        EXPECT_EQ(QDir(cartella.percorso()).entryList(QDir::Files),
                  QStringList({"rilievo.BAK", "rilievo.MDB"}));
        EXPECT_EQ(prova::LetturePunti(percorso).size(), 2);
        EXPECT_EQ(prova::LetturePunti(cartella.file("rilievo.BAK")).size(), 2);
        ASSERT_TRUE(stato().DbArchivio.has_value());
        const auto kb = [](const QString& file) {
            return QString::number((QFileInfo(file).size() + 1023) / 1024);
        };
        EXPECT_EQ(ui->stati().last(), "Compattato " + percorso + ": da " +
                                          kb(cartella.file("rilievo.BAK")) + " KB a " +
                                          kb(percorso) + " KB");
    }
    EXPECT_TRUE(ui->stati().contains("Compattamento " + cartella.file("rilievo.BAK") + " su " +
                                     percorso + ", Prego attendere..."));
}

// The access rights and the group of a file, as the system reports them.
std::pair<mode_t, gid_t> Permessi(const QString& file) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0) << file.toStdString();
    return {info.st_mode & 07777, info.st_gid};
}

// Gives a file the rights `modo` and, where this user may, a group other than its own (any
// group for the administrator, else one of the user's other groups).
void Condividi(const QString& file, mode_t modo) {
    const QByteArray nome = QFile::encodeName(file);
    ASSERT_EQ(::chmod(nome.constData(), modo), 0);
    std::vector<gid_t> gruppi(64);
    const int quanti = ::getgroups(static_cast<int>(gruppi.size()), gruppi.data());
    gruppi.resize(static_cast<size_t>(std::max(quanti, 0)));
    if (::geteuid() == 0)
        gruppi.push_back(4242);
    for (const gid_t gruppo : gruppi)
        if (gruppo != Permessi(file).second &&
            ::chown(nome.constData(), static_cast<uid_t>(-1), gruppo) == 0)
            break;
    ASSERT_EQ(Permessi(file).first, modo);
}

// A job shared with a colleague or a backup user stays open to them: the compaction and the
// repair put a new file in its place with the rights and group of the file it replaces, each
// time, and the backup is the old file with its own.
TEST_F(ManutenzioneLavoroTest, CompattazioneERiparazioneTengonoIPermessiDelLavoro) {
    for (const auto& [voce, modo] : {std::pair{6, mode_t{0644}}, {6, 0640}, {5, 0644}, {5, 0604}}) {
        SCOPED_TRACE(QString("voce %1, modo %2").arg(voce).arg(modo, 0, 8).toStdString());
        const QString percorso =
            lavoro(QString("rilievo%1_%2.MDB").arg(voce).arg(modo, 0, 8), {{"A", "uno"}});
        Condividi(percorso, modo);
        const auto prima = Permessi(percorso);
        for (int volta = 1; volta <= 2; ++volta) {
            ui->attendiFile(percorso);
            scegli(Menu::File, voce);
            EXPECT_EQ(Permessi(percorso), prima) << volta;
            EXPECT_EQ(Permessi(FileCopiaRiserva(percorso)), prima) << volta;
            EXPECT_EQ(prova::LetturePunti(percorso).size(), 1);
        }
    }
}

// A duplicate is open to whom its source is, file by file; a job it replaces keeps its own
// rights.
TEST_F(ManutenzioneLavoroTest, DuplicaTieneIPermessi) {
    const QString sorgente = lavoroCompleto("lavori", "rilievo");
    Condividi(sorgente, 0640);
    Condividi(cartella.file("lavori/rilievo.out"), 0600);
    const auto database = Permessi(sorgente);
    const auto listato = Permessi(cartella.file("lavori/rilievo.out"));
    QDir().mkpath(cartella.file("copie"));
    apri(sorgente);
    ui->attendiFile(cartella.file("copie/copia"));
    scegli(Menu::File, 2);
    ASSERT_EQ(stato().PercorsoLavoro, cartella.file("copie/copia.MDB"));
    EXPECT_EQ(Permessi(cartella.file("copie/copia.MDB")), database);
    EXPECT_EQ(Permessi(cartella.file("copie/copia.out")), listato);

    const QString altro = lavoro("lavori/altro.MDB", {{"X", "altro"}});
    Condividi(altro, 0604);
    const auto sostituito = Permessi(altro);
    ui->attendiFile(altro);
    ui->attendiDomanda(DomandaSostituzione(altro, {altro}), true);
    scegli(Menu::File, 2);
    ASSERT_EQ(stato().PercorsoLavoro, altro);
    EXPECT_EQ(Permessi(altro), sostituito);
    EXPECT_EQ(Permessi(cartella.file("lavori/altro.out")), listato) << "new beside it";
}

TEST_F(ManutenzioneLavoroTest, RiparazioneEArchivioRiapertoAncheDopoUnErrore) {
    const QString percorso = lavoro("rilievo.MDB", {{"A", "uno"}});
    apri(percorso);
    ui->attendiFile(percorso);
    scegli(Menu::File, 5);
    EXPECT_TRUE(stato().PercorsoLavoro.isEmpty());
    EXPECT_EQ(ui->ultimoStato(), "Ricostruito " + percorso + ": nessuna riga persa");
    EXPECT_EQ(prova::LetturePunti(percorso).size(), 1);
    EXPECT_EQ(prova::LetturePunti(cartella.file("rilievo.BAK")).size(), 1);

    // The archive itself can be repaired while the program runs.
    ui->attendiFile(archivio);
    scegli(Menu::File, 5);
    EXPECT_TRUE(QFileInfo::exists(QDir(stato().CartellaProgramma).filePath("GRAVO.BAK")));
    ASSERT_TRUE(stato().DbArchivio.has_value());

    // A file that is no database: the error box, and the archive is open again all the same.
    cartella.scrivi("note.MDB", "testo");
    const QString note = cartella.file("note.MDB");
    ui->attendiFile(note);
    ui->attendiMessaggio(prova::TestoErroreAtteso(
        3343, db::ErroreDb::Descrizione(db::ErroreDb::FormatoNonRiconosciuto, note)));
    scegli(Menu::File, 6);
    EXPECT_EQ(cartella.leggi("note.MDB"), "testo");
    EXPECT_FALSE(QFileInfo::exists(cartella.file("note.BAK")));
    EXPECT_TRUE(stato().DbArchivio.has_value());
    EXPECT_TRUE(finestra().isVisible());
}

// The program's own archive stays open while the program runs: neither the delete nor a
// duplicate over it takes its file, in this copy or another. Its compaction, for which the
// program closes it, waits until no other copy has it open, and it is guarded again after.
TEST_F(ManutenzioneLavoroTest, LArchivioApertoNonSiEliminaNeSiSostituisce) {
    const QString sorgente = lavoro("rilievo.MDB", {{"A", "uno"}});
    const auto rifiuto = [this](const char* azione) {
        return "Il file \"" + archivio +
               "\" è l'archivio del programma, che resta aperto finché il programma è in "
               "funzione: non può essere " +
               azione + ".";
    };
    ui->attendiFile(archivio);
    ui->attendiMessaggio(rifiuto("eliminato"));
    scegli(Menu::File, 3);
    apri(sorgente);
    ui->attendiFile(archivio);
    ui->attendiMessaggio(rifiuto("sostituito"));
    scegli(Menu::File, 2);
    EXPECT_TRUE(QFileInfo::exists(archivio));
    EXPECT_EQ(stato().PercorsoLavoro, sorgente);

    AltraCopia altra;
    altra.ui.attendiFile(archivio);
    altra.ui.attendiMessaggio(RifiutoAltraCopia(archivio, "eliminato"));
    altra.manutenzione.EliminaLavoro();
    EXPECT_TRUE(QFileInfo::exists(archivio));
    EXPECT_EQ(altra.ui.errori(), QStringList());

    {
        const BloccoFile altraCopiaAperta(archivio, BloccoFile::Modo::Condiviso);
        ui->attendiFile(archivio);
        ui->attendiMessaggio(RifiutoAltraCopia(archivio, "compattato"));
        scegli(Menu::File, 6);
        EXPECT_FALSE(QFileInfo::exists(QDir(stato().CartellaProgramma).filePath("GRAVO.BAK")));
    }
    ui->attendiFile(archivio);
    scegli(Menu::File, 6);
    EXPECT_TRUE(QFileInfo::exists(QDir(stato().CartellaProgramma).filePath("GRAVO.BAK")));
    ASSERT_TRUE(stato().DbArchivio.has_value());
    EXPECT_TRUE(stato().PresaArchivio.Preso());
    EXPECT_TRUE(BloccoFile::Tenuto(archivio));
}

// A job whose pages a failing disk overwrote: the repair rebuilds it from every row that can
// still be read, says how many rows of which table are lost, and keeps the damaged file as the
// backup.
TEST_F(ManutenzioneLavoroTest, RiparazioneDiUnLavoroDanneggiatoDiceQualiRigheSonoPerse) {
    QMap<QString, QString> letture;
    for (int i = 0; i < 1500; ++i)
        letture.insert(QString("S%1 P%2").arg(i / 100).arg(i), QString("punto battuto %1").arg(i));
    const QString percorso = lavoro("rilievo.MDB", letture);
    const prova::PaginaFoglia pagina = prova::TrovaPaginaFoglia(percorso, "Punti_battuti", 3);
    ASSERT_GT(pagina.righe, 1);
    prova::SovrascriviPagina(percorso, pagina.numero);
    const QByteArray danneggiato = cartella.leggi("rilievo.MDB");
    apri(percorso);

    ui->attendiFile(percorso);
    ui->attendiMessaggio("Il database " + percorso +
                         " è stato ricostruito, ma alcune righe erano illeggibili e non sono "
                         "state recuperate:\r\n- tabella \"Punti_battuti\": " +
                         QString::number(pagina.righe) +
                         " righe\r\n\r\nIl file com'era è "
                         "conservato in " +
                         cartella.file("rilievo.BAK") + ".");
    scegli(Menu::File, 5);
    EXPECT_TRUE(stato().PercorsoLavoro.isEmpty());
    EXPECT_EQ(ui->ultimoStato(), "Ricostruito " + percorso + ": righe perse in 1 tabella");
    EXPECT_EQ(cartella.leggi("rilievo.BAK"), danneggiato);
    EXPECT_EQ(prova::Sqlite3(percorso, "PRAGMA integrity_check;"), QString("ok\n"));
    apri(percorso);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).size(), 1500 - pagina.righe);
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro).value("S9 P999"), "punto battuto 999");
    ASSERT_TRUE(stato().DbArchivio.has_value());
}

// Without its archive the program cannot go on: the error box, then the normal end.
TEST_F(ManutenzioneLavoroTest, ArchivioCheNonSiRiapreTerminaIlProgramma) {
    // The archive deleted outside the program (the File menu refuses it), then a job
    // compacted: the reopening fails.
    for (const QString& file : QDir(stato().CartellaProgramma).entryList({"GRAVO.MDB*"}))
        ASSERT_TRUE(QFile::remove(QDir(stato().CartellaProgramma).filePath(file)));
    const QString percorso = lavoro("rilievo.MDB");
    ui->attendiFile(percorso);
    // Reopened as at the start, in the start's words.
    ui->attendiMessaggio(prova::TestoErroreAtteso(
        3024, QStringLiteral("Nella cartella del programma \"%1\" manca l'archivio GRAVO.MDB: "
                             "il programma non pu\u00F2 partire senza.")
                  .arg(stato().CartellaProgramma)));
    scegli(Menu::File, 6);
    EXPECT_FALSE(stato().DbArchivio.has_value());
    EXPECT_FALSE(finestra().isVisible());
    EXPECT_EQ(codiceUscita, 1);
    // The end reached the program's host only: an event loop started afterwards in the same
    // process (the next test's modal dialog) still runs until it is told to end.
    QEventLoop ciclo;
    QTimer::singleShot(0, &ciclo, [&ciclo] { ciclo.exit(7); });
    EXPECT_EQ(ciclo.exec(), 7);
}

TEST_F(ManutenzioneLavoroTest, FusioneDueVolteAggiungeUnaVoltaSola) {
    const QString aperto = lavoro("aperto.MDB", {{"S1", "mia"}, {"S1 P1", "mio"}});
    const QString sorgente =
        lavoro("altro.MDB", {{"S1", "sua"}, {"S1 P2", "nuovo"}, {"S2 P1*", "ripetuto"}});
    apri(aperto);
    // The source named as it is: in upper case it would be another file.
    const QString domanda = "Confermi l'aggiunta delle letture del database " + sorgente +
                            " nel lavoro " + aperto + "?";
    // The first merge adds the two rows the job lacks, the second none.
    const char* aggiunte[] = {"2 righe aggiunte all'archivio punti del lavoro",
                              "0 righe aggiunte all'archivio punti del lavoro"};
    for (int volta = 1; volta <= 2; ++volta) {
        ui->attendiFile(sorgente);
        ui->attendiDomanda(domanda, true);
        scegli(Menu::Utilita, 3);
        const QMap<QString, QString> attese = {
            {"S1", "mia"}, {"S1 P1", "mio"}, {"S1 P2", "nuovo"}, {"S2 P1*", "ripetuto"}};
        EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro), attese) << volta;
        EXPECT_EQ(ui->ultimoStato(), aggiunte[volta - 1]);
    }
    EXPECT_EQ(prova::LetturePunti(sorgente).size(), 3) << "the source is only read";

    // The open job as source: a beep and nothing else.
    ui->attendiFile(aperto);
    scegli(Menu::Utilita, 3);
    EXPECT_EQ(ui->contaBeep(), 1);
}

// A row that cannot be stored leaves the job as it was: the merge is one transaction.
TEST_F(ManutenzioneLavoroTest, FusioneCheFallisceNonScriveNulla) {
    const QString aperto = lavoro("aperto.MDB", {{"S1", "mia"}});
    const QString sorgente = cartella.file("lungo.MDB");
    {
        // The source's description is wider than the job's: its second row does not fit.
        db::Database s = db::CreateDatabase(sorgente);
        db::TableDef gravo = s.CreateTableDef("Gravo");
        gravo.Fields().Append(gravo.CreateField("Versione", db::dbText, 50));
        s.TableDefs().Append(gravo);
        const SchemaTabella& lavoro = *SchemaLavoro("Punti_battuti");
        std::vector<CampoSchema> campi(lavoro.campi.begin(), lavoro.campi.end());
        for (CampoSchema& campo : campi)
            if (QLatin1String(campo.nome) == QLatin1String("Descrizione"))
                campo.dimensione = 100;
        CreaTabellaSchema(s, SchemaTabella{lavoro.nome, campi});
        db::Recordset righe = s.OpenRecordset("Punti_battuti");
        for (const auto& [k, d] : {std::pair{"A", QString("breve")}, {"B", QString(60, 'x')}}) {
            righe.AddNew();
            righe.Fields("Chiave").SetValue(QString::fromLatin1(k));
            righe.Fields("Descrizione").SetValue(d);
            righe.Update();
        }
    }
    apri(aperto);
    ui->attendiFile(sorgente);
    ui->attendiDomanda("Confermi l'aggiunta delle letture del database " + sorgente +
                           " nel lavoro " + aperto + "?",
                       true);
    ui->attendiMessaggio("<errore>");
    scegli(Menu::Utilita, 3);
    const QStringList errori = ui->errori();
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori.at(0).contains("Nessuna lettura è stata aggiunta al lavoro."))
        << errori.at(0).toStdString();
    EXPECT_EQ(prova::LetturePunti(*stato().DbLavoro), (QMap<QString, QString>{{"S1", "mia"}}));
    *ui = InterazioneScritta();
}

} // namespace
} // namespace gravo
