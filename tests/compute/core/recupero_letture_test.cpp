// Readings taken back from the job drawing, on the job of lavoro_recupero_prova.h and the
// drawing of disegno_recupero_prova.h written by ezdxf: the report and the reading files, the
// two answers to the question, the messages that end the command and its failures.
#include "compute/core/recupero_letture.h"

#include "app/core/mostra_errore.h"
#include "app/core/stato_programma.h"
#include "compute/core/coppie_dxf.h"
#include "compute/core/disegno_recupero_prova.h"
#include "compute/core/lavoro_recupero_prova.h"
#include "compute/core/testi_recupero.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/file_testo.h"
#include "support/cartella_prova.h"
#include "support/strumento_sqlite3.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

namespace gravo {
namespace {

using namespace prova;
namespace T = testi_recupero;

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A label as the report gives it: its whole name, padded to the point field's 16 characters.
QString L16(const char* etichetta) {
    return U(etichetta).leftJustified(16, u' ');
}

// The report the drawing gives, with "," as the locale's decimal separator.
QStringList RapportoAtteso() {
    return {
        " Stazione " + L16("S"),
        " Scala x 1,1 - y 1,05 ",
        " Orientamento " + L16("P1") + " - Correzione -18,3722 ",
        "Punto " + L16("P1") + U(" escluso perchè già presente"),
        "* " + L16("P2") + "  206.8900    56.923",
        "",
        "Stazione non trovata per la coordinata  3000  3000 ",
        "",
        " Stazione " + L16("Q9"),
        " Scala x 1 - y 1 (stazione non calcolata: stella come disegnata)",
        U(T::RigaSenzaOrientamento),
        "* " + L16("B") + "  300.0000    20.000",
        "* " + L16("C") + "  200.0000    10.000",
        "* " + L16("LUNGO1X") + "  40.9666    50.000",
        "* " + L16("LUNGO1Y") + "  40.9666    100.000",
        "",
        " Stazione " + L16("V1"),
        " Scala x 1,0526 - y 1,0526 ",
        U(T::RigaSenzaOrientamento),
        "* " + L16("D") + "  0.0000    105.263",
        "",
    };
}

// A reading file's line placed by columns: point 1-16, distance from 19, zenith or height from
// 33, circle reading from 43, "-" in 53.
QString RigaLetture(const char* punto, const char* distanza, const char* zenitale,
                    const char* angolo) {
    return U(punto).leftJustified(18, u' ') + U(distanza).leftJustified(14, u' ') +
           U(zenitale).leftJustified(10, u' ') + U(angolo).leftJustified(10, u' ') + u'-';
}

QStringList Righe(const QString& percorso) {
    QStringList righe;
    for (const RigaTesto& r : LeggiFileTesto(percorso)) {
        righe.append(r.testo);
    }
    return righe;
}

// Every row of "Punti_battuti" as sqlite3 quotes it (NULL for a field never written).
QStringList RigheLetture(const QString& lavoro) {
    const auto uscita = Sqlite3(lavoro, "SELECT quote(Chiave), quote(Vertice), quote(Punto), "
                                        "quote(Descrizione), quote(H_Prisma), quote(Distanza), "
                                        "quote(\"Zh/Disl\"), quote(Azimut) FROM Punti_battuti "
                                        "ORDER BY Chiave;");
    EXPECT_TRUE(uscita.has_value()) << "sqlite3 assente: installare il pacchetto sqlite3";
    return uscita ? uscita->split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

QString RigaLettura(const char* stazione, const char* punto, const char* distanza,
                    const char* zenitale, const char* angolo) {
    const QString chiave = U(stazione).leftJustified(16, u' ') + U(punto).leftJustified(16, u' ');
    const auto q = [](const QString& t) { return u'\'' + t + u'\''; };
    if (!*punto) {
        return q(chiave) + "|" + q(stazione) + "|NULL|NULL|NULL|NULL|NULL|NULL";
    }
    return q(chiave) + "|" + q(stazione) + "|" + q(punto) + "|NULL|NULL|" + q(distanza) + "|" +
           q(zenitale) + "|" + q(angolo);
}

class RecuperaLettureTest : public ::testing::Test {
protected:
    RecuperaLettureTest() {
        QDir().mkpath(cartella.cartellaProgramma());
        stato.CartellaProgramma = cartella.cartellaProgramma();
        stato.CartellaLavoro = cartella.percorso();
        stato.NomeLavoro = QStringLiteral("rilievo");
        stato.PercorsoLavoro = cartella.file("rilievo.mdb");
        stato.DbLavoro = CreaLavoroProva(stato.PercorsoLavoro);
        stato.ModoCalcolo = QStringLiteral("I");
        stato.Tolleranza = 0.03f;
        stato.Separatori = {u',', u'.'};
        ScriviLavoroRecupero(*stato.DbLavoro);
    }

    QString disegno() const { return cartella.file("rilievo.dxf"); }
    QString programma(const QString& nome) const {
        return QDir(cartella.cartellaProgramma()).filePath(nome);
    }

    // Runs the command; the question is expected when `risposta` is given, and the one on the
    // stars without orientation (those of the worked drawing) when `senzaOrientamento` is. The
    // files beside the report while it is shown are kept in `mostrati` by name.
    void Esegui(std::optional<bool> risposta, const MostraRapporto& mostra = {},
                std::optional<bool> senzaOrientamento = std::nullopt) {
        if (risposta) {
            ui.attendiDomanda(U(T::DomandaAggiornamento), *risposta);
        }
        if (senzaOrientamento) {
            ui.attendiDomanda(U(T::DomandaSenzaOrientamento).arg(QStringLiteral("Q9, V1")),
                              *senzaOrientamento);
        }
        mostrati.clear();
        rapportoMostrato.clear();
        RecuperaLetturePunti(stato, ui, [&](const QString& percorso) {
            mostrato = percorso;
            const QDir cartellaRapporto = QFileInfo(percorso).dir();
            for (const QString& nome : cartellaRapporto.entryList(QDir::Files)) {
                mostrati[nome] = Righe(cartellaRapporto.filePath(nome));
            }
            QFile rapporto(percorso);
            EXPECT_TRUE(rapporto.open(QIODevice::ReadOnly));
            rapportoMostrato = rapporto.readAll();
            if (mostra) {
                mostra(percorso);
            }
        });
        EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
        EXPECT_EQ(ui.stati().value(0), U("Recupero letture punti, Prego attendere..."));
        EXPECT_EQ(ui.ultimoStato(), U("Pronto"));
    }

    // Closes the job's database, so that its file is complete on disk.
    void ChiudiLavoro() { stato.DbLavoro.reset(); }

    CartellaProva cartella;
    StatoProgramma stato;
    InterazioneScritta ui;
    QString mostrato;
    QMap<QString, QStringList> mostrati;
    QByteArray rapportoMostrato;
};

// The worked drawing: the report lists every star, the reading files hold the new readings by
// column, and answering No leaves the job's file byte for byte as it was. The report and the
// reading files are the run's own, in a folder of their own, gone with them after the run; the
// program folder gets none of them.
TEST_F(RecuperaLettureTest, RapportoEFileLettureConRispostaNo) {
    ASSERT_TRUE(ScriviDisegnoRecupero(disegno()));
    ChiudiLavoro();
    const QByteArray prima = cartella.leggi("rilievo.mdb");
    stato.DbLavoro = db::OpenDatabase(stato.PercorsoLavoro);
    Esegui(false);
    EXPECT_EQ(QFileInfo(mostrato).fileName(), "stampa.out");
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(mostrato).path()));
    EXPECT_EQ(QDir(cartella.cartellaProgramma()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(mostrati.value("stampa.out"), RapportoAtteso());
    EXPECT_TRUE(rapportoMostrato.startsWith(" Stazione S               \r\n"));
    EXPECT_EQ(mostrati.value("0"), QStringList{RigaLetture("P2", "56.923", "100", "206.8900")});
    EXPECT_FALSE(mostrati.contains("1")) << "a star without station has no file";
    EXPECT_EQ(mostrati.value("2"),
              (QStringList{RigaLetture("B", "20.000", "100", "300.0000"),
                           RigaLetture("C", "10.000", "100", "200.0000"),
                           RigaLetture("LUNGO1X", "50.000", "100", "40.9666"),
                           RigaLetture("LUNGO1Y", "100.000", "100", "40.9666")}));
    EXPECT_EQ(mostrati.value("3"), QStringList{RigaLetture("D", "105.263", "100", "0.0000")});
    ChiudiLavoro();
    EXPECT_EQ(cartella.leggi("rilievo.mdb"), prima);
}

// Yes adds exactly the missing rows: the station rows of Q9 and V1 (S has its own), and one
// reading per new point, keyed on the whole label (LUNGO1X and LUNGO1Y both); the stars of Q9
// and V1, with nothing to orient on, only when that is confirmed too; the report and every
// reading file go with the run, added or not.
TEST_F(RecuperaLettureTest, RispostaSiAggiungeLeRigheMancanti) {
    ASSERT_TRUE(ScriviDisegnoRecupero(disegno()));
    ChiudiLavoro();
    const QStringList prima = RigheLetture(stato.PercorsoLavoro);
    ASSERT_EQ(prima.size(), 2);
    const QStringList orientate = {RigaLettura("S", "P2", "56.923", "100", "206.8900")};
    const QStringList senzaOrientamento = {
        RigaLettura("Q9", "", "", "", ""),
        RigaLettura("Q9", "B", "20.000", "100", "300.0000"),
        RigaLettura("Q9", "C", "10.000", "100", "200.0000"),
        RigaLettura("Q9", "LUNGO1X", "50.000", "100", "40.9666"),
        RigaLettura("Q9", "LUNGO1Y", "100.000", "100", "40.9666"),
        RigaLettura("V1", "", "", "", ""),
        RigaLettura("V1", "D", "105.263", "100", "0.0000")};
    for (const bool conferma : {false, true}) {
        SCOPED_TRACE(conferma);
        for (const char* coda : {"", "-journal"})
            QFile::remove(stato.PercorsoLavoro + coda);
        stato.DbLavoro = CreaLavoroProva(stato.PercorsoLavoro);
        ScriviLavoroRecupero(*stato.DbLavoro);
        Esegui(true, {}, conferma);
        ChiudiLavoro();
        QStringList attese = prima + orientate + (conferma ? senzaOrientamento : QStringList());
        attese.sort();
        QStringList dopo = RigheLetture(stato.PercorsoLavoro);
        dopo.sort();
        EXPECT_EQ(dopo, attese);
        EXPECT_EQ(mostrati.keys(), (QStringList{"0", "2", "3", "stampa.out"}));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(mostrato).path()));
    }
}

// The drawing with CR LF, LF or a lone CR as line end gives the same report and readings; in
// mode "R" the readings carry a height difference of 0.
TEST_F(RecuperaLettureTest, OgniFineRigaStessoRisultato) {
    ASSERT_TRUE(ScriviDisegnoRecupero(disegno()));
    QByteArray lf = cartella.leggi("rilievo.dxf");
    lf.replace("\r\n", "\n");
    for (const QByteArray fine : {"\r\n", "\n", "\r"}) {
        QByteArray contenuto = lf;
        contenuto.replace("\n", fine);
        cartella.scrivi("rilievo.dxf", contenuto);
        Esegui(false);
        EXPECT_EQ(mostrati.value("stampa.out"), RapportoAtteso()) << fine.toHex().toStdString();
        EXPECT_EQ(mostrati.value("3"), QStringList{RigaLetture("D", "105.263", "100", "0.0000")});
    }
    stato.ModoCalcolo = QStringLiteral("R");
    Esegui(false);
    EXPECT_EQ(mostrati.value("0"), QStringList{RigaLetture("P2", "56.923", "0", "206.8900")});
}

// Two fiducial labels of 14 characters with one prefix are two readings keyed on their whole
// names; a name drawn twice in the star is read once and the report says so.
TEST_F(RecuperaLettureTest, EtichetteLungheEIntere) {
    cartella.scrivi("rilievo.dxf", "0\nSECTION\n2\nENTITIES\n"
                                   "0\nLINE\n8\nLN\n10\n1100\n20\n2100\n11\n1150\n21\n2200\n"
                                   "0\nLINE\n8\nLN\n10\n1100\n20\n2100\n11\n1120\n21\n2130\n"
                                   "0\nLINE\n8\nLN\n10\n1100\n20\n2100\n11\n1090\n21\n2140\n"
                                   "0\nLINE\n8\nLN\n10\n1100\n20\n2100\n11\n1130\n21\n2080\n"
                                   "0\nTEXT\n8\nLN\n10\n1100\n20\n2100\n1\nS\n"
                                   "0\nTEXT\n8\nLN\n10\n1150\n20\n2200\n1\nP1\n"
                                   "0\nTEXT\n8\nLN\n10\n1120\n20\n2130\n1\nPF01/0010/A123\n"
                                   "0\nTEXT\n8\nLN\n10\n1090\n20\n2140\n1\nPF01/0020/B456\n"
                                   "0\nTEXT\n8\nLN\n10\n1130\n20\n2080\n1\nPF01/0010/A123\n"
                                   "0\nENDSEC\n0\nEOF\n");
    Esegui(true);
    const QStringList rapporto = mostrati.value("stampa.out");
    EXPECT_TRUE(rapporto.contains("Punto " + L16("PF01/0010/A123") + U(T::RigaRipetuto)));
    EXPECT_EQ(rapporto.filter(QRegularExpression("^\\* PF01")).size(), 2);
    ChiudiLavoro();
    const QStringList righe = RigheLetture(stato.PercorsoLavoro);
    EXPECT_EQ(righe.size(), 4);
    EXPECT_EQ(righe.filter("'PF01/0010/A123'").size(), 1);
    EXPECT_EQ(righe.filter("'PF01/0020/B456'").size(), 1);
}

// The command ends with its message, before any report, when the job has no readings, no
// drawing, or a drawing without lines on layer "LN".
TEST_F(RecuperaLettureTest, MessaggiCheConcludono) {
    const struct {
        const char* caso;
        const char* messaggio;
        int beep;
    } casi[] = {{"senza disegno", T::DxfNonTrovato, 0},
                {"senza linee", T::NessunPunto, 0},
                {"senza letture", T::ArchivioInconsistente, 1}};
    for (const auto& c : casi) {
        InterazioneScritta altra;
        std::swap(ui, altra);
        if (c.messaggio == T::NessunPunto) {
            cartella.scrivi("rilievo.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\nLN\n1\nS\n"
                                           "0\nLINE\n8\nALTRO\n0\nENDSEC\n0\nEOF\n");
        } else if (c.messaggio == T::ArchivioInconsistente) {
            ASSERT_TRUE(ScriviDisegnoRecupero(disegno()));
            stato.DbLavoro->Execute(QStringLiteral("DELETE FROM Punti_battuti"));
        }
        ui.attendiMessaggio(U(c.messaggio));
        mostrato.clear();
        Esegui(std::nullopt);
        EXPECT_EQ(ui.contaBeep(), c.beep) << c.caso;
        EXPECT_TRUE(mostrato.isEmpty()) << c.caso;
        EXPECT_FALSE(QFile::exists(programma("stampa.out"))) << c.caso;
    }
}

// Two stations sighting the same two points and nothing else. Labelled S and V1, a station
// and an isolated vertex of the job, they are the stars' centres, though the point 901 comes
// first by its coordinates; labelled with names the job does not know, the user is asked.
TEST_F(RecuperaLettureTest, CentriDaiNomiDelLavoro) {
    const auto disegnoQuadro = [this](const char* a, const char* b) {
        QByteArray dxf = "0\nSECTION\n2\nENTITIES\n";
        const auto linea = [&dxf](const char* x1, const char* y1, const char* x2, const char* y2) {
            dxf += QByteArray("0\nLINE\n8\nLN\n10\n") + x1 + "\n20\n" + y1 + "\n11\n" + x2 +
                   "\n21\n" + y2 + "\n";
        };
        const auto testo = [&dxf](const char* x, const char* y, const char* t) {
            dxf += QByteArray("0\nTEXT\n8\nLN\n10\n") + x + "\n20\n" + y + "\n1\n" + t + "\n";
        };
        linea("1000", "2150", "1100", "2100");
        linea("1000", "2150", "1190", "2190");
        linea("1300", "2150", "1100", "2100");
        linea("1300", "2150", "1190", "2190");
        testo("1100", "2100", a);
        testo("1190", "2190", b);
        testo("1000", "2150", "901");
        testo("1300", "2150", "902");
        cartella.scrivi("rilievo.dxf", dxf + "0\nENDSEC\n0\nEOF\n");
    };
    const auto stazioni = [this] {
        QStringList trovate;
        for (const QString& riga : mostrati.value("stampa.out"))
            if (riga.startsWith(U(T::RigaStazione)))
                trovate.append(riga.mid(QString::fromUtf8(T::RigaStazione).size()).trimmed());
        return trovate;
    };
    disegnoQuadro("S", "V1");
    Esegui(false);
    EXPECT_EQ(stazioni(), (QStringList{"S", "V1"}));

    disegnoQuadro("X1", "X2");
    ui.attendiDomanda(U(T::DomandaCentro).arg(QStringLiteral("901, X1"), QStringLiteral("901")),
                      false);
    Esegui(false);
    EXPECT_EQ(stazioni(), (QStringList{"X1", "X2"}));
}

// Lines and labels drawn inside blocks are not read: the command says so before going on.
TEST_F(RecuperaLettureTest, BlocchiNonLettiDetti) {
    cartella.scrivi("rilievo.dxf", "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\nLN\n2\nSTELLA\n"
                                   "10\n1100\n20\n2100\n0\nENDSEC\n0\nEOF\n");
    ui.attendiMessaggio(TestoBlocchiNonLetti(1, disegno()));
    ui.attendiMessaggio(U(T::NessunPunto));
    Esegui(std::nullopt);
    EXPECT_TRUE(mostrato.isEmpty());
}

// A star whose drawn centre lies on the opening PF's east cannot be stretched onto its station:
// the error box names it and the job stays as it was.
TEST_F(RecuperaLettureTest, CentroSulPFNonRiscalabile) {
    cartella.scrivi("rilievo.dxf", "0\nSECTION\n2\nENTITIES\n"
                                   "0\nLINE\n8\nLN\n10\n1000\n20\n2100\n11\n1050\n21\n2200\n"
                                   "0\nTEXT\n8\nLN\n10\n1000\n20\n2100\n1\nS\n"
                                   "0\nENDSEC\n0\nEOF\n");
    ui.attendiMessaggio(TestoErrore(
        11, U("La stella della stazione S (centro in x 1000, y 2100) non si può riscalare: il "
              "centro ha l'ascissa o l'ordinata del P.F. di apertura")));
    Esegui(std::nullopt);
    EXPECT_TRUE(mostrato.isEmpty());
    ChiudiLavoro();
    EXPECT_EQ(RigheLetture(stato.PercorsoLavoro).size(), 2);
}

// A reading file that cannot be read back during the update (here removed while the report
// was shown) adds nothing at all, though the stars before it were read: one transaction. The
// run's folder still goes, with the files that were read.
TEST_F(RecuperaLettureTest, AggiornamentoFallitoNonAggiungeNulla) {
    ASSERT_TRUE(ScriviDisegnoRecupero(disegno()));
    ui.attendiDomanda(U(T::DomandaAggiornamento), true);
    ui.attendiDomanda(U(T::DomandaSenzaOrientamento).arg(QStringLiteral("Q9, V1")), true);
    Esegui(std::nullopt, [&](const QString& rapporto) {
        const QString ultimo = QFileInfo(rapporto).dir().filePath("3");
        QFile::remove(ultimo);
        ui.attendiMessaggio(TestoErrore(53, U("File non trovato: ") +
                                                QDir::toNativeSeparators(ultimo) + "\r\n" +
                                                U(T::NienteAggiunto)));
    });
    ChiudiLavoro();
    EXPECT_EQ(RigheLetture(stato.PercorsoLavoro).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(mostrato).path()));
}

