// The shapefile reader of the map's background layers. One input holds the three files of a
// shapefile: the .shp, then after a line "%%% shx" the index, then after "%%% dbf" the table, so
// the fuzzer changes them together. A refused file says why; an accepted one is searched as the
// map searches it (the features in view, identify) and must answer.
#include "bersaglio_fuzz.h"

#include "platform/errore.h"
#include "platform/modello_mappa/sorgente_layer.h"

#include <QFile>
#include <QTemporaryDir>

namespace gravo::fuzz {

namespace {

bool Scrivi(const QString& percorso, const QByteArray& contenuto) {
    QFile file(percorso);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(contenuto) == contenuto.size();
}

// The parts of the input: what precedes each separator line, the rest after the last.
QList<QByteArray> Parti(const QByteArray& dati) {
    QList<QByteArray> parti;
    qsizetype inizio = 0;
    for (const char* separatore : {"\n%%% shx\n", "\n%%% dbf\n"}) {
        const qsizetype trovato = dati.indexOf(separatore, inizio);
        if (trovato < 0)
            break;
        parti.append(dati.mid(inizio, trovato - inizio));
        inizio = trovato + qsizetype(qstrlen(separatore));
    }
    parti.append(dati.mid(inizio));
    while (parti.size() < 3)
        parti.append(QByteArray());
    return parti;
}

} // namespace

Violazione FuzzShapefile(std::span<const std::uint8_t> dati) {
    static QTemporaryDir cartella;
    const QList<QByteArray> parti = Parti(QByteArray(reinterpret_cast<const char*>(dati.data()),
                                                     static_cast<qsizetype>(dati.size())));
    const char* estensioni[] = {"shp", "shx", "dbf"};
    for (int i = 0; i < 3; ++i) {
        if (!Scrivi(cartella.filePath(QStringLiteral("TEMA.") + QLatin1String(estensioni[i])),
                    parti[i]))
            return QStringLiteral("file di prova non scritti");
    }
    try {
        const DatiLayer layer = LeggiShapefile(cartella.filePath(QStringLiteral("TEMA.shp")));
        const Rettangolo& estensione = layer.Estensione();
        layer.ElementiIn(estensione);
        layer.Identifica(QPointF(0, 0), 1.0);
    } catch (const Errore& errore) {
        if (errore.descrizione().trimmed().isEmpty())
            return QStringLiteral("shapefile rifiutato senza messaggio");
    }
    return std::nullopt;
}

} // namespace gravo::fuzz
