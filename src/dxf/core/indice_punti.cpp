#include "dxf/core/indice_punti.h"

#include "platform/errore.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"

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

std::vector<PuntoOrd> LeggiIndice(const QString& percorso) {
    QFile file(percorso);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Errore(75, QString::fromUtf8(TestoAccessoFile) + percorso);
    const QByteArray byte = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Errore(75, QString::fromUtf8(TestoAccessoFile) + percorso);
    std::vector<PuntoOrd> punti;
    for (qsizetype i = 0; i + LunghezzaRecordOrd <= byte.size(); i += LunghezzaRecordOrd) {
        const char* record = byte.constData() + i;
        punti.push_back({Da1252(QByteArrayView(record, LunghezzaNomeOrd)),
                         qFromLittleEndian<std::int32_t>(record + 8),
                         qFromLittleEndian<std::int32_t>(record + 12)});
    }
    return punti;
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
