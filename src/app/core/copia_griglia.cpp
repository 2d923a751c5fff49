#include "app/core/copia_griglia.h"

#include "platform/modello_griglia/modello_griglia.h"

namespace gravo {

QString CopiaGriglia(ModelloGriglia& griglia, int primaRiga, int ultimaRiga, int primaColonna,
                     int ultimaColonna) {
    QString testo;
    for (int r = primaRiga; r <= ultimaRiga; ++r) {
        for (int c = primaColonna; c <= ultimaColonna; ++c) {
            testo += griglia.TextMatrix(r, c);
            if (c < ultimaColonna)
                testo += QLatin1Char('\t');
        }
        testo += QStringLiteral("\r\n");
    }
    // The cell is made current once at the end rather than at every cell: the result is the
    // same and a long block does not scroll the grid through every cell.
    if (primaRiga <= ultimaRiga && primaColonna <= ultimaColonna) {
        griglia.setRow(ultimaRiga);
        griglia.setCol(ultimaColonna);
    }
    return testo;
}

QStringList VociIncolla(const QString& testo) {
    static const QString fineRiga = QStringLiteral("\r\n");
    QStringList voci;
    qsizetype inizio = 0;
    while (inizio < testo.size()) {
        qsizetype fine = testo.indexOf(fineRiga, inizio);
        if (fine < 0)
            fine = testo.size();
        voci.append(testo.mid(inizio, fine - inizio) + QLatin1Char(' '));
        inizio = fine + fineRiga.size();
    }
    return voci;
}

void IncollaGriglia(const QString& testo, ModelloGriglia& griglia) {
    for (const QString& voce : VociIncolla(testo))
        griglia.AddItem(voce);
}

} // namespace gravo
