/*
 * Points GRAVO_HOME at a folder of the test's own and puts the old value back at the end. The
 * variable belongs to the whole process, so objects that overlap must end in reverse order.
 */
#include "support/cartella_prova.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace gravo::prova {

CartellaProva::CartellaProva() {
    EXPECT_TRUE(dir_.isValid());
    // Asked separately because qgetenv gives an empty value both for an unset variable and for an
    // empty one.
    avevaGravoHome_ = qEnvironmentVariableIsSet("GRAVO_HOME");
    gravoHomePrecedente_ = qgetenv("GRAVO_HOME");
    qputenv("GRAVO_HOME", QFile::encodeName(cartellaProgramma()));
}

CartellaProva::~CartellaProva() {
    if (avevaGravoHome_)
        qputenv("GRAVO_HOME", gravoHomePrecedente_);
    else
        qunsetenv("GRAVO_HOME");
}

QByteArray CartellaProva::leggi(const QString& nome) const {
    // An absolute name is used unchanged, so full paths work too.
    QFile f(QDir(percorso()).absoluteFilePath(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    return f.readAll();
}

void CartellaProva::scrivi(const QString& nome, const QByteArray& contenuto) const {
    const QString pieno = QDir(percorso()).absoluteFilePath(nome);
    QDir().mkpath(QFileInfo(pieno).absolutePath());
    QFile f(pieno);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nome.toStdString();
    f.write(contenuto);
}

QString fixture(const QString& nome) {
    return QDir(QStringLiteral(GRAVO_FIXTURES)).filePath(nome);
}

} // namespace gravo::prova
