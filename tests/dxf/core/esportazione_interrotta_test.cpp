// The survey export over a drawing that already has a backup and an index, killed (SIGKILL) at
// each step of putting its files in place, or failing at the index, and killed at each system
// call of the put-back that follows a failed index: the drawing, its backup and its index
// afterwards, as the index's reader finds them.
#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "app/ui/processo_figlio.h"
#include "dxf/core/esporta_rilievo.h"
#include "dxf/core/indice_punti.h"
#include "dxf/core/lavoro_esportazione.h"
#include "dxf/core/riserva_disegno.h"
#include "platform/errore.h"
#include "platform/file/scrittura_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"
#include "support/due_account.h"
#include "support/lavoro_immutabile.h"
#include "support/registro_strace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <vector>

namespace gravo {
namespace {

namespace T = testi_esporta_dxf;

const char* const VariabileCartella = "GRAVO_ESPORTAZIONE_CARTELLA";
const char* const VariabilePasso = "GRAVO_ESPORTAZIONE_PASSO";
const char* const VariabileRipristino = "GRAVO_RIPRISTINO_CARTELLA";
const char* const VariabileCopia = "GRAVO_RIPRISTINO_COPIA";
const char* const VariabileUtente = "GRAVO_ESPORTAZIONE_UTENTE";

// An earlier backup of the program's that the export must keep until its drawing is in place.
const QByteArray Riserva = "999\r\nGravo\r\nriserva precedente\r\n";

// A radiated-point row of a listing at its fixed columns.
QByteArray RigaPunto(const char* nome, const char* nord, const char* est) {
    return " " + QByteArray(nome).leftJustified(16, ' ') + "-" +
           QByteArray("SPIGOLO").leftJustified(13, ' ') + QByteArray(20, ' ') +
           QByteArray(nord).rightJustified(11, ' ') + QByteArray(est).rightJustified(11, ' ') +
           QByteArray("100.000").rightJustified(9, ' ') + "\r\n";
}

using prova::Parametri;
using prova::StatoLavoro;

// The child's part: the export of the job in GRAVO_ESPORTAZIONE_CARTELLA, killed before the
// step GRAVO_ESPORTAZIONE_PASSO of the writers; under the account GRAVO_ESPORTAZIONE_UTENTE and
// with backups by copy (GRAVO_RIPRISTINO_COPIA) where they are set.
TEST(EsportazioneFiglio, Scena) {
    const QString cartella = qEnvironmentVariable(VariabileCartella);
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test EsportazioneInterrotta";
    if (qEnvironmentVariableIsSet(VariabileUtente))
        prova::DiventaUtente(static_cast<uid_t>(qEnvironmentVariableIntValue(VariabileUtente)));
    std::optional<prova::DiscoSenzaCollegamenti> senzaCollegamenti;
    if (qEnvironmentVariableIsSet(VariabileCopia))
        senzaCollegamenti.emplace();
    const int fermata = qEnvironmentVariableIntValue(VariabilePasso);
    int passi = 0;
    prova::SeguiPassi([&] {
        if (++passi == fermata)
            std::raise(SIGKILL);
    });
    StatoProgramma stato = StatoLavoro(cartella);
    InterazioneScritta ui;
    ui.attendiMessaggio(QString::fromUtf8(T::Creato) +
                        QDir::toNativeSeparators(QDir(cartella).filePath("LAVORO.dxf")) + u'\n' +
                        QString::fromUtf8(T::DaNonOrientata));
    EsportaRilievoDXF(stato, Parametri(), ui);
}

// The child's part under strace: the export of the job in GRAVO_RIPRISTINO_CARTELLA, whose
// index the system refuses to replace, with backups by copy where GRAVO_RIPRISTINO_COPIA is
// set; "errore <number> <text>" once the old drawing is put back.
TEST(RipristinoEsportazioneFiglio, Scena) {
    const QString cartella = qEnvironmentVariable(VariabileRipristino);
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test EsportazioneInterrotta";
    std::optional<prova::DiscoSenzaCollegamenti> senzaCollegamenti;
    if (qEnvironmentVariableIsSet(VariabileCopia))
        senzaCollegamenti.emplace();
    StatoProgramma stato = StatoLavoro(cartella);
    InterazioneScritta ui;
    try {
        EsportaRilievoDXF(stato, Parametri(), ui);
        std::cout << "creato" << std::endl;
    } catch (const Errore& e) {
        std::cout << "errore " << e.numero() << ' ' << e.descrizione().toStdString() << std::endl;
    }
}

// The system calls that change a name or force a file to disk: those a kill falls before.
const char* const ChiamateFile =
    "link,linkat,rename,renameat,renameat2,unlink,unlinkat,fsync,fdatasync";

// The calls of an strace log, the random part of a temporary name made equal
// ("LAVORO.ord.XXXXXX.tmp").
using Chiamata = prova::ChiamataStrace;

std::vector<Chiamata> Chiamate(const QByteArray& registro) {
    static const QRegularExpression casuale(QStringLiteral("\\.[A-Za-z0-9]{6}\\.(tmp|riserva)"));
    return prova::ChiamateStrace(registro, casuale, QStringLiteral(".XXXXXX.\\1"));
}

class EsportazioneInterrotta : public ::testing::Test {
protected:
    QString File(const char* estensione) const {
        return cartella.file(QStringLiteral("LAVORO") + QString::fromLatin1(estensione));
    }
    QByteArray Leggi(const char* estensione) const { return cartella.leggi(File(estensione)); }
    // The drawing and index of a first export, the earlier backup, and a new listing with other
    // points for the export under test.
    void Prepara() {
        for (const QString& nome : QDir(cartella.percorso()).entryList(QDir::Files))
            QFile::remove(cartella.file(nome));
        ASSERT_TRUE(QFile::copy(prova::fixture("compute/poligonale.out"), File(".out")));
        Esporta(T::DaPoligonale);
        cartella.scrivi("LAVORO.dxf.bak", Riserva);
        disegno = Leggi(".dxf");
        indice = Leggi(".ord");
        cartella.scrivi("LAVORO.out", "POLIGONALE NON ORIENTATA\r\n---\r\n" +
                                          RigaPunto("1", "1000.000", "2000.000") +
                                          RigaPunto("2", "1010.000", "2010.000"));
    }
    void Esporta(const char* origine) {
        InterazioneScritta ui;
        ui.attendiMessaggio(QString::fromUtf8(T::Creato) + QDir::toNativeSeparators(File(".dxf")) +
                            u'\n' + QString::fromUtf8(origine));
        EsportaRilievoDXF(stato, Parametri(), ui);
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    }
    // The job's drawing, backup and index: the other files of the folder.
    QStringList FileDelDisegno() const {
        return QDir(cartella.percorso())
            .entryList({"LAVORO.dxf*", "LAVORO.ord*"},
                       QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    prova::CartellaProva cartella;
    StatoProgramma stato = StatoLavoro(cartella.percorso());
    QByteArray disegno;
    QByteArray indice;
};

// Killed before each step: the backup is there, holding the earlier backup or the drawing
// replaced; the index either is the drawing's or its reader says it is not (never the old
// index read as the new drawing's); the next export leaves the three files alone.
TEST_F(EsportazioneInterrotta, UccisaAOgniPasso) {
    int uccisioni = 0;
    int indiciRifiutati = 0;
    for (int passo = 1; passo < 80; ++passo) {
        SCOPED_TRACE(passo);
        Prepara();
        QProcess figlio;
        prova::AvviaFiglio(
            figlio, "EsportazioneFiglio.*",
            {{VariabileCartella, cartella.percorso()}, {VariabilePasso, QString::number(passo)}});
        ASSERT_TRUE(figlio.waitForFinished(120000));
        const bool finita = figlio.exitStatus() == QProcess::NormalExit;
        if (!finita)
            ++uccisioni;
        const QByteArray nuovo = Leggi(".dxf");
        const QByteArray riserva = Leggi(".dxf.bak");
        EXPECT_TRUE(riserva == Riserva || riserva == disegno);
        if (nuovo != disegno) {
            EXPECT_EQ(riserva, disegno);
            EXPECT_TRUE(DisegnoDelProgramma(File(".dxf")));
            EXPECT_TRUE(nuovo.endsWith("EOF\r\n"));
        }
        try {
            const std::vector<PuntoOrd> letti = LeggiIndice(File(".ord"));
            // Read as the drawing's: it is the index written with it.
            EXPECT_EQ(Leggi(".ord") == indice, nuovo == disegno);
            if (nuovo != disegno) {
                EXPECT_EQ(letti.size(), 2u);
            }
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErroreIndiceEstraneo);
            EXPECT_FALSE(finita);
            ++indiciRifiutati;
        }
        if (finita)
            break;
        Esporta(T::DaNonOrientata);
        EXPECT_EQ(LeggiIndice(File(".ord")).size(), 2u);
        EXPECT_EQ(FileDelDisegno(), (QStringList{"LAVORO.dxf", "LAVORO.dxf.bak", "LAVORO.ord"}));
    }
    EXPECT_GE(uccisioni, 5);
    EXPECT_GE(indiciRifiutati, 1);
}

// A folder the exporting account may write but not list (0733, root's, as a shared folder of
// drawings may be): the export of daemon killed before each step, by hard link and by copy,
// then one clean export of daemon's, which finds what the kill left by its names alone. Only
// the drawing, its backup and its index are left, whatever the kill left (temporaries, the
// lock file, a backup set aside), and the backup is a whole drawing of the program's.
TEST_F(EsportazioneInterrotta, UccisaAOgniPassoInUnaCartellaCheNonSiElenca) {
    if (!prova::Amministratore())
        GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
    Prepara();
    const QByteArray listato = Leggi(".out");
    const QString comune =
        prova::CartellaComune(cartella.percorso(), QStringLiteral("comune"), 0733);
    const QDir dir(comune);
    const auto Elenco = [&] {
        return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
    };
    // The drawing P, the backup Q, P's index and the new listing, all daemon's.
    const auto Riprepara = [&] {
        for (const QString& nome : Elenco())
            ASSERT_TRUE(QFile::remove(dir.filePath(nome))) << nome.toStdString();
        for (const auto& [nome, byte] : {std::pair<const char*, QByteArray>{"LAVORO.dxf", disegno},
                                         {"LAVORO.dxf.bak", Riserva},
                                         {"LAVORO.ord", indice},
                                         {"LAVORO.out", listato}}) {
            cartella.scrivi(dir.filePath(nome), byte);
            prova::Cedi(dir.filePath(nome), prova::UtenteDaemon, 0644);
        }
    };
    const auto Avvia = [&](QProcess& figlio, int passo, bool copia) {
        figlio.setWorkingDirectory(cartella.percorso());
        prova::AvviaFiglio(
            figlio, "EsportazioneFiglio.*",
            {{VariabileCartella, comune},
             {VariabilePasso, QString::number(passo)},
             {VariabileUtente, QString::number(prova::UtenteDaemon)},
             {copia ? VariabileCopia : "GRAVO_ESPORTAZIONE_NIENTE", QStringLiteral("1")}});
    };
    for (const bool copia : {false, true}) {
        int uccisioni = 0;
        for (int passo = 1; passo < 80; ++passo) {
            SCOPED_TRACE(testing::Message() << "copia " << copia << ", passo " << passo);
            Riprepara();
            QProcess figlio;
            Avvia(figlio, passo, copia);
            ASSERT_TRUE(figlio.waitForFinished(120000));
            if (figlio.exitStatus() == QProcess::NormalExit)
                break;
            ++uccisioni;
            QProcess pulita;
            Avvia(pulita, 0, copia);
            prova::AttendiFine(pulita);
            EXPECT_EQ(Elenco(),
                      (QStringList{"LAVORO.dxf", "LAVORO.dxf.bak", "LAVORO.ord", "LAVORO.out"}));
            EXPECT_EQ(LeggiIndice(dir.filePath("LAVORO.ord")).size(), 2u);
            const QByteArray riserva = cartella.leggi(dir.filePath("LAVORO.dxf.bak"));
            EXPECT_TRUE(riserva == disegno || riserva.endsWith("  0\r\nEOF\r\n"));
        }
        EXPECT_GE(uccisioni, 5) << "copia " << copia;
    }
}

// The index cannot be put in place once the new drawing is (its file replaced by a folder at
// that instant), with room on the disk and with none: the drawing, the earlier backup and the
// index are as they were, and nothing of the export is left.
TEST_F(EsportazioneInterrotta, IndiceFallitoLasciaTuttoComEra) {
    for (const bool discoPieno : {false, true}) {
        SCOPED_TRACE(discoPieno);
        Prepara();
        QString guastato;
        std::optional<prova::DiscoSimulato> disco;
        prova::SeguiPassi([&] {
            if (!guastato.isEmpty() || Leggi(".dxf") == disegno)
                return;
            const QStringList temporanei =
                QDir(cartella.percorso()).entryList({"LAVORO.ord.*.tmp"}, QDir::Files);
            if (temporanei.size() != 1)
                return;
            guastato = cartella.file(temporanei[0]);
            QFile::remove(guastato);
            QDir().mkdir(guastato);
            if (discoPieno)
                disco.emplace(0);
        });
        InterazioneScritta ui;
        EXPECT_THROW(EsportaRilievoDXF(stato, Parametri(), ui), Errore);
        prova::SeguiPassi({});
        disco.reset();
        ASSERT_FALSE(guastato.isEmpty());
        QDir().rmdir(guastato);
        EXPECT_EQ(Leggi(".dxf"), disegno);
        EXPECT_EQ(Leggi(".dxf.bak"), Riserva);
        EXPECT_EQ(Leggi(".ord"), indice);
        EXPECT_EQ(FileDelDisegno(), (QStringList{"LAVORO.dxf", "LAVORO.dxf.bak", "LAVORO.ord"}));
    }
}

// A folder in the backup's place: the export says, after its success, where the drawing it
// replaced went.
TEST_F(EsportazioneInterrotta, LaRiservaAltroveEDetta) {
    Prepara();
    QFile::remove(File(".dxf.bak"));
    ASSERT_TRUE(QDir().mkdir(File(".dxf.bak")));
    InterazioneScritta ui;
    ui.attendiMessaggio(QString::fromUtf8(T::Creato) + QDir::toNativeSeparators(File(".dxf")) +
                        u'\n' + QString::fromUtf8(T::DaNonOrientata));
    ui.attendiMessaggio(QString::fromUtf8(testi_riserva::RiservaAltrove)
                            .arg(QDir::toNativeSeparators(File(".dxf.bak2")),
                                 QDir::toNativeSeparators(File(".dxf.bak")),
                                 QString::fromUtf8(testi_riserva::MotivoCartella)));
    EsportaRilievoDXF(stato, Parametri(), ui);
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
    EXPECT_EQ(Leggi(".dxf.bak2"), disegno);
}

// The put-back of an export whose index the system refuses (the index made immutable), killed
// before each system call that changes a name or forces a file to disk, from the index's
// rename to the end, by hard link and by copy, over a drawing with an earlier backup (Q) and
// over one with none; each kill is checked to fall before the call it was aimed at. After each
// kill the index is as it was and both the drawing replaced (P) and the earlier backup Q are
// still on disk: the backup is P or Q (or, without Q, P or none); the drawing is P, or, before
// the put-back's rename of P, still the new drawing, P then the backup and the index refused as
// not the drawing's (the state of an export killed between its two renames, which nothing can
// tell apart, and which is undone the same way). The next export first finishes the put-back,
// P back to the drawing and Q to the backup, so that wherever the kill fell it keeps P as its
// backup; it takes the rest of what the kill left away and leaves the three files; the earlier
// backup Q goes with that one rotation, as every replacement keeps one backup.
TEST_F(EsportazioneInterrotta, RipristinoUccisoAOgniChiamata) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace assente: installare il pacchetto strace "
                                      "(scripts/install-deps.sh)";
    Prepara();
    {
        const prova::LavoroImmutabile prova(File(".ord"));
        if (prova.Scrivibile())
            GTEST_SKIP() << "il file system non rende un file immutabile (chattr +i)";
    }
    const QByteArray listato = Leggi(".out");
    const QString registro = cartella.file("strace.log");
    // Each run starts from the drawing P, the backup Q where `precedente`, and P's index, with
    // the new listing.
    const auto Riprepara = [&](bool precedente) {
        for (const QString& nome : QDir(cartella.percorso()).entryList(QDir::Files))
            QFile::remove(cartella.file(nome));
        cartella.scrivi("LAVORO.dxf", disegno);
        if (precedente)
            cartella.scrivi("LAVORO.dxf.bak", Riserva);
        cartella.scrivi("LAVORO.ord", indice);
        cartella.scrivi("LAVORO.out", listato);
    };
    // The export run under strace, killed before the call `colpo` ("rename:when=3") if given;
    // its output, and the calls it made.
    const auto Esegui = [&](bool copia, const QString& colpo, QProcess& figlio) {
        QFile::remove(registro);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(VariabileRipristino, cartella.percorso());
        if (copia)
            ambiente.insert(VariabileCopia, QStringLiteral("1"));
        ambiente.insert("ASAN_OPTIONS",
                        ambiente.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
        figlio.setProcessEnvironment(ambiente);
        QStringList argomenti{QStringLiteral("-qq"), QStringLiteral("-o"), registro,
                              QStringLiteral("-e"),
                              QStringLiteral("trace=") + QString::fromLatin1(ChiamateFile)};
        if (!colpo.isEmpty())
            argomenti << QStringLiteral("-e") << QStringLiteral("inject=%1").arg(colpo);
        argomenti << QCoreApplication::applicationFilePath()
                  << QStringLiteral("--gtest_filter=RipristinoEsportazioneFiglio.*");
        figlio.start(strace, argomenti);
        EXPECT_TRUE(figlio.waitForFinished(120000));
        return Chiamate(cartella.leggi("strace.log"));
    };
    const QByteArray nuovoIndice = QByteArray("1").leftJustified(8, ' ');

    for (const auto& [copia, precedente] :
         {std::pair{false, true}, {true, true}, {false, false}, {true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "copia " << copia << ", riserva precedente " << precedente);
        const QStringList fileIniziali =
            precedente ? QStringList{"LAVORO.dxf", "LAVORO.dxf.bak", "LAVORO.ord"}
                       : QStringList{"LAVORO.dxf", "LAVORO.ord"};
        // The put-back whole: the calls from the index's refused rename on, each with its
        // number among the calls of its name.
        Riprepara(precedente);
        std::vector<Chiamata> ripristino;
        std::vector<int> numeri;
        {
            const prova::LavoroImmutabile immutabile(File(".ord"));
            QProcess figlio;
            const std::vector<Chiamata> chiamate = Esegui(copia, {}, figlio);
            const QString uscita = QString::fromUtf8(figlio.readAll());
            EXPECT_TRUE(uscita.contains(QStringLiteral("errore 75 ") +
                                        QString::fromUtf8(TestoAccessoFile) +
                                        QDir::toNativeSeparators(File(".ord"))))
                << uscita.toStdString();
            QHash<QString, int> contati;
            for (const Chiamata& chiamata : chiamate) {
                const int numero = ++contati[chiamata.nome];
                if (ripristino.empty() &&
                    !(chiamata.testo.contains("LAVORO.ord\")") && chiamata.testo.contains("EPERM")))
                    continue;
                ripristino.push_back(chiamata);
                numeri.push_back(numero);
            }
        }
        EXPECT_EQ(Leggi(".dxf"), disegno);
        if (precedente) {
            EXPECT_EQ(Leggi(".dxf.bak"), Riserva);
        }
        EXPECT_EQ(Leggi(".ord"), indice);
        EXPECT_EQ(FileDelDisegno(), fileIniziali);
        ASSERT_GE(ripristino.size(), 3u) << "nessun rename dell'indice rifiutato";
        std::cout << ripristino.size() << " chiamate dal rename dell'indice" << std::endl;

        int nuovoRimasto = 0;
        for (size_t i = 0; i < ripristino.size(); ++i) {
            const Chiamata& mirata = ripristino[i];
            SCOPED_TRACE(mirata.testo.toStdString());
            Riprepara(precedente);
            QProcess figlio;
            std::vector<Chiamata> fatte;
            {
                const prova::LavoroImmutabile immutabile(File(".ord"));
                fatte = Esegui(
                    copia, QStringLiteral("%1:signal=KILL:when=%2").arg(mirata.nome).arg(numeri[i]),
                    figlio);
            }
            // Killed before the very call aimed at.
            EXPECT_EQ(figlio.exitStatus(), QProcess::CrashExit) << figlio.readAll().toStdString();
            ASSERT_FALSE(fatte.empty());
            EXPECT_TRUE(fatte.back().testo.startsWith(
                mirata.testo.left(mirata.testo.lastIndexOf(QStringLiteral(") = ")))))
                << fatte.back().testo.toStdString();
            EXPECT_TRUE(fatte.back().testo.endsWith(QStringLiteral(" = ?")))
                << fatte.back().testo.toStdString();

            const QByteArray trovato = Leggi(".dxf");
            const QByteArray riserva =
                QFileInfo::exists(File(".dxf.bak")) ? Leggi(".dxf.bak") : QByteArray();
            EXPECT_EQ(Leggi(".ord"), indice);
            EXPECT_TRUE(riserva == disegno || riserva == (precedente ? Riserva : QByteArray()));
            bool restaP = false;
            bool restaQ = !precedente;
            for (const QString& nome : QDir(cartella.percorso()).entryList(QDir::Files)) {
                restaP = restaP || cartella.leggi(nome) == disegno;
                restaQ = restaQ || cartella.leggi(nome) == Riserva;
            }
            EXPECT_TRUE(restaP && restaQ) << FileDelDisegno().join(' ').toStdString();
            if (trovato == disegno) {
                EXPECT_EQ(LeggiIndice(File(".ord")).size(),
                          static_cast<size_t>(indice.size() / LunghezzaRecordOrd));
            } else {
                ++nuovoRimasto;
                EXPECT_EQ(riserva, disegno);
                EXPECT_TRUE(DisegnoDelProgramma(File(".dxf")));
                EXPECT_TRUE(trovato.endsWith("  0\r\nEOF\r\n"));
                try {
                    LeggiIndice(File(".ord"));
                    ADD_FAILURE() << "indice letto come del nuovo disegno";
                } catch (const Errore& e) {
                    EXPECT_EQ(e.numero(), ErroreIndiceEstraneo);
                    EXPECT_EQ(e.descrizione(), QString::fromUtf8(TestoIndiceEstraneo)
                                                   .arg(QDir::toNativeSeparators(File(".ord")),
                                                        QDir::toNativeSeparators(File(".dxf"))));
                }
            }

            Esporta(T::DaNonOrientata);
            EXPECT_EQ(Leggi(".dxf.bak"), disegno);
            EXPECT_TRUE(Leggi(".ord").startsWith(nuovoIndice));
            EXPECT_EQ(LeggiIndice(File(".ord")).size(), 2u);
            EXPECT_EQ(FileDelDisegno(),
                      (QStringList{"LAVORO.dxf", "LAVORO.dxf.bak", "LAVORO.ord"}));
        }
        // The kills fell on both sides of the put-back's rename of the old drawing.
        EXPECT_GE(nuovoRimasto, 1);
        EXPECT_LT(nuovoRimasto, static_cast<int>(ripristino.size()));
    }
}

} // namespace
} // namespace gravo
