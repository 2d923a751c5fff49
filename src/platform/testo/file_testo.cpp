// Reading and writing the program's text files.
#include "platform/testo/file_testo.h"

#include "platform/errore.h"
#include "platform/testo/codifica_1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gravo {
namespace {

constexpr long ErroreFileNonTrovato = 53;
constexpr long ErroreAccessoFile = 75;
constexpr long ErrorePercorsoNonTrovato = 76;

[[noreturn]] void Lancia(long numero, const char* testo, const QString& percorso) {
    throw Errore(numero, QString::fromUtf8(testo) + QDir::toNativeSeparators(percorso));
}

} // namespace

QStringList DividiRighe(const QString& testo) {
    QStringList righe;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c != u'\r' && c != u'\n')
            continue;
        righe.append(testo.mid(inizio, i - inizio));
        if (c == u'\r' && i + 1 < testo.size() && testo[i + 1] == u'\n')
            ++i;
        inizio = i + 1;
    }
    if (inizio < testo.size())
        righe.append(testo.mid(inizio));
    return righe;
}

std::vector<RigaTesto> LeggiFileTesto(const QString& percorso) {
    std::vector<RigaTesto> righe;
    PerOgniRigaTesto(percorso, [&righe](const RigaTesto& riga) { righe.push_back(riga); });
    return righe;
}

// The line ends are ASCII bytes and every byte of the code page is one character, so the file
// is cut into lines as bytes and only each line is decoded: a large file never lives twice in
// memory as text.
void PerOgniRigaTesto(const QString& percorso,
                      const std::function<void(const RigaTesto&)>& funzione) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(percorso))
            Lancia(ErroreFileNonTrovato, TestoFileNonTrovato, percorso);
        Lancia(ErroreAccessoFile, TestoAccessoFile, percorso);
    }
    const QByteArray contenuto = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Lancia(ErroreAccessoFile, TestoAccessoFile, percorso);
    file.close();

    const char* const byte = contenuto.constData();
    const qsizetype fine = contenuto.size();
    RigaTesto riga;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < fine; ++i) {
        const char c = byte[i];
        if (c != '\r' && c != '\n')
            continue;
        ++riga.numero;
        riga.testo = Da1252(QByteArrayView(byte + inizio, i - inizio));
        funzione(riga);
        if (c == '\r' && i + 1 < fine && byte[i + 1] == '\n')
            ++i;
        inizio = i + 1;
    }
    if (inizio < fine) {
        ++riga.numero;
        riga.testo = Da1252(QByteArrayView(byte + inizio, fine - inizio));
        funzione(riga);
    }
}

ScritturaTesto::ScritturaTesto(const QString& percorso) : percorso_(percorso), file_(percorso) {
    if (file_.open(QIODevice::WriteOnly))
        return;
    if (!QFileInfo(percorso).absoluteDir().exists())
        Lancia(ErrorePercorsoNonTrovato, TestoPercorsoNonTrovato, percorso_);
    errore();
}

void ScritturaTesto::scriviRiga(const QString& riga) {
    Q_ASSERT(!confermato_);
    if (file_.write(A1252(riga) + "\r\n") < 0)
        errore();
}

void ScritturaTesto::conferma() {
    Q_ASSERT(!confermato_);
    confermato_ = true;
    if (!file_.commit())
        errore();
}

void ScritturaTesto::errore() const {
    Lancia(ErroreAccessoFile, TestoAccessoFile, percorso_);
}

void ScriviFileTesto(const QString& percorso, const QStringList& righe) {
    ScritturaTesto scrittura(percorso);
    for (const QString& riga : righe)
        scrittura.scriviRiga(riga);
    scrittura.conferma();
}

} // namespace gravo
