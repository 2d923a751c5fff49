/*
 * Turns points into fixed-size records and back, and ties the resulting bytes to a drawing through
 * a SHA-1 in the drawing's opening comment. On the way out, Centimetri converts the coordinates,
 * CodificaIndice builds the bytes in memory and ImprontaIndice hashes them. LeggiIndice goes the
 * other way and compares the fingerprint before it decodes a record. NomeRecord shapes names for
 * both the encoder and the clash check, so the two agree on where a name is cut.
 */
#include "dxf/core/indice_punti.h"

#include "app/core/file_lavoro.h"
#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <limits>
#include <map>

namespace gravo {

namespace {

// The largest index read: 4 194 304 points, far more than any survey's listing holds. The
// index lies in a folder other accounts may write, where a file of any size may stand at its
// name.
constexpr qint64 IndiceMassimo = qint64{64} << 20;

// The index and its drawing are a job's companions: a link at their names is gone through only
// when it is this account's own.
constexpr Collegamento CollegamentoCompagni = Collegamento::SoloProprio;

// The cut is made on the encoded bytes: "PUNTO12345" becomes "PUNTO123", and "A1" is followed by
// six blanks.
QByteArray NomeRecord(const QString& nome) {
    return A1252(nome).left(LunghezzaNomeOrd).leftJustified(LunghezzaNomeOrd, ' ');
}

void AggiungiIntero(QByteArray& byte, std::int32_t valore) {
    char dati[4];
    qToLittleEndian(valore, dati);
    byte.append(dati, 4);
}

// The fingerprint that the drawing beside the index names, when it names one.
std::optional<QString> ImprontaNelDisegno(const QString& disegno) {
    QFile file;
    if (!ApriFileNormale(file, disegno, QIODevice::ReadOnly, CollegamentoCompagni))
        return std::nullopt;
    QByteArray righe[4];
    // The limit keeps a huge file without line ends from being read whole. A file with fewer than
    // four lines leaves empty strings, which fail the comparison below.
    for (QByteArray& riga : righe)
        riga = file.readLine(128).trimmed();
    const QByteArray testo = TestoImprontaIndice;
    if (righe[0] != "999" || righe[1] != "Gravo" || righe[2] != "999" ||
        !righe[3].startsWith(testo))
        return std::nullopt;
    return QString::fromLatin1(righe[3].mid(testo.size()));
}

void VerificaDisegnoDellIndice(const QString& percorso, const std::optional<QByteArray>& byte) {
    const QString disegno = FileCompagno(percorso, QStringLiteral(".dxf"));
    const std::optional<QString> impronta = ImprontaNelDisegno(disegno);
    if (impronta && (!byte || *impronta != ImprontaIndice(*byte)))
        throw Errore(ErroreIndiceEstraneo, QString::fromUtf8(TestoIndiceEstraneo)
                                               .arg(QDir::toNativeSeparators(percorso),
                                                    QDir::toNativeSeparators(disegno)));
}

} // namespace

// A half goes to the even neighbour: 0.125 m is 12.5 cm and gives 12, 0.375 m is 37.5 cm and gives
// 38.
std::optional<std::int32_t> Centimetri(double metri) {
    // nearbyint rounds in the default mode: to the nearest, a half to the even neighbour.
    const double cm = std::nearbyint(metri * 100.0);
    // The range is tested while the value is still a double, because converting one that does not
    // fit the integer is undefined.
    if (!std::isfinite(cm) || cm < std::numeric_limits<std::int32_t>::min() ||
        cm > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(cm);
}

QByteArray CodificaIndice(const std::vector<PuntoOrd>& punti) {
    QByteArray byte;
    byte.reserve(static_cast<qsizetype>(punti.size()) * LunghezzaRecordOrd);
    for (const PuntoOrd& punto : punti) {
        byte.append(NomeRecord(punto.nome));
        AggiungiIntero(byte, punto.est);
        AggiungiIntero(byte, punto.nord);
    }
    return byte;
}

QString ImprontaIndice(QByteArrayView indice) {
    return QString::fromLatin1(QCryptographicHash::hash(indice, QCryptographicHash::Sha1).toHex());
}

std::vector<PuntoOrd> LeggiIndice(const QString& percorso) {
    QFile file;
    if (!ApriFileNormale(file, percorso, QIODevice::ReadOnly, CollegamentoCompagni)) {
        // Saved at once, since the calls that follow may change errno.
        const int numero = errno;
        const QString voce = VoceNonApribile(percorso, CollegamentoCompagni);
        if (!voce.isEmpty())
            throw Errore(75, voce);
        if (numero != ENOENT)
            throw Errore(75, QString::fromUtf8(TestoAccessoFile) + percorso);
        // A missing index is an empty result only if the drawing does not name one.
        VerificaDisegnoDellIndice(percorso, std::nullopt);
        return {};
    }
    const std::optional<QByteArray> letto = LeggiTuttoEntro(file, IndiceMassimo);
    // No bytes and no file error means that the size limit was passed; a real read error is
    // reported below.
    if (!letto && file.error() == QFileDevice::NoError)
        throw Errore(75, QString::fromUtf8(testi_apertura::TroppoGrande)
                             .arg(QDir::toNativeSeparators(percorso))
                             .arg(IndiceMassimo >> 20));
    if (!letto)
        throw Errore(75, QString::fromUtf8(TestoAccessoFile) + percorso);
    const QByteArray& byte = *letto;
    VerificaDisegnoDellIndice(percorso, byte);
    std::vector<PuntoOrd> punti;
    // With 40 bytes, records are read at 0 and 16 and the last 8 bytes are skipped, though the
    // fingerprint covered them.
    for (qsizetype i = 0; i + LunghezzaRecordOrd <= byte.size(); i += LunghezzaRecordOrd) {
        const char* record = byte.constData() + i;
        punti.push_back({Da1252(QByteArrayView(record, LunghezzaNomeOrd)),
                         qFromLittleEndian<std::int32_t>(record + 8),
                         qFromLittleEndian<std::int32_t>(record + 12)});
    }
    return punti;
}

// An index that is missing, unreadable or too large gives false here, where LeggiIndice throws for
// the last two.
bool DisegnoDellIndice(const QString& disegno, const QString& indice) {
    const std::optional<QString> impronta = ImprontaNelDisegno(disegno);
    QFile file;
    if (!impronta || !ApriFileNormale(file, indice, QIODevice::ReadOnly, CollegamentoCompagni))
        return false;
    const std::optional<QByteArray> byte = LeggiTuttoEntro(file, IndiceMassimo);
    return byte && *impronta == ImprontaIndice(*byte);
}

QStringList NomiConfusiNellIndice(const std::vector<PuntoOrd>& punti) {
    std::map<QByteArray, QStringList> perRecord;
    // The map sorts by bytes, so this list keeps the order in which the records were first met.
    std::vector<QByteArray> ordine;
    for (const PuntoOrd& punto : punti) {
        const QByteArray record = NomeRecord(punto.nome);
        QStringList& nomi = perRecord[record];
        if (nomi.isEmpty())
            ordine.push_back(record);
        // A repeated name is no clash, but "STAZIONE1" and "STAZIONE2" share the record "STAZIONE"
        // and are reported together.
        if (!nomi.contains(punto.nome))
            nomi.append(punto.nome);
    }
    QStringList confusi;
    for (const QByteArray& record : ordine)
        if (perRecord[record].size() > 1)
            confusi.append(perRecord[record].join(QStringLiteral(" / ")));
    return confusi;
}

} // namespace gravo
