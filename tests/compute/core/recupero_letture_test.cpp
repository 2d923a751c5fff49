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

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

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
    // stars without orientation (those of the worked drawing) when `senzaOrientamento` is.
    void Esegui(std::optional<bool> risposta, const MostraRapporto& mostra = {},
                std::optional<bool> senzaOrientamento = std::nullopt) {
        if (risposta) {
            ui.attendiDomanda(U(T::DomandaAggiornamento), *risposta);
        }
        if (senzaOrientamento) {
            ui.attendiDomanda(U(T::DomandaSenzaOrientamento).arg(QStringLiteral("Q9, V1")),
                              *senzaOrientamento);
        }
        RecuperaLetturePunti(stato, ui, [&](const QString& percorso) {
            mostrato = percorso;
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
};

// The worked drawing: the report lists every star, the reading files hold the new readings by
// column, and answering No leaves the job's file byte for byte as it was.
TEST_F(RecuperaLettureTest, RapportoEFileLettureConRispostaNo) {
    ASSERT_TRUE(ScriviDisegnoRecupero(disegno()));
    ChiudiLavoro();
    const QByteArray prima = cartella.leggi("rilievo.mdb");
    stato.DbLavoro = db::OpenDatabase(stato.PercorsoLavoro);
    Esegui(false);
    EXPECT_EQ(mostrato, programma("stampa.out"));
    EXPECT_EQ(Righe(programma("stampa.out")), RapportoAtteso());
    EXPECT_TRUE(
        cartella.leggi("programma/stampa.out").startsWith(" Stazione S               \r\n"));
    EXPECT_EQ(Righe(programma("0")), QStringList{RigaLetture("P2", "56.923", "100", "206.8900")});
    EXPECT_FALSE(QFile::exists(programma("1"))) << "a star without station has no file";
    EXPECT_EQ(Righe(programma("2")),
              (QStringList{RigaLetture("B", "20.000", "100", "300.0000"),
                           RigaLetture("C", "10.000", "100", "200.0000"),
                           RigaLetture("LUNGO1X", "50.000", "100", "40.9666"),
                           RigaLetture("LUNGO1Y", "100.000", "100", "40.9666")}));
    EXPECT_EQ(Righe(programma("3")), QStringList{RigaLetture("D", "105.263", "100", "0.0000")});
    ChiudiLavoro();
    EXPECT_EQ(cartella.leggi("rilievo.mdb"), prima);
}

// Yes adds exactly the missing rows: the station rows of Q9 and V1 (S has its own), and one
// reading per new point, keyed on the whole label (LUNGO1X and LUNGO1Y both); the stars of Q9
// and V1, with nothing to orient on, only when that is confirmed too; the reading files of the
// stars added are removed.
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
        // The reading files of the stars left out stay, like the report.
        EXPECT_FALSE(QFile::exists(programma("0")));
        for (const char* file : {"2", "3"}) {
            EXPECT_EQ(QFile::exists(programma(file)), !conferma) << file;
        }
        EXPECT_TRUE(QFile::exists(programma("stampa.out")));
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
        EXPECT_EQ(Righe(programma("stampa.out")), RapportoAtteso()) << fine.toHex().toStdString();
        EXPECT_EQ(Righe(programma("3")), QStringList{RigaLetture("D", "105.263", "100", "0.0000")});
    }
    stato.ModoCalcolo = QStringLiteral("R");
    Esegui(false);
    EXPECT_EQ(Righe(programma("0")), QStringList{RigaLetture("P2", "56.923", "0", "206.8900")});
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
    const QStringList rapporto = Righe(programma("stampa.out"));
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
        for (const QString& riga : QString::fromLatin1(cartella.leggi("programma/stampa.out"))
                                       .split(QStringLiteral("\r\n")))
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
// was shown) adds nothing at all, though the stars before it were read: one transaction.
TEST_F(RecuperaLettureTest, AggiornamentoFallitoNonAggiungeNulla) {
    ASSERT_TRUE(ScriviDisegnoRecupero(disegno()));
    const QString ultimo = programma("3");
    ui.attendiDomanda(U(T::DomandaAggiornamento), true);
    ui.attendiDomanda(U(T::DomandaSenzaOrientamento).arg(QStringLiteral("Q9, V1")), true);
    ui.attendiMessaggio(TestoErrore(53, U("File non trovato: ") + QDir::toNativeSeparators(ultimo) +
                                            "\r\n" + U(T::NienteAggiunto)));
    Esegui(std::nullopt, [&](const QString&) { QFile::remove(ultimo); });
    ChiudiLavoro();
    EXPECT_EQ(RigheLetture(stato.PercorsoLavoro).size(), 2);
    EXPECT_TRUE(QFile::exists(programma("0")));
}

} // namespace
} // namespace gravo
