// Reading and writing the program's text files.
#include "platform/testo/file_testo.h"

#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/testo/codifica_1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>

namespace gravo {
namespace {

constexpr long ErroreFileNonTrovato = 53;
constexpr long ErroreAccessoFile = 75;

[[noreturn]] void Lancia(long numero, const char* testo, const QString& percorso) {
    throw Errore(numero, QString::fromUtf8(testo) + QDir::toNativeSeparators(percorso));
}

// The place of the first CR or LF of dati[da, fine), `fine` when there is none; memchr looks
// many bytes at a time.
qsizetype FineRiga(const char* dati, qsizetype da, qsizetype fine) {
    const auto* lf =
        static_cast<const char*>(std::memchr(dati + da, '\n', static_cast<size_t>(fine - da)));
    const qsizetype limite = lf != nullptr ? lf - dati : fine;
    const auto* cr =
        static_cast<const char*>(std::memchr(dati + da, '\r', static_cast<size_t>(limite - da)));
    return cr != nullptr ? cr - dati : limite;
}

} // namespace

std::vector<QStringView> VisteRighe(QStringView testo) {
    std::vector<QStringView> righe;
    const QChar* const caratteri = testo.data();
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = caratteri[i];
        if (c != u'\r' && c != u'\n')
            continue;
        righe.push_back(testo.sliced(inizio, i - inizio));
        if (c == u'\r' && i + 1 < testo.size() && caratteri[i + 1] == u'\n')
            ++i;
        inizio = i + 1;
    }
    if (inizio < testo.size())
        righe.push_back(testo.sliced(inizio));
    return righe;
}

QStringList DividiRighe(const QString& testo) {
    QStringList righe;
    for (const QStringView riga : VisteRighe(testo))
        righe.append(riga.toString());
    return righe;
}

std::vector<RigaTesto> LeggiFileTesto(const QString& percorso, Collegamento collegamento,
                                      const LimitiTesto& limiti) {
    std::vector<RigaTesto> righe;
    PerOgniRigaTesto(
        percorso, std::numeric_limits<qsizetype>::max(),
        [&righe](const RigaTesto& riga, qsizetype) { righe.push_back(riga); }, collegamento,
        limiti);
    return righe;
}

