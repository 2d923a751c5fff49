/*
 * Runs the hidden menu command that turns an old set of files into a new job, then counts the rows
 * in the job's tables. The command asks for two files in turn, the new job's name and one file of
 * the old set, so the tests queue the answers in that order before starting it. A cancelled choice
 * or a set that breaks off leaves a job that is open but empty.
 */
#include "programma_prova.h"

#include <QDir>
#include <QFile>

namespace gravo {
namespace {

class ConversioneVersione3Test : public prova::ProgrammaProva {
protected:
    // The new job's general-data form is not what these tests are about.
    void PreparaAgganci(AgganciLavoro& agganci) override { agganci.MostraDatiGenerali = [] {}; }
    // The fixture set copied into a folder whose name holds a ".".
    QString copiaSet(const QString& base) {
        const QString cartellaSet = cartella.file(QStringLiteral("vecchi.v3"));
        QDir().mkpath(cartellaSet);
        const QDir origine(prova::fixture(QStringLiteral("v3")));
        // A set is a group of files with one base name and different extensions, so they are
        // copied together.
        for (const QString& nome : origine.entryList({base + QStringLiteral(".*")}, QDir::Files))
            EXPECT_TRUE(QFile::copy(origine.filePath(nome), cartellaSet + u'/' + nome));
        return cartellaSet + u'/' + base;
    }
    // The menu keeps the item hidden, and Qt refuses a hidden action: it is shown here as the
    // program's maintainers show it to run the conversion.
    void converti() {
        QAction* azione = voce(Menu::Utilita, 4);
        ASSERT_NE(azione, nullptr);
        azione->setVisible(true);
        scegli(Menu::Utilita, 4);
    }
    long righe(const char* tabella) {
        return stato().DbLavoro->OpenRecordset(QString::fromLatin1(tabella)).RecordCount();
    }
};

TEST_F(ConversioneVersione3Test, ConverteIlSetNelNuovoLavoro) {
    EXPECT_FALSE(voce(Menu::Utilita, 4)->isVisible());
    const QString set = copiaSet(QStringLiteral("RILIEVO"));
    const QString percorso = cartella.file(QStringLiteral("convertito.MDB"));
    ui->attendiFile(cartella.file(QStringLiteral("convertito")));
    ui->attendiFile(set + QStringLiteral(".rtd"));
    converti();
    ASSERT_EQ(stato().PercorsoLavoro, percorso);
    // The set is named by its path less the final .rtd; the dot in the folder vecchi.v3 must not
    // cut it short.
    EXPECT_EQ(stato().NomeLavoro, set);
    EXPECT_EQ(righe("Poligonale"), 3);
    EXPECT_EQ(righe("Vertici_isolati"), 1);
    EXPECT_EQ(righe("Punti_battuti"), 4);
    EXPECT_EQ(righe("Coordinate_punti"), 2);
    EXPECT_EQ(ui->richiesteFile().size(), 2);
    EXPECT_TRUE(ui->stati().contains(
        QStringLiteral("Conversione dati sul modello 51 FTP, Prego attendere...")));
    EXPECT_EQ(ui->ultimoStato(), QStringLiteral("Pronto"));
}

TEST_F(ConversioneVersione3Test, AnnullaOFileInterrottoLascianoIlLavoroVuoto) {
    const QString set = copiaSet(QStringLiteral("CORTO"));
    ui->attendiFile(cartella.file(QStringLiteral("vuoto")));
    // An empty answer stands for a cancelled choice; the new job has been made by then and stays
    // open.
    ui->attendiFile(QString());
    converti();
    ASSERT_EQ(stato().PercorsoLavoro, cartella.file(QStringLiteral("vuoto.MDB")));
    EXPECT_EQ(righe("Punti_battuti"), 0);

    ui->attendiFile(cartella.file(QStringLiteral("corto")));
    ui->attendiFile(set + QStringLiteral(".grv"));
    ui->attendiMessaggio(prova::TestoErroreAtteso(
        62, QStringLiteral("CORTO.grv, riga 15: il file finisce prima dell'ultimo dato")));
    converti();
    ASSERT_EQ(stato().PercorsoLavoro, cartella.file(QStringLiteral("corto.MDB")));
    EXPECT_EQ(righe("Punti_battuti"), 0);
    EXPECT_EQ(righe("Poligonale"), 0);
    EXPECT_EQ(ui->ultimoStato(), QStringLiteral("Pronto"));
}

} // namespace
} // namespace gravo