// A star from station S (whose reading of P1 orients it) to two new points of the given names.
QByteArray DisegnoDuePunti(const char* primo, const char* secondo) {
    return QByteArray("0\nSECTION\n2\nENTITIES\n"
                      "0\nLINE\n8\nLN\n10\n1100\n20\n2100\n11\n1150\n21\n2200\n"
                      "0\nLINE\n8\nLN\n10\n1100\n20\n2100\n11\n1120\n21\n2130\n"
                      "0\nLINE\n8\nLN\n10\n1100\n20\n2100\n11\n1090\n21\n2140\n"
                      "0\nTEXT\n8\nLN\n10\n1100\n20\n2100\n1\nS\n"
                      "0\nTEXT\n8\nLN\n10\n1150\n20\n2200\n1\nP1\n"
                      "0\nTEXT\n8\nLN\n10\n1120\n20\n2130\n1\n") +
           primo + "\n0\nTEXT\n8\nLN\n10\n1090\n20\n2140\n1\n" + secondo + "\n0\nENDSEC\n0\nEOF\n";
}

// The child's part of the next test: a copy of the program with its own job in the folder
// GRAVO_RECUPERO_LAVORO and the program folder GRAVO_RECUPERO_PROGRAMMA, taking back the
// readings of points named after GRAVO_RECUPERO_NOME and answering Yes. While its report is
// shown it says "fermo" and waits for the file GRAVO_RECUPERO_ATTESA.
TEST(RecuperaLettureFiglio, RecuperaESiFerma) {
    const QString lavoro = qEnvironmentVariable("GRAVO_RECUPERO_LAVORO");
    if (lavoro.isEmpty())
        GTEST_SKIP() << "solo come processo figlio di RecuperaLettureTest.DueCopie...";
    const QByteArray nome = qgetenv("GRAVO_RECUPERO_NOME");
    const QString attesa = qEnvironmentVariable("GRAVO_RECUPERO_ATTESA");
    StatoProgramma stato;
    stato.CartellaProgramma = qEnvironmentVariable("GRAVO_RECUPERO_PROGRAMMA");
    stato.CartellaLavoro = lavoro;
    stato.NomeLavoro = QStringLiteral("rilievo");
    stato.PercorsoLavoro = QDir(lavoro).filePath("rilievo.mdb");
    stato.DbLavoro = CreaLavoroProva(stato.PercorsoLavoro);
    stato.ModoCalcolo = QStringLiteral("I");
    stato.Separatori = {u',', u'.'};
    ScriviLavoroRecupero(*stato.DbLavoro);
    QFile disegno(QDir(lavoro).filePath("rilievo.dxf"));
    ASSERT_TRUE(disegno.open(QIODevice::WriteOnly));
    disegno.write(DisegnoDuePunti(nome + "1", nome + "2"));
    disegno.close();
    InterazioneScritta ui;
    ui.attendiDomanda(U(T::DomandaAggiornamento), true);
    RecuperaLetturePunti(stato, ui, [&](const QString&) {
        std::cout << "fermo" << std::endl;
        for (int i = 0; i < 3000 && !QFileInfo::exists(attesa); ++i)
            QThread::msleep(10);
    });
    EXPECT_TRUE(ui.errori().isEmpty()) << ui.errori().join('\n').toStdString();
}

