// The survey export over a drawing that already has a backup and an index, killed (SIGKILL) at
// each step of putting its files in place, or failing at the index: the drawing, its backup and
// its index afterwards, as the index's reader finds them.
#include "app/core/parametri_programma.h"
#include "app/core/stato_programma.h"
#include "app/ui/processo_figlio.h"
#include "dxf/core/esporta_rilievo.h"
#include "dxf/core/lavoro_esportazione.h"
#include "dxf/core/indice_punti.h"
#include "dxf/core/riserva_disegno.h"
#include "platform/errore.h"
#include "platform/file/scrittura_file.h"
#include "platform/interazione/interazione_scritta.h"
#include "support/cartella_prova.h"
#include "support/disco_simulato.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace gravo {
namespace {

namespace T = testi_esporta_dxf;

const char* const VariabileCartella = "GRAVO_ESPORTAZIONE_CARTELLA";
const char* const VariabilePasso = "GRAVO_ESPORTAZIONE_PASSO";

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
// step GRAVO_ESPORTAZIONE_PASSO of the writers.
TEST(EsportazioneFiglio, Scena) {
    const QString cartella = qEnvironmentVariable(VariabileCartella);
    if (cartella.isEmpty())
        GTEST_SKIP() << "solo come processo figlio dei test EsportazioneInterrotta";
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

} // namespace
} // namespace gravo
