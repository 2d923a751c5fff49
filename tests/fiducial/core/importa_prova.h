// Tests: rows put into the archive as the program's own imports store them, from lines of the
// office's files written for the test (Windows-1252, CR LF).
#pragma once

#include "fiducial/core/importa_catasto.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/codifica_1252.h"

#include <QFile>
#include <gtest/gtest.h>

namespace gravo::prova {

// A progress bar nobody looks at.
class AvanzamentoMuto : public AvanzamentoCatasto {
public:
    void Inizia() override {}
    bool Segnala(int) override { return true; }
    void Termina() override {}
};

// Writes `righe` into `percorso` and imports the file into the archive.
inline void ImportaRighe(db::Database& archivio, TipoCatasto tipo, const QString& percorso,
                         const QStringList& righe) {
    QByteArray byte;
    for (const QString& riga : righe)
        byte += A1252(riga) + "\r\n";
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << percorso.toStdString();
    file.write(byte);
    file.close();
    InterazioneScritta interazione;
    AvanzamentoMuto avanzamento;
    ImportaFileCatasto(archivio, tipo, {percorso}, interazione, avanzamento);
    EXPECT_EQ(interazione.errori(), QStringList());
}

} // namespace gravo::prova
