// Tests on the small file system that support/disco_piccolo.sh mounts for them alone and names
// in GRAVO_DISCO_PICCOLO: each works in the folder "prova" there, emptied before the test and
// removed after it. Run anywhere else, the test is skipped.
#pragma once

#include <QDir>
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

    QString cartella_;
};

} // namespace gravo::prova
