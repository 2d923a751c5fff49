#include "dxf/core/indice_punti.h"

#include "app/core/file_lavoro.h"
#include "platform/errore.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <limits>
#include <map>

namespace gravo {

namespace {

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
    QFile file(disegno);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray righe[4];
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

std::optional<std::int32_t> Centimetri(double metri) {
    // nearbyint rounds in the default mode: to the nearest, a half to the even neighbour.
    const double cm = std::nearbyint(metri * 100.0);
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
    QFile file(percorso);
    if (!file.exists()) {
        VerificaDisegnoDellIndice(percorso, std::nullopt);
        return {};
    }
    if (!file.open(QIODevice::ReadOnly))
        throw Errore(75, QString::fromUtf8(TestoAccessoFile) + percorso);
    const QByteArray byte = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Errore(75, QString::fromUtf8(TestoAccessoFile) + percorso);
    VerificaDisegnoDellIndice(percorso, byte);
    std::vector<PuntoOrd> punti;
    for (qsizetype i = 0; i + LunghezzaRecordOrd <= byte.size(); i += LunghezzaRecordOrd) {
        const char* record = byte.constData() + i;
        punti.push_back({Da1252(QByteArrayView(record, LunghezzaNomeOrd)),
                         qFromLittleEndian<std::int32_t>(record + 8),
                         qFromLittleEndian<std::int32_t>(record + 12)});
    }
    return punti;
}

bool DisegnoDellIndice(const QString& disegno, const QString& indice) {
    const std::optional<QString> impronta = ImprontaNelDisegno(disegno);
    QFile file(indice);
    if (!impronta || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray byte = file.readAll();
    return file.error() == QFileDevice::NoError && *impronta == ImprontaIndice(byte);
}

QStringList NomiConfusiNellIndice(const std::vector<PuntoOrd>& punti) {
    std::map<QByteArray, QStringList> perRecord;
    std::vector<QByteArray> ordine;
    for (const PuntoOrd& punto : punti) {
        const QByteArray record = NomeRecord(punto.nome);
        QStringList& nomi = perRecord[record];
        if (nomi.isEmpty())
            ordine.push_back(record);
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
