// Scripted interaction for tests: each message, question and file choice must have been
// announced, in order, with its answer; anything unexpected is recorded as a failure.
#pragma once

#include "platform/interazione/interazione.h"

#include <QStringList>
#include <deque>

namespace gravo {

class InterazioneScritta : public Interazione {
public:
    // Announcements, consumed in order.
    void attendiMessaggio(const QString& testo);
    void attendiDomanda(const QString& testo, bool risposta);
    void attendiFile(const QString& percorso);              // "" = the user cancels
    void attendiFiles(const QStringList& percorsi);         // empty = the user cancels
    void attendiColore(std::optional<std::int32_t> colore); // none = the user cancels
    void attendiFont(std::optional<QString> nome);          // none = the user cancels

    void messaggio(const QString& testo) override;
    bool domanda(const QString& testo) override;
    void beep() override { ++beep_; }
    void stato(const QString& testo) override { stati_.append(testo); }
    void cursoreAttesa() override { ++attese_; }
    void cursoreNormale() override { --attese_; }
    QString scegliFile(const RichiestaFile& richiesta) override;
    QStringList scegliFiles(const RichiestaFile& richiesta) override;
    std::optional<std::int32_t> scegliColore(std::int32_t iniziale) override;
    std::optional<QString> scegliFont(const QString& nome) override;
    // The starting values the colour and font dialogs were opened on, in order.
    const QList<std::int32_t>& coloriIniziali() const { return coloriIniziali_; }
    const QStringList& fontIniziali() const { return fontIniziali_; }

    int contaBeep() const { return beep_; }
    const QStringList& stati() const { return stati_; }
    QString ultimoStato() const { return stati_.isEmpty() ? QString() : stati_.last(); }
    // Hourglass calls not yet balanced by a normal pointer.
    int attesePendenti() const { return attese_; }
    const QList<RichiestaFile>& richiesteFile() const { return richieste_; }

    // Unexpected events and announcements left unconsumed; empty when the script was followed.
    QStringList errori() const;

private:
    enum class Tipo { Messaggio, Domanda, File, Colore, Font };
    struct Atteso {
        Tipo tipo;
        QString testo;
        bool risposta = false;
        QStringList percorsi;
        bool annullato = false; // a colour or font dialog cancelled
    };
    const Atteso* prossimo(Tipo tipo, const QString& testo);

    std::deque<Atteso> attesi_;
    QStringList errori_;
    QStringList stati_;
    QList<RichiestaFile> richieste_;
    QList<std::int32_t> coloriIniziali_;
    QStringList fontIniziali_;
    int beep_ = 0;
    int attese_ = 0;
    Atteso corrente_;
};

} // namespace gravo
