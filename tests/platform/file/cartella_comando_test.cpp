#include "platform/file/cartella_comando.h"

#include "app/ui/processo_figlio.h"
#include "support/cartella_prova.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <iostream>

namespace gravo {
namespace {

// The child's part of the next test: a command's folder made under the temporary folder it was
// given (TMPDIR), its path said; then the child waits for the parent's line, or its kill.
using prova::CartellaProva;

TEST(CartellaComandoFiglio, Fatta) {
    if (!qEnvironmentVariableIsSet("GRAVO_CARTELLA_COMANDO"))
        GTEST_SKIP() << "solo come processo figlio di CartellaComando.LeCartelle...";
    const CartellaComando cartella;
    std::cout << "fatta " << cartella.percorso().toStdString() << std::endl;
    prova::DiciEAttendi("attende");
}

// The path a child says it made its folder at.
QString CartellaDelFiglio(QProcess& figlio) {
    QByteArray uscita;
    while (!uscita.contains("attende\n") && figlio.waitForReadyRead(60000))
        uscita += figlio.readAll();
    const qsizetype inizio = uscita.indexOf("fatta ");
    EXPECT_GE(inizio, 0) << uscita.toStdString();
    return QString::fromUtf8(uscita.mid(inizio + 6, uscita.indexOf('\n', inizio) - inizio - 6));
}

// Two copies of the program each with a command's folder, one of them killed; this copy has one
// too. At a start the killed copy's folder goes, whatever it held; the living copies' folders
// stay, and so do a folder of that name pattern that the program did not make and a folder of
// another name.
TEST(CartellaComando, LeCartelleDelleCopieUcciseSiRimuovonoAllAvvio) {
    CartellaProva temporanea;
    const QByteArray primaTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporanea.percorso()));
    {
        QProcess uccisa;
        QProcess viva;
        for (QProcess* figlio : {&uccisa, &viva})
            prova::AvviaFiglio(*figlio, "CartellaComandoFiglio.Fatta",
                               {{"GRAVO_CARTELLA_COMANDO", QStringLiteral("1")},
                                {"TMPDIR", temporanea.percorso()}});
        const QString morta = CartellaDelFiglio(uccisa);
        const QString altrui = CartellaDelFiglio(viva);
        ASSERT_TRUE(QFileInfo(morta).isDir()) << morta.toStdString();
        temporanea.scrivi(QDir(temporanea.percorso()).relativeFilePath(morta) + "/LINEE", "x");
        uccisa.kill();
        ASSERT_TRUE(uccisa.waitForFinished(30000));
        const CartellaComando propria;
        for (const char* estranea : {"gravo-abc123", "altro"})
            temporanea.scrivi(QString::fromLatin1(estranea) + "/.gravo-comando.x", "utente");

        RimuoviCartelleComandoAbbandonate();
        EXPECT_FALSE(QFileInfo::exists(morta));
        EXPECT_TRUE(QFileInfo(altrui).isDir());
        EXPECT_TRUE(QFileInfo(propria.percorso()).isDir());
        for (const char* estranea : {"gravo-abc123", "altro"})
            EXPECT_TRUE(QFileInfo::exists(temporanea.file(QString::fromLatin1(estranea))));
        viva.write("\n");
        prova::AttendiFine(viva);
        EXPECT_FALSE(QFileInfo::exists(altrui));
    }
    if (primaTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", primaTmp);
}

} // namespace
} // namespace gravo
