// The interaction of the fuzz targets: every question answered Yes, every message kept, no file
// chooser. A reader that asks the user goes on as if the user agreed, which reaches the most code.
#pragma once

#include "platform/interazione/interazione.h"

#include <QStringList>

namespace gravo::fuzz {

class InterazionePermissiva : public Interazione {
public:
    void messaggio(const QString& testo) override { messaggi.append(testo); }
    bool domanda(const QString& testo) override {
        messaggi.append(testo);
        return true;
    }
    void beep() override {}
    void stato(const QString&) override {}
    void cursoreAttesa() override {}
    void cursoreNormale() override {}
    QString scegliFile(const RichiestaFile&) override { return {}; }

    QStringList messaggi;
};

} // namespace gravo::fuzz
