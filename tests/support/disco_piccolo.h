// Tests on the small file system that support/disco_piccolo.sh mounts for them alone and names
// in GRAVO_DISCO_PICCOLO: each works in the folder "prova" there, emptied before the test and
// removed after it. Run anywhere else, the test is skipped.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace gravo::prova {

class CartellaDiscoPiccolo : public ::testing::Test {
protected:
    void SetUp() override {
        const QString disco = qEnvironmentVariable("GRAVO_DISCO_PICCOLO");
        if (disco.isEmpty())
            GTEST_SKIP() << "solo sul file system di prova di support/disco_piccolo.sh";
        cartella_ = QDir(disco).filePath(QStringLiteral("prova"));
        QDir(cartella_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(cartella_));
    }
    void TearDown() override {
        if (!cartella_.isEmpty())
            QDir(cartella_).removeRecursively();
    }

    QString File(const char* nome) const { return QDir(cartella_).filePath(nome); }

    // A page of the file system.
    static constexpr qint64 Pagina = 4096;

    // Fills the disk with the file "riempitivo", then frees `libere` pages of it.
    void Riempi(qint64 libere) const {
        QFile riempitivo(File("riempitivo"));
        ASSERT_TRUE(riempitivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray pagina(Pagina, 'r');
        while (riempitivo.write(pagina) == Pagina) {
        }
        riempitivo.close();
        const qint64 pieno = riempitivo.size() / Pagina * Pagina;
        ASSERT_GE(pieno, libere * Pagina);
        ASSERT_TRUE(riempitivo.resize(pieno - libere * Pagina));
    }

    QString cartella_;
};

} // namespace gravo::prova