// The line ends are ASCII bytes and every byte of the code page is one character, so the file
// is cut into lines as bytes and only each line is decoded. It is read a block at a time into
// one buffer used again and again: a large download never lives whole in memory, which costs
// more to allocate and fill than to read. Of a line longer than `massimo` only its first
// `massimo` bytes are kept; the rest is counted and dropped as the blocks come.
void PerOgniRigaTesto(const QString& percorso, qsizetype massimo,
                      const std::function<void(const RigaTesto&, qsizetype)>& funzione,
                      Collegamento collegamento, const LimitiTesto& limiti) {
    constexpr qsizetype Blocco = qsizetype{1} << 20;
    QFile file;
    // A FIFO would be waited on and a device read without end: only a regular file is opened.
    if (!ApriFileNormale(file, percorso, QIODevice::ReadOnly | QIODevice::Unbuffered,
                         collegamento)) {
        // What may have been put there (a FIFO, a device, a link to one) is named; a folder
        // keeps the plain access error.
        const QString voce = VoceNonApribile(percorso, collegamento);
        if (!voce.isEmpty() && !QFileInfo(percorso).isDir())
            throw Errore(ErroreAccessoFile, voce);
        if (!QFileInfo::exists(percorso))
            Lancia(ErroreFileNonTrovato, TestoFileNonTrovato, percorso);
        Lancia(ErroreAccessoFile, TestoAccessoFile, percorso);
    }
    // A file larger than its kind may be is refused before a line is read; one that grows
    // meanwhile is refused once it passes the bound.
    const auto troppoGrande = [&percorso, &limiti] {
        throw Errore(ErroreAccessoFile, QString::fromUtf8(testi_apertura::TroppoGrande)
                                            .arg(QDir::toNativeSeparators(percorso))
                                            .arg(std::max<qint64>(limiti.byte >> 20, 1)));
    };
    if (file.size() > limiti.byte)
        troppoGrande();
    qint64 letteTutte = 0;
    // A small file takes a buffer of its own size: the many short files of an import (and
    // of a fuzzing run) do not each pay for a block they leave empty. A file that gives no
    // size (a device) is read a few hundred bytes at a time.
    constexpr qint64 BloccoMinimo = 512;
    const qsizetype blocco =
        static_cast<qsizetype>(std::clamp<qint64>(file.size() + 1, BloccoMinimo, Blocco));
    QByteArray byte;
    qsizetype tenuti = 0;  // the start of a line the block before left unfinished
    qsizetype saltati = 0; // the bytes of that line past `massimo`, dropped
    RigaTesto riga;
    const auto consegna = [&](const char* inizio, qsizetype lunghezza) {
        if (riga.numero >= limiti.righe)
            throw Errore(ErroreAccessoFile, QString::fromUtf8(TestoTroppeRighe)
                                                .arg(QDir::toNativeSeparators(percorso))
                                                .arg(limiti.righe));
        ++riga.numero;
        riga.testo = Da1252(QByteArrayView(inizio, std::min(lunghezza, massimo)));
        funzione(riga, lunghezza + saltati);
        saltati = 0;
    };
    for (;;) {
        if (byte.size() < tenuti + blocco)
            byte.resize(tenuti + blocco); // a line longer than a block makes room for itself
        const qint64 letti = file.read(byte.data() + tenuti, byte.size() - tenuti);
        if (letti < 0)
            Lancia(ErroreAccessoFile, TestoAccessoFile, percorso);
        letteTutte += letti;
        if (letteTutte > limiti.byte)
            troppoGrande();
        const bool finito = letti == 0;
        const char* const dati = byte.constData();
        const qsizetype fine = tenuti + letti;
        qsizetype inizio = 0;
        for (;;) {
            const qsizetype i = FineRiga(dati, inizio, fine);
            if (i == fine)
                break;
            const char c = dati[i];
            // A CR that ends the block waits for the next one to see whether an LF follows.
            if (c == '\r' && i + 1 == fine && !finito)
                break;
            consegna(dati + inizio, i - inizio);
            inizio = i + 1;
            if (c == '\r' && inizio < fine && dati[inizio] == '\n')
                ++inizio;
        }
        tenuti = fine - inizio;
        if (finito) {
            if (tenuti > 0)
                consegna(dati + inizio, tenuti);
            return;
        }
        if (tenuti > 0)
            std::memmove(byte.data(), byte.constData() + inizio, static_cast<size_t>(tenuti));
        // The unfinished line holds no line end but a CR waiting at its end; what lies past
        // `massimo` before that CR goes.
        const qsizetype cr = tenuti > 0 && byte[tenuti - 1] == '\r' ? 1 : 0;
        if (tenuti - cr > massimo) {
            saltati += tenuti - cr - massimo;
            if (cr != 0)
                byte[massimo] = '\r';
            tenuti = massimo + cr;
        }
    }
}

void PerOgniRigaTesto(const QString& percorso,
                      const std::function<void(const RigaTesto&)>& funzione) {
    PerOgniRigaTesto(percorso, std::numeric_limits<qsizetype>::max(),
                     [&funzione](const RigaTesto& riga, qsizetype) { funzione(riga); });
}

ScritturaTesto::ScritturaTesto(const QString& percorso) : file_(percorso) {}

// The code page writes ASCII characters as they are: a short ASCII line, as most of a drawing's
// are, goes to the file with its line end in one write and no byte array made for it.
void ScritturaTesto::scriviRiga(const QString& riga) {
    char byte[128];
    if (riga.size() + 2 <= qsizetype(sizeof byte)) {
        qsizetype usati = 0;
        for (const QChar c : riga) {
            if (c.unicode() >= 0x80)
                break;
            byte[usati++] = static_cast<char>(c.unicode());
        }
        if (usati == riga.size()) {
            byte[usati++] = '\r';
            byte[usati++] = '\n';
            file_.scrivi(QByteArrayView(byte, usati));
            return;
        }
    }
    file_.scrivi(A1252(riga));
    file_.scrivi("\r\n");
}

void ScriviFileTesto(const QString& percorso, const QStringList& righe) {
    ScritturaTesto scrittura(percorso);
    for (const QString& riga : righe)
        scrittura.scriviRiga(riga);
    scrittura.conferma();
}

} // namespace gravo
