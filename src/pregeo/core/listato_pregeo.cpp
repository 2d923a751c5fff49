/*
 * Turns the listing's text into points and puts them in a grid. A line's kind is told only by its
 * exact length and the place of its marker. Coordinate lines append points and height lines fill
 * in those already there, so one forward pass is enough. Filling the grid discards the rows it
 * held, so a caller that wants to ask first must call GrigliaPuntiOccupata before
 * MettiPuntiInGriglia.
 */
#include "pregeo/core/listato_pregeo.h"

#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/file_testo.h"

#include <QHash>
#include <algorithm>

namespace gravo {

namespace {

constexpr int LunghezzaRigaCoordinate = 91;
constexpr int LunghezzaRigaQuota = 37;
const QString Segno = QStringLiteral("+/-");

// The ten characters of a value from position `inizio` (from 1), blanks kept.
QString Valore(const QString& riga, int inizio) {
    return riga.mid(inizio - 1, 10);
}

QString Nome(const QString& riga) {
    return riga.left(16).trimmed();
}

bool SegnoA(const QString& riga, int inizio) {
    return QStringView(riga).mid(inizio - 1, 3) == Segno;
}

bool RigaCoordinate(const QString& riga) {
    return riga.size() == LunghezzaRigaCoordinate && SegnoA(riga, 28);
}

bool RigaQuota(const QString& riga) {
    return riga.size() == LunghezzaRigaQuota && (SegnoA(riga, 28) || SegnoA(riga, 29));
}

} // namespace

std::vector<PuntoArchiviato> PuntiDellElaborazione(const QString& elaborazione) {
    std::vector<PuntoArchiviato> punti;
    // The rows of each name, built as the points come: a height finds only points before it.
    QHash<QString, std::vector<std::size_t>> righeDelNome;
    for (const QString& riga : DividiRighe(elaborazione)) {
        if (RigaCoordinate(riga)) {
            const QString nome = Nome(riga);
            // The index is taken before the push, so it is the new point's own: the first point
            // has index 0 and id "1". Indices stay valid when the vector grows, as pointers would
            // not.
            righeDelNome[nome].push_back(punti.size());
            punti.push_back({QString::number(punti.size() + 1), nome, Valore(riga, 37),
                             Valore(riga, 17), QString()});
        } else if (RigaQuota(riga)) {
            const auto trovato = righeDelNome.constFind(Nome(riga));
            if (trovato == righeDelNome.cend())
                continue;
            // Points that share a name all take the height, and a later height line for that name
            // overwrites it.
            for (std::size_t indice : *trovato)
                punti[indice].quota = Valore(riga, 17);
        }
    }
    return punti;
}

QString LeggiFileElaborazione(const QString& percorso) {
    QString testo;
    for (const RigaTesto& riga : LeggiFileTesto(percorso))
        testo += riga.testo + QLatin1Char('\n');
    return testo;
}

bool GrigliaPuntiOccupata(const ModelloGriglia& griglia) {
    for (int r = griglia.FixedRows(); r < griglia.Rows(); ++r)
        for (int c = 0; c < griglia.Cols(); ++c)
            if (!griglia.TextMatrix(r, c).isEmpty())
                return true;
    return false;
}

void MettiPuntiInGriglia(ModelloGriglia& griglia, const std::vector<PuntoArchiviato>& punti) {
    griglia.setRows(2);
    // Row 1 survives the cut to two rows, so its old text is cleared by hand; with no points it
    // stays as the empty row.
    for (int c = 0; c < griglia.Cols(); ++c)
        griglia.setTextMatrix(1, c, QString());
    griglia.setRows(1 + std::max<int>(static_cast<int>(punti.size()), 1));
    for (std::size_t i = 0; i < punti.size(); ++i) {
        const PuntoArchiviato& p = punti[i];
        const QString celle[] = {p.id, p.nome, p.est, p.nord, p.quota};
        for (int c = 0; c < 5 && c < griglia.Cols(); ++c)
            griglia.setTextMatrix(static_cast<int>(i) + 1, c, celle[c]);
    }
}

} // namespace gravo
