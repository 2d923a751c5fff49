// The program's exchanges with the user on screen: message boxes, Yes/No questions, the beep,
// the status text in panel 1 of the main window, the hourglass, the file chooser and the
// colour and font dialogs.
#pragma once

#include "platform/interazione/interazione.h"

#include <QPointer>
#include <memory>

class QAbstractFileIconProvider;
class QFileDialog;
class QLabel;
class QWidget;

namespace gravo {

class InterazioneQt : public Interazione {
public:
    // pannelloStato: panel 1 of the main window's status bar; finestra: the main window, owner
    // of the boxes when no other window is active. Both outlive this object or are null.
    InterazioneQt(QLabel* pannelloStato, QWidget* finestra);
    ~InterazioneQt() override;

    void messaggio(const QString& testo) override;
    bool domanda(const QString& testo) override;
    void beep() override;
    void stato(const QString& testo) override;
    // The pointer is a setting, not a count: one normal pointer ends any number of hourglasses,
    // so an error handler always brings the arrow back.
    void cursoreAttesa() override;
    void cursoreNormale() override;
    // Qt's own dialog, so that it looks alike everywhere and its patterns ignore letter case
    // as the users' files expect (*.gsi finds RILIEVO.GSI). Without a folder it opens where the
    // previous choice was made. A file that does not exist yet may be chosen. The dialog draws
    // files from their names alone and never reads one.
    QString scegliFile(const RichiestaFile& richiesta) override;
    // The same dialog for several files that must exist.
    QStringList scegliFiles(const RichiestaFile& richiesta) override;
    // Qt's colour and font dialogs, in Italian like the others.
    std::optional<std::int32_t> scegliColore(std::int32_t iniziale) override;
    std::optional<QString> scegliFont(const QString& nome) override;

private:
    QWidget* proprietario() const;
    void preparaDialogo(QFileDialog& dialogo, const QString& filtro) const;

    QPointer<QLabel> pannello_;
    QPointer<QWidget> finestra_;
    QString ultimaCartella_;
    std::unique_ptr<QAbstractFileIconProvider> icone_;
};

} // namespace gravo
