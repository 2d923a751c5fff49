/*
 * Plays back a script against the code under test. The attendi calls queue expected exchanges in
 * attesi_; the message, question and chooser calls then go through prossimo, which takes the front
 * announcement and compares it. A mismatch is noted in errori_ without stopping the run, and the
 * caller gets a No, an empty path or no value. A test therefore has to read errori() at the end,
 * which also reports the announcements still queued.
 */
#include "platform/interazione/interazione_scritta.h"

namespace gravo {

namespace {
// The index is the numeric value of Tipo, unchecked: the names must keep the enum's order, and a
// new kind needs its name here.
QString nomeTipo(int tipo) {
    static const char* const nomi[] = {"messaggio", "domanda", "scelta di file", "scelta di colore",
                                       "scelta di font"};
    return QString::fromLatin1(nomi[tipo]);
}
} // namespace

void InterazioneScritta::attendiMessaggio(const QString& testo) {
    attesi_.push_back({Tipo::Messaggio, testo, false, {}});
}

void InterazioneScritta::attendiDomanda(const QString& testo, bool risposta) {
    attesi_.push_back({Tipo::Domanda, testo, risposta, {}});
}

void InterazioneScritta::attendiFile(const QString& percorso) {
    attesi_.push_back({Tipo::File, percorso, false, {}});
}

void InterazioneScritta::attendiFiles(const QStringList& percorsi) {
    // The joined text serves the failure lines, while scegliFiles answers with the list itself.
    attesi_.push_back({Tipo::File, percorsi.join(QLatin1Char('|')), false, percorsi});
}

void InterazioneScritta::attendiColore(std::optional<std::int32_t> colore) {
    Atteso atteso{Tipo::Colore, QString::number(colore.value_or(0)), false, {}};
    // A cancelled choice is stored as "0", the same text as black, so this flag is what tells them
    // apart.
    atteso.annullato = !colore;
    attesi_.push_back(atteso);
}

void InterazioneScritta::attendiFont(std::optional<QString> nome) {
    Atteso atteso{Tipo::Font, nome.value_or(QString()), false, {}};
    atteso.annullato = !nome;
    attesi_.push_back(atteso);
}

// The pointer returned is to corrente_, so it holds good until the next announcement is taken.
const InterazioneScritta::Atteso* InterazioneScritta::prossimo(Tipo tipo, const QString& testo) {
    const QString evento = nomeTipo(static_cast<int>(tipo)) + QStringLiteral(" \"") + testo +
                           QStringLiteral("\"");
    if (attesi_.empty()) {
        errori_.append(QStringLiteral("inatteso: ") + evento);
        return nullptr;
    }
    corrente_ = attesi_.front();
    // Taken off even when it does not match: with A and B announced, an event B uses up A, and B
    // stays to be reported as left over.
    attesi_.pop_front();
    // Titles and starting values are not compared; the callers record them for the test to check.
    const bool testoGiusto = tipo == Tipo::File || tipo == Tipo::Colore || tipo == Tipo::Font ||
                             corrente_.testo == testo;
    if (corrente_.tipo != tipo || !testoGiusto) {
        errori_.append(QStringLiteral("atteso ") + nomeTipo(static_cast<int>(corrente_.tipo)) +
                       QStringLiteral(" \"") + corrente_.testo + QStringLiteral("\", avuto ") +
                       evento);
        return nullptr;
    }
    return &corrente_;
}

void InterazioneScritta::messaggio(const QString& testo) {
    prossimo(Tipo::Messaggio, testo);
}

bool InterazioneScritta::domanda(const QString& testo) {
    const Atteso* atteso = prossimo(Tipo::Domanda, testo);
    return atteso != nullptr && atteso->risposta;
}

QString InterazioneScritta::scegliFile(const RichiestaFile& richiesta) {
    richieste_.append(richiesta);
    const Atteso* atteso = prossimo(Tipo::File, richiesta.titolo);
    return atteso != nullptr ? atteso->testo : QString();
}

QStringList InterazioneScritta::scegliFiles(const RichiestaFile& richiesta) {
    richieste_.append(richiesta);
    const Atteso* atteso = prossimo(Tipo::File, richiesta.titolo);
    if (atteso == nullptr)
        return {};
    // An announcement made by attendiFile has its path in the text alone, so it becomes a list of
    // one; a cancel has both empty.
    return atteso->percorsi.isEmpty() && !atteso->testo.isEmpty() ? QStringList{atteso->testo}
                                                                  : atteso->percorsi;
}

std::optional<std::int32_t> InterazioneScritta::scegliColore(std::int32_t iniziale) {
    coloriIniziali_.append(iniziale);
    const Atteso* atteso = prossimo(Tipo::Colore, QString::number(iniziale));
    if (atteso == nullptr || atteso->annullato)
        return std::nullopt;
    return atteso->testo.toInt();
}

std::optional<QString> InterazioneScritta::scegliFont(const QString& nome) {
    fontIniziali_.append(nome);
    const Atteso* atteso = prossimo(Tipo::Font, nome);
    if (atteso == nullptr || atteso->annullato)
        return std::nullopt;
    return atteso->testo;
}

QStringList InterazioneScritta::errori() const {
    // Works on a copy, so asking twice does not report the leftovers twice.
    QStringList tutti = errori_;
    for (const Atteso& a : attesi_)
        tutti.append(QStringLiteral("non avvenuto: ") + nomeTipo(static_cast<int>(a.tipo)) +
                     QStringLiteral(" \"") + a.testo + QStringLiteral("\""));
    return tutti;
}

} // namespace gravo
