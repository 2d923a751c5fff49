// Every exchange with the user goes through this interface: message boxes, questions, beeps,
// the status text, the hourglass, the file chooser and the colour and font choices. The program
// uses the Qt implementation; tests use InterazioneScritta, which expects each message in order.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace gravo {

// What the file chooser is asked: title, filter in the "Descrizione|*.est|..." form, folder.
struct RichiestaFile {
    QString titolo;
    QString filtro;
    QString cartella;
    bool salva = false; // a save dialog rather than an open one
};

class Interazione {
public:
    virtual ~Interazione() = default;

    // A message box with the OK button only and no title of its own.
    virtual void messaggio(const QString& testo) = 0;
    // A Yes/No question; true when the user answers Yes.
    virtual bool domanda(const QString& testo) = 0;
    virtual void beep() = 0;
    // Panel 1 of the main window's status bar, repainted at once.
    virtual void stato(const QString& testo) = 0;
    virtual void cursoreAttesa() = 0;
    virtual void cursoreNormale() = 0;
    // The chosen path exactly as chosen, or the empty text when the user cancels.
    virtual QString scegliFile(const RichiestaFile& richiesta) = 0;
    // Several existing files chosen together, each path exactly as chosen (names with blanks
    // whole), in the order the chooser gives them; empty when the user cancels. Without a
    // chooser of its own an implementation offers one file.
    virtual QStringList scegliFiles(const RichiestaFile& richiesta) {
        const QString scelto = scegliFile(richiesta);
        return scelto.isEmpty() ? QStringList() : QStringList{scelto};
    }
    // The colour dialog opened on `iniziale` (Windows RGB, as the maps store colours): the
    // colour chosen, or none when the user cancels. Without a dialog of its own an
    // implementation gives none.
    virtual std::optional<std::int32_t> scegliColore(std::int32_t iniziale) {
        (void)iniziale;
        return std::nullopt;
    }
    // The font dialog opened on the font named: the name chosen, or none when the user cancels.
    virtual std::optional<QString> scegliFont(const QString& nome) {
        (void)nome;
        return std::nullopt;
    }
};

} // namespace gravo
