// A test's child process: this same test program run on a test of its own, told its part by
// environment variables, and in step with its parent by lines on its standard streams. For the
// tests of copies of the program under other user accounts.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <iostream>
#include <string>
#include <utility>

namespace gravo::prova {

// Starts the child on the tests that `filtro` names, with `variabili` in its environment, under
// the program and arguments `davanti` where given (strace, to kill it at a call). The
// sanitizers' leak check is off there, as for the widget tests.
inline void AvviaFiglio(QProcess& figlio, const char* filtro,
                        std::initializer_list<std::pair<const char*, QString>> variabili,
                        const QStringList& davanti = {}) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const auto& [nome, valore] : variabili)
        ambiente.insert(QString::fromLatin1(nome), valore);
    ambiente.insert("ASAN_OPTIONS",
                    ambiente.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList comando = davanti + QStringList{QCoreApplication::applicationFilePath(),
                                                      QStringLiteral("--gtest_filter=") +
                                                          QString::fromLatin1(filtro)};
    figlio.start(comando.first(), comando.mid(1));
    ASSERT_TRUE(figlio.waitForStarted(30000));
}

// The words before a child's command (AvviaFiglio's `davanti`) that preload the stand-in
// `modulo`, a shared library of tests/support replacing some system calls, run in `cartella`
// where one is given. The sanitizers' runtime must otherwise come first in the child.
inline QStringList ConSostituto(const char* modulo, const QString& cartella = {}) {
    QStringList davanti{QStringLiteral("env")};
    if (!cartella.isEmpty())
        davanti << QStringLiteral("-C") << cartella;
    return davanti << QStringLiteral("ASAN_OPTIONS=") + qEnvironmentVariable("ASAN_OPTIONS") +
                          QStringLiteral(":detect_leaks=0:verify_asan_link_order=0")
                   << QStringLiteral("LD_PRELOAD=") + QString::fromUtf8(modulo);
}

// How long a child may stay silent, or take to end: a sanitized copy of the program run at low
// priority on a machine busy with other work may take minutes over what takes it seconds alone.
inline constexpr int AttesaFiglioMs = 600000;

// Waits for the child to write `parola` on a line of its own.
inline void AttendiParola(QProcess& figlio, const QByteArray& parola) {
    QByteArray uscita;
    while (!uscita.contains(parola + '\n') && figlio.waitForReadyRead(AttesaFiglioMs))
        uscita += figlio.readAll();
    ASSERT_TRUE(uscita.contains(parola + '\n')) << uscita.toStdString();
}

// Waits for the child's end: its one test passed.
inline void AttendiFine(QProcess& figlio) {
    ASSERT_TRUE(figlio.waitForFinished(AttesaFiglioMs));
    const QByteArray uscita = figlio.readAll();
    EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();
}

// The child's side: says `parola` to the parent, then waits for the parent's line.
inline void DiciEAttendi(const char* parola) {
    std::cout << parola << std::endl;
    std::string riga;
    std::getline(std::cin, riga);
}

} // namespace gravo::prova
