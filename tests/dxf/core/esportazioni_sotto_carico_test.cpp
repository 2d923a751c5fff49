// Many copies of the program, under two accounts, exporting one job's drawing over and over in
// a folder both may write, some killed (SIGKILL) at random points: at a step of the writers
// chosen by the seed, or at a random instant. Counted while they run and once all have ended:
// the drawing and its backup are whole at every look, the index is the drawing's or its reader
// says it is not, no two copies ever held the drawing's turn at once, each holder of the turn
// found the drawing and backup its predecessor left and left its own drawing, its own index
// and the drawing it found as the backup, every drawing a copy said it made is still the
// drawing or its backup unless two later replacements followed, and one clean export
// afterwards takes over what the kills left (the lock file included) and leaves only its three
// files.
//
// Each copy reads a result listing of its own (the job's listing is looked for in
// StatoProgramma::CartellaLavoro, here a folder of the copy's), as if each had just computed
// its own traverse, so that every export's drawing and index carry its mark: the names of its
// two points, "M<copy><export>A" and "...B". The drawing and the index are the one job's.
//
// The copies are child processes of this test program, half of them under "daemon" and half
// under "nobody": the test runs only where the tests run as root. The seed is printed, and a
// failure is repeated by GRAVO_CARICO_SEME=<seed>.
#include "app/core/stato_programma.h"
#include "app/ui/processo_figlio.h"
#include "dxf/core/esporta_rilievo.h"
#include "dxf/core/indice_punti.h"
#include "dxf/core/lavoro_esportazione.h"
#include "dxf/core/riserva_disegno.h"
#include "map/core/disegno_mappa.h"
#include "platform/errore.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/turno_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/due_account.h"
#include "support/processi_carico.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace gravo {
namespace {

namespace T = testi_esporta_dxf;

const char* const VariabileLavoro = "GRAVO_CARICO_DXF_LAVORO";
const char* const VariabileListato = "GRAVO_CARICO_DXF_LISTATO";
const char* const VariabileUtente = "GRAVO_CARICO_DXF_UTENTE";
const char* const VariabileCopia = "GRAVO_CARICO_DXF_COPIA";
const char* const VariabileGiri = "GRAVO_CARICO_DXF_GIRI";
const char* const VariabileFermata = "GRAVO_CARICO_DXF_FERMATA";
const char* const VariabileRegistro = "GRAVO_CARICO_DXF_REGISTRO";
const char* const VariabileConti = "GRAVO_CARICO_DXF_CONTI";
const char* const VariabileSenzaAttesa = "GRAVO_CARICO_DXF_SENZA_ATTESA";

constexpr int Copie = 14;
constexpr int Giri = 8;
// The steps of the writers and the turn that one export takes, at least (nine by hard link, the
// first export of a copy one fewer): a copy killed by its seed dies at one of them, in one of
// its exports.
constexpr int PassiPerGiro = 8;
constexpr int CopiaUccisa = 97; // daemon's
// The clean export at the end, of nobody's and of daemon's.
constexpr int CopiaFinaleNobody = 98;
constexpr int CopiaFinaleDaemon = 99;

// The page every copy maps: the pid of the copy holding the drawing's turn, and the moments a
// copy took the turn while another living copy still held it.
struct Conti {
    std::atomic<int> titolare;
    std::atomic<int> incontri;
};
static_assert(std::atomic<int>::is_always_lock_free);

// The mark of one export: the copy's number and the export's own.
QByteArray Marca(int copia, int giro) {
    return "M" + QByteArray::number(copia).rightJustified(2, '0') +
           QByteArray::number(giro).rightJustified(4, '0');
}

// The copy whose export bears `marca`.
int CopiaDi(const QByteArray& marca) {
    return marca.mid(1, 2).toInt();
}

// A radiated-point row of a listing at its fixed columns.
QByteArray RigaPunto(const QByteArray& nome, const char* nord, const char* est) {
    return " " + nome.leftJustified(16, ' ') + "-" + QByteArray("SPIGOLO").leftJustified(13, ' ') +
           QByteArray(20, ' ') + QByteArray(nord).rightJustified(11, ' ') +
           QByteArray(est).rightJustified(11, ' ') + QByteArray("100.000").rightJustified(9, ' ') +
           "\r\n";
}

QByteArray Listato(const QByteArray& marca) {
    return "POLIGONALE NON ORIENTATA\r\n---\r\n" + RigaPunto(marca + "A", "1000.000", "2000.000") +
           RigaPunto(marca + "B", "1010.000", "2010.000");
}

QString Creato(const QString& cartella) {
    return QString::fromUtf8(T::Creato) +
           QDir::toNativeSeparators(QDir(cartella).filePath("LAVORO.dxf")) + u'\n' +
           QString::fromUtf8(T::DaNonOrientata);
}

// The mark of the export that made a drawing, read from its bytes: the label of its first point.
QByteArray MarcaDelDisegno(const QByteArray& disegno) {
    static const QRegularExpression etichetta(QStringLiteral("\r\n(M\\d{6})A\r\n"));
    const QRegularExpressionMatch trovata = etichetta.match(QString::fromLatin1(disegno));
    return trovata.hasMatch() ? trovata.captured(1).toLatin1() : QByteArray();
}

// The mark of the drawing at `percorso`, "-" when there is none.
QByteArray MarcaDelFile(const QString& percorso) {
    QFile file(percorso);
    const QByteArray marca = file.open(QIODevice::ReadOnly) ? MarcaDelDisegno(file.readAll()) : "";
    return marca.isEmpty() ? "-" : marca;
}

// The mark of the index at `percorso` as its reader reads it beside its drawing: the mark of
// its first point, "estraneo" when the reader says it is not the drawing's, "-" else.
QByteArray MarcaDellIndice(const QString& percorso) {
    try {
        const std::vector<PuntoOrd> punti = LeggiIndice(percorso);
        return punti.empty() ? "-" : punti[0].nome.toLatin1().left(7);
    } catch (const Errore& e) {
        return e.numero() == ErroreIndiceEstraneo ? "estraneo" : "-";
    }
}

// A line of the copies' log, written in one call so that a kill leaves it whole or absent.
void Annota(int fd, const QByteArray& riga) {
    const QByteArray completa = riga + '\n';
    EXPECT_EQ(::write(fd, completa.constData(), static_cast<size_t>(completa.size())),
              completa.size());
}

// A copy's part: GRAVO_CARICO_DXF_GIRI exports of the job GRAVO_CARICO_DXF_LAVORO under the
// account GRAVO_CARICO_DXF_UTENTE, each from a listing of its own with its mark; "creato <mark>"
// after each that succeeded. Under the turn it notes in the log "entra <mark> <drawing>
// <backup> <pid>" on taking it and "esce <mark> <drawing> <backup> <index>" before letting it
// go (the marks of the files it sees), and counts a living holder it meets. Killed at the step
// GRAVO_CARICO_DXF_FERMATA of the writers and the turn, counted across its exports, when given.
TEST(EsportazioneCaricoFiglio, Scena) {
    const QString lavoro = qEnvironmentVariable(VariabileLavoro);
    if (lavoro.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test EsportazioniSottoCarico";
    prova::DiventaUtente(static_cast<uid_t>(qEnvironmentVariableIntValue(VariabileUtente)));
    const QString listato = qEnvironmentVariable(VariabileListato);
    const int copia = qEnvironmentVariableIntValue(VariabileCopia);
    const int giri = qEnvironmentVariableIntValue(VariabileGiri);
    const int fermata = qEnvironmentVariableIntValue(VariabileFermata);
    if (qEnvironmentVariableIsSet(VariabileSenzaAttesa))
        prova::AttesaTurno(std::chrono::milliseconds(0));
    const int registro = ::open(QFile::encodeName(qEnvironmentVariable(VariabileRegistro)),
                                O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(registro, 0);
    Conti* conti = prova::MappaCondivisa<Conti>(qEnvironmentVariable(VariabileConti));
    ASSERT_NE(conti, nullptr);
    const int pid = static_cast<int>(::getpid());

    int passi = 0;
    const auto passo = [&] {
        if (++passi == fermata)
            std::raise(SIGKILL);
    };
    QByteArray marca;
    prova::SeguiPassi(passo);
    const QDir cartella(lavoro);
    prova::SeguiTurno([&](bool preso) {
        const QByteArray visti = MarcaDelFile(cartella.filePath("LAVORO.dxf")) + ' ' +
                                 MarcaDelFile(cartella.filePath("LAVORO.dxf.bak"));
        if (preso) {
            Annota(registro, "entra " + marca + ' ' + visti + ' ' + QByteArray::number(pid));
            const int prima = conti->titolare.exchange(pid);
            if (prima != 0 && prova::ProcessoVivo(prima))
                ++conti->incontri;
        } else {
            int io = pid;
            conti->titolare.compare_exchange_strong(io, 0);
            Annota(registro, "esce " + marca + ' ' + visti + ' ' +
                                 MarcaDellIndice(cartella.filePath("LAVORO.ord")));
        }
        passo();
    });
    std::cout << "via" << std::endl;
    for (int giro = 0; giro < giri; ++giro) {
        marca = Marca(copia, giro);
        QFile file(QDir(listato).filePath("LAVORO.out"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Listato(marca));
        file.close();
        StatoProgramma stato = prova::StatoLavoro(lavoro);
        stato.CartellaLavoro = listato;
        InterazioneScritta ui;
        ui.attendiMessaggio(Creato(lavoro));
        try {
            EsportaRilievoDXF(stato, prova::Parametri(), ui);
            std::cout << "creato " << marca.constData() << std::endl;
            EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
        } catch (const Errore& e) {
            std::cout << "errore " << marca.constData() << ' ' << e.descrizione().toStdString()
                      << std::endl;
        }
    }
    prova::SeguiTurno({});
    prova::SeguiPassi({});
    ::munmap(conti, sizeof(Conti));
    ::close(registro);
}

// One holding of the turn, in the order of the log.
struct Presa {
    QByteArray marca;
    bool uscita = false; // its holder let the turn go: not killed inside it
    // The marks of the drawing and the backup as the holder found them on taking the turn and
    // left them, and of the index it left as its reader reads it.
    QByteArray disegnoTrovato, riservaTrovata, disegnoLasciato, riservaLasciata, indiceLasciato;
};

class EsportazioniSottoCarico : public ::testing::Test {
protected:
    void SetUp() override {
        if (!prova::Amministratore())
            GTEST_SKIP() << "servono i diritti di root per agire come altri utenti";
        comune = prova::CartellaComune(cartella.percorso(), QStringLiteral("lavori"), 0777);
        const QString registro = cartella.file("registro");
        cartella.scrivi("registro", {});
        ASSERT_EQ(::chmod(QFile::encodeName(registro).constData(), 0666), 0);
        QFile pagina(cartella.file("conti"));
        ASSERT_TRUE(pagina.open(QIODevice::WriteOnly) && pagina.resize(sizeof(Conti)));
        pagina.close();
        ASSERT_EQ(::chmod(QFile::encodeName(pagina.fileName()).constData(), 0666), 0);
        conti = prova::MappaCondivisa<Conti>(pagina.fileName());
        ASSERT_NE(conti, nullptr);
    }
    void TearDown() override {
        if (conti != nullptr)
            ::munmap(conti, sizeof(Conti));
    }

    QString File(const char* nome) const {
        return QDir(comune).filePath(QString::fromLatin1(nome));
    }
    QByteArray Leggi(const char* nome) const { return cartella.leggi(File(nome)); }
    // What the index's reader says of an index that is not the drawing's.
    QString IndiceEstraneo() const {
        return QString::fromUtf8(TestoIndiceEstraneo)
            .arg(QDir::toNativeSeparators(File("LAVORO.ord")),
                 QDir::toNativeSeparators(File("LAVORO.dxf")));
    }

    // Copy `copia`'s process, under daemon for the odd copies and nobody for the even ones, in a
    // listing folder of its own.
    std::unique_ptr<QProcess> Avvia(int copia, int giri, int fermata, bool senzaAttesa = false) {
        const QString listato = cartella.file(QStringLiteral("listato%1").arg(copia));
        QDir().mkdir(listato);
        EXPECT_EQ(::chmod(QFile::encodeName(listato).constData(), 0777), 0);
        auto figlio = std::make_unique<QProcess>();
        figlio->setWorkingDirectory(listato);
        prova::AvviaFiglio(
            *figlio, "EsportazioneCaricoFiglio.*",
            {{VariabileLavoro, comune},
             {VariabileListato, listato},
             {VariabileUtente,
              QString::number(copia % 2 == 1 ? prova::UtenteDaemon : prova::UtenteNobody)},
             {VariabileCopia, QString::number(copia)},
             {VariabileGiri, QString::number(giri)},
             {VariabileFermata, QString::number(fermata)},
             {VariabileRegistro, cartella.file("registro")},
             {VariabileConti, cartella.file("conti")},
             {senzaAttesa ? VariabileSenzaAttesa : "GRAVO_CARICO_DXF_NIENTE",
              QStringLiteral("1")}});
        return figlio;
    }

    // The parent's own exports before the copies start: a drawing, its backup and its index.
    void Prepara() {
        for (int giro = 0; giro < 2; ++giro) {
            const QString listato = cartella.file(QStringLiteral("listato0"));
            QDir().mkdir(listato);
            cartella.scrivi(QDir(listato).filePath("LAVORO.out"), Listato(Marca(0, giro)));
            StatoProgramma stato = prova::StatoLavoro(comune);
            stato.CartellaLavoro = listato;
            InterazioneScritta ui;
            ui.attendiMessaggio(Creato(comune));
            EsportaRilievoDXF(stato, prova::Parametri(), ui);
            ASSERT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
        }
    }

    // A look at the drawing while the copies run: the drawing and its backup are there and
    // whole, as the bytes and the program's reader of drawings find them; the index is read as
    // the drawing's or refused as not its own, nothing else.
    void Osserva() {
        ++sguardi;
        for (const char* nome : {"LAVORO.dxf", "LAVORO.dxf.bak"}) {
            const QByteArray byte = Leggi(nome);
            EXPECT_TRUE(byte.endsWith("  0\r\nEOF\r\n")) << nome << '\n' << byte.right(200).data();
            EXPECT_FALSE(MarcaDelDisegno(byte).isEmpty()) << nome;
            try {
                LeggiDisegnoDxf(File(nome));
            } catch (const Errore& e) {
                ADD_FAILURE() << nome << ": " << e.descrizione().toStdString();
            }
        }
        try {
            LeggiIndice(File("LAVORO.ord"));
        } catch (const Errore& e) {
            EXPECT_EQ(e.numero(), ErroreIndiceEstraneo) << e.descrizione().toStdString();
            EXPECT_EQ(e.descrizione(), IndiceEstraneo());
            ++indiciRifiutati;
        }
    }

    // The holdings of the turn in the log's order. A holding whose holder never let it go is
    // followed only by holdings of other copies, and its copy was killed: a living copy's
    // turn never passed to another.
    std::vector<Presa> Prese(const QSet<int>& uccise) const {
        std::vector<Presa> prese;
        QSet<int> morte;
        for (const QByteArray& riga : cartella.leggi("registro").split('\n')) {
            if (riga.isEmpty())
                continue;
            const QList<QByteArray> parti = riga.split(' ');
            const QByteArray marca = parti.value(1);
            EXPECT_FALSE(morte.contains(CopiaDi(marca))) << "dopo la sua fine: " << riga.data();
            EXPECT_GE(parti.size(), 5) << riga.data();
            if (parti[0] == "entra") {
                if (!prese.empty() && !prese.back().uscita) {
                    const int copia = CopiaDi(prese.back().marca);
                    EXPECT_TRUE(uccise.contains(copia))
                        << prese.back().marca.data() << " teneva il turno preso da " << riga.data();
                    morte.insert(copia);
                }
                Presa presa;
                presa.marca = marca;
                presa.disegnoTrovato = parti.value(2);
                presa.riservaTrovata = parti.value(3);
                prese.push_back(presa);
            } else {
                EXPECT_EQ(parti[0], "esce") << riga.data();
                EXPECT_TRUE(!prese.empty() && prese.back().marca == marca && !prese.back().uscita)
                    << riga.data();
                if (!prese.empty()) {
                    prese.back().uscita = true;
                    prese.back().disegnoLasciato = parti.value(2);
                    prese.back().riservaLasciata = parti.value(3);
                    prese.back().indiceLasciato = parti.value(4);
                }
            }
        }
        if (!prese.empty() && !prese.back().uscita) {
            EXPECT_TRUE(uccise.contains(CopiaDi(prese.back().marca))) << prese.back().marca.data();
        }
        return prese;
    }

    prova::CartellaProva cartella;
    QString comune;
    Conti* conti = nullptr;
    int sguardi = 0;
    int indiciRifiutati = 0;
};

TEST_F(EsportazioniSottoCarico, IlTurnoRegge) {
    const quint32 seme = qEnvironmentVariableIsSet("GRAVO_CARICO_SEME")
                             ? qEnvironmentVariable("GRAVO_CARICO_SEME").toUInt()
                             : QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "GRAVO_CARICO_SEME=" << seme);
    std::cout << "seme " << seme << std::endl;
    std::mt19937 caso(seme);
    Prepara();

    // Six copies die at a step of their own, four at an instant after their start, and four
    // are left to end: the roles go to the copies by the seed.
    struct Figlio {
        std::unique_ptr<QProcess> processo;
        QByteArray uscita;
        qint64 avvio = -1;
        qint64 morte = -1; // ms after its "via", or -1
    };
    std::vector<Figlio> figli(Copie + 1);
    std::vector<int> ordine;
    for (int copia = 1; copia <= Copie; ++copia)
        ordine.push_back(copia);
    std::shuffle(ordine.begin(), ordine.end(), caso);
    QSet<int> risparmiate;
    for (size_t i = 0; i < ordine.size(); ++i) {
        const int copia = ordine[i];
        const int fermata = i < 6 ? static_cast<int>(caso() % (Giri * PassiPerGiro)) + 1 : 0;
        if (i >= 6 && i < 10)
            figli[copia].morte = static_cast<qint64>(caso() % 1500);
        if (i >= 10)
            risparmiate.insert(copia);
        figli[copia].processo = Avvia(copia, Giri, fermata);
    }

    QElapsedTimer tempo;
    tempo.start();
    QSet<int> uccise;
    for (;;) {
        bool tutti = true;
        for (int copia = 1; copia <= Copie; ++copia) {
            Figlio& f = figli[copia];
            if (f.processo->state() == QProcess::NotRunning)
                continue;
            tutti = false;
            f.processo->waitForFinished(2);
            f.uscita += f.processo->readAll();
            if (f.avvio < 0 && f.uscita.contains("via\n"))
                f.avvio = tempo.elapsed();
            if (f.morte >= 0 && f.avvio >= 0 && tempo.elapsed() - f.avvio >= f.morte &&
                f.processo->state() != QProcess::NotRunning) {
                f.processo->kill();
                f.morte = -1;
            }
        }
        if (tutti)
            break;
        ASSERT_LT(tempo.elapsed(), 240000) << "le copie non finiscono";
        if (QFile::exists(File("LAVORO.dxf")))
            Osserva();
    }
    std::cout << "durata " << tempo.elapsed() << " ms, sguardi " << sguardi << ", indici rifiutati "
              << indiciRifiutati << std::endl;

    // One more copy, of daemon, killed as soon as it holds the turn (its third step, after
    // its two temporary files): the storm ends on a lock file and temporaries left behind. The
    // lock file may be an earlier holder's, of either account, taken over.
    {
        std::unique_ptr<QProcess> ultima = Avvia(CopiaUccisa, 1, 3);
        ASSERT_TRUE(ultima->waitForFinished(120000));
        EXPECT_EQ(ultima->exitStatus(), QProcess::CrashExit) << ultima->readAll().toStdString();
        uccise.insert(CopiaUccisa);
    }

    // What each copy said, and which were killed.
    QHash<QByteArray, int> creati; // mark -> copy
    int rifiuti = 0;
    for (int copia = 1; copia <= Copie; ++copia) {
        Figlio& f = figli[copia];
        f.uscita += f.processo->readAll();
        if (f.processo->exitStatus() != QProcess::NormalExit) {
            uccise.insert(copia);
        } else {
            EXPECT_EQ(f.processo->exitCode(), 0) << f.uscita.toStdString();
        }
        for (const QByteArray& riga : f.uscita.split('\n')) {
            if (riga.startsWith("creato "))
                creati.insert(riga.mid(7), copia);
            if (riga.startsWith("errore ")) {
                // The one refusal the load may give: a turn held past the program's wait.
                const QString atteso = QString::fromUtf8(testi_riserva::DisegnoOccupato)
                                           .arg(QDir::toNativeSeparators(File("LAVORO.dxf")));
                EXPECT_EQ(QString::fromUtf8(riga.mid(15)), atteso) << riga.toStdString();
                ++rifiuti;
            }
        }
    }
    EXPECT_EQ(conti->incontri.load(), 0) << "due copie hanno tenuto il turno insieme";
    const std::vector<Presa> prese = Prese(uccise);
    std::cout << "prese del turno " << prese.size() << ", disegni creati " << creati.size()
              << ", copie uccise " << uccise.size() << ", rifiuti " << rifiuti << std::endl;
    // Each holding, as its holder saw the files under the turn: a completed one left its own
    // drawing with its own index, the drawing it found as the backup, and the next holder
    // found them so. A holding killed inside the turn may have put its drawing in place, so
    // the next found as the drawing one it might have found or the killed one's, and as the
    // backup one it might have found as the backup or as the drawing (what the kill left is
    // put right before the replacement). A killed holding's drawing whose index never followed
    // it is not kept: the drawing it replaced, then the backup, goes back first and becomes the
    // backup.
    QSet<QByteArray> disegniPossibili{Marca(0, 1)};
    QSet<QByteArray> riservePossibili{Marca(0, 0)};
    QSet<QByteArray> marcheUccise; // the killed holdings since the last completed one
    for (const Presa& presa : prese) {
        SCOPED_TRACE(presa.marca.data());
        EXPECT_TRUE(disegniPossibili.contains(presa.disegnoTrovato)) << presa.disegnoTrovato.data();
        EXPECT_TRUE(riservePossibili.contains(presa.riservaTrovata)) << presa.riservaTrovata.data();
        if (presa.uscita) {
            EXPECT_EQ(presa.disegnoLasciato, presa.marca);
            EXPECT_EQ(presa.indiceLasciato, presa.marca);
            const bool rimessa = marcheUccise.contains(presa.disegnoTrovato) &&
                                 presa.riservaLasciata == presa.riservaTrovata;
            if (!rimessa) {
                EXPECT_EQ(presa.riservaLasciata, presa.disegnoTrovato);
            }
            disegniPossibili = {presa.disegnoLasciato};
            riservePossibili = {presa.riservaLasciata};
            marcheUccise.clear();
        } else {
            riservePossibili.unite(disegniPossibili);
            disegniPossibili.insert(presa.marca);
            marcheUccise.insert(presa.marca);
        }
    }

    // The load was a load: the copies left alive made all their exports, and kills fell.
    EXPECT_GE(creati.size() + rifiuti, risparmiate.size() * Giri);
    EXPECT_GE(uccise.size(), 7); // the six killed at a step, and the last one
    for (const int copia : risparmiate)
        EXPECT_FALSE(uccise.contains(copia)) << copia;

    // After the storm: the drawing is the last completed holding's or a later killed one's; the
    // index is its own, or refused only when a killed holding came after the last completed one.
    const QByteArray disegno = Leggi("LAVORO.dxf");
    const QByteArray riserva = Leggi("LAVORO.dxf.bak");
    Osserva();
    const QByteArray marcaDisegno = MarcaDelDisegno(disegno);
    const QByteArray marcaRiserva = MarcaDelDisegno(riserva);
    qsizetype ultimaCompleta = -1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(prese.size()); ++i)
        if (prese[static_cast<size_t>(i)].uscita)
            ultimaCompleta = i;
    ASSERT_GE(ultimaCompleta, 0);
    QSet<QByteArray> possibili;
    for (size_t i = static_cast<size_t>(ultimaCompleta); i < prese.size(); ++i)
        possibili.insert(prese[i].marca);
    EXPECT_TRUE(possibili.contains(marcaDisegno)) << marcaDisegno.data();
    try {
        const std::vector<PuntoOrd> indice = LeggiIndice(File("LAVORO.ord"));
        ASSERT_EQ(indice.size(), 2u);
        EXPECT_EQ(indice[0].nome.toLatin1(), marcaDisegno + "A");
    } catch (const Errore& e) {
        EXPECT_EQ(e.numero(), ErroreIndiceEstraneo);
        EXPECT_EQ(e.descrizione(), IndiceEstraneo());
        EXPECT_LT(ultimaCompleta + 1, static_cast<qsizetype>(prese.size()))
            << "indice rifiutato dopo un'esportazione completa";
    }

    // Every drawing said made is the drawing or its backup while fewer than two holdings
    // (completed, or killed inside the turn: each replaces the drawing at most once) came after
    // it; the one said made last with none after it is the drawing.
    QHash<QByteArray, qsizetype> posto;
    for (size_t i = 0; i < prese.size(); ++i)
        posto.insert(prese[i].marca, static_cast<qsizetype>(i));
    int controllati = 0;
    for (auto voce = creati.cbegin(); voce != creati.cend(); ++voce) {
        ASSERT_TRUE(posto.contains(voce.key())) << "creato senza il turno: " << voce.key().data();
        const qsizetype seguenti = static_cast<qsizetype>(prese.size()) - posto[voce.key()] - 1;
        if (seguenti >= 2)
            continue;
        ++controllati;
        EXPECT_TRUE(marcaDisegno == voce.key() || marcaRiserva == voce.key())
            << voce.key().data() << " perso: disegno " << marcaDisegno.data() << ", riserva "
            << marcaRiserva.data();
        if (seguenti == 0) {
            EXPECT_EQ(marcaDisegno, voce.key());
        }
    }
    std::cout << "disegni cercati " << controllati << std::endl;

    // Nothing but the drawing, its backup and its index is left, save what the kills left for
    // the next export; no backup went elsewhere.
    const QStringList rimasti = QDir(comune).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& nome : rimasti) {
        const bool proprio =
            nome == "LAVORO.dxf" || nome == "LAVORO.dxf.bak" || nome == "LAVORO.ord";
        EXPECT_TRUE(proprio || nome.endsWith(".tmp") || nome.endsWith(".riserva") ||
                    nome == "LAVORO.dxf.lock")
            << nome.toStdString();
    }
    EXPECT_TRUE(rimasti.contains("LAVORO.dxf.lock"));

    const bool rimessa =
        MarcaDellIndice(File("LAVORO.ord")) == "estraneo" &&
        !rimasti.filter(QRegularExpression(QStringLiteral("^LAVORO\\.dxf\\.bak\\..*\\.riserva$")))
             .isEmpty();
    // One clean export, of the account that did not leave the lock file, that may not wait for
    // the turn: it takes over what the kills left and leaves its three files.
    std::cout << "lasciati dalle uccisioni: " << rimasti.join(' ').toStdString() << std::endl;
    const int finale = prova::Proprietario(File("LAVORO.dxf.lock")) == prova::UtenteNobody
                           ? CopiaFinaleDaemon
                           : CopiaFinaleNobody;
    std::unique_ptr<QProcess> ultima = Avvia(finale, 1, 0, true);
    ASSERT_TRUE(ultima->waitForFinished(120000));
    const QByteArray uscita = ultima->readAll();
    EXPECT_EQ(ultima->exitCode(), 0) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("creato " + Marca(finale, 0) + '\n')) << uscita.toStdString();
    EXPECT_EQ(QDir(comune).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"LAVORO.dxf", "LAVORO.dxf.bak", "LAVORO.ord"}));
    EXPECT_EQ(MarcaDelDisegno(Leggi("LAVORO.dxf")), Marca(finale, 0));
    // A drawing left by a holding killed before its index followed it, with the backup's
    // earlier backup set aside beside it, is undone first: the drawing it replaced is kept.
    EXPECT_EQ(Leggi("LAVORO.dxf.bak"), rimessa ? riserva : disegno);
    const std::vector<PuntoOrd> indice = LeggiIndice(File("LAVORO.ord"));
    ASSERT_EQ(indice.size(), 2u);
    EXPECT_EQ(indice[0].nome.toLatin1(), Marca(finale, 0) + "A");
}

} // namespace
} // namespace gravo