// Two copies of the program sharing the program folder take back readings at once, each from
// its own job's drawing: the first shows its report, the second writes and shows its own
// meanwhile, then the first and the second answer Yes in turn. Each job gets the readings of
// its own drawing (read back by sqlite3), never the other's.
TEST_F(RecuperaLettureTest, DueCopieAggiungonoCiascunaLeProprieLetture) {
    const auto Avvia = [&](QProcess& figlio, const char* nome) {
        const QString lavoro = cartella.file(U("lavoro_") + nome);
        QDir().mkpath(lavoro);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("GRAVO_RECUPERO_LAVORO", lavoro);
        ambiente.insert("GRAVO_RECUPERO_PROGRAMMA", cartella.cartellaProgramma());
        ambiente.insert("GRAVO_RECUPERO_NOME", nome);
        ambiente.insert("GRAVO_RECUPERO_ATTESA", cartella.file(U("via_") + nome));
        figlio.setProcessEnvironment(ambiente);
        figlio.setProcessChannelMode(QProcess::MergedChannels);
        figlio.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=RecuperaLettureFiglio.*"});
        QByteArray uscita;
        while (!uscita.contains("fermo") && figlio.waitForReadyRead(60000))
            uscita += figlio.readAllStandardOutput();
        EXPECT_TRUE(uscita.contains("\nfermo")) << uscita.toStdString();
        return uscita;
    };
    const auto Prosegui = [&](QProcess& figlio, const char* nome, QByteArray uscita) {
        cartella.scrivi(U("via_") + nome, {});
        EXPECT_TRUE(figlio.waitForFinished(60000));
        uscita += figlio.readAllStandardOutput();
        EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
    };
    QProcess primo;
    QProcess secondo;
    const QByteArray uscitaPrimo = Avvia(primo, "A");
    const QByteArray uscitaSecondo = Avvia(secondo, "B");
    Prosegui(primo, "A", uscitaPrimo);
    Prosegui(secondo, "B", uscitaSecondo);
    for (const char* nome : {"A", "B"}) {
        SCOPED_TRACE(nome);
        const QStringList righe = RigheLetture(cartella.file(U("lavoro_") + nome + "/rilievo.mdb"));
        const QString proprio = U("'") + nome;
        const QString altro = U("'") + (*nome == 'A' ? "B" : "A");
        EXPECT_EQ(righe.filter(proprio + "1'").size(), 1) << righe.join('\n').toStdString();
        EXPECT_EQ(righe.filter(proprio + "2'").size(), 1) << righe.join('\n').toStdString();
        EXPECT_EQ(righe.filter(altro + "1'").size(), 0) << righe.join('\n').toStdString();
    }
    EXPECT_EQ(QDir(cartella.cartellaProgramma()).entryList(QDir::Files), QStringList());
}

} // namespace
} // namespace gravo
