// Tests of the DXF writers: a drawing written through ScritturaTesto as a producer writes it,
// and read back as the list of its lines.
#pragma once

#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"

#include <QFile>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace gravo::prova {

// Writes a drawing with `scrivi` and puts it in place, as the producers do.
inline void ScriviDisegno(const QString& percorso,
                          const std::function<void(ScritturaTesto&)>& scrivi) {
    ScritturaTesto canale(percorso);
    scrivi(canale);
    canale.conferma();
}

// The lines of a drawing; every line must end in CR LF, with no other CR or LF in the file.
inline QStringList RigheDisegno(const QString& percorso) {
    QFile file(percorso);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << percorso.toStdString();
    const QByteArray byte = file.readAll();
    EXPECT_TRUE(byte.endsWith("\r\n"));
    QStringList righe;
    // Without its final LF, the file splits into lines that each end in CR.
    for (const QByteArray& riga : byte.chopped(byte.endsWith('\n') ? 1 : 0).split('\n')) {
        EXPECT_TRUE(riga.endsWith('\r') && riga.count('\r') == 1) << riga.toStdString();
        righe.append(Da1252(riga.chopped(riga.endsWith('\r') ? 1 : 0)));
    }
    return righe;
}

// The two lists line by line, each difference shown with its line number.
inline void RigheUguali(const QStringList& ottenute, const QStringList& attese) {
    EXPECT_EQ(ottenute.size(), attese.size());
    for (qsizetype i = 0; i < std::max(ottenute.size(), attese.size()); ++i)
        EXPECT_EQ(ottenute.value(i).toStdString(), attese.value(i).toStdString())
            << "riga " << i + 1;
}

} // namespace gravo::prova
