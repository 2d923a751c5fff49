/*
 * Saves the field book to a file the user chooses and words the messages about lines that are no
 * record or are out of form. SalvaLibretto asks with the request of RichiestaFileLibretto and
 * hands the rows to ScriviFileLibretto. The three message functions share ElencoRighe, which cuts
 * a long list short.
 */
#include "pregeo/core/file_libretto.h"

#include "transfer/core/importa_letture_pregeo.h"

namespace gravo {

namespace {

// The first lines of a list, each cut to a readable length, and the count of the others.
QString ElencoRighe(const QStringList& righe) {
    constexpr int Caratteri = 200;
    QStringList mostrate;
    for (const QString& riga : righe.mid(0, RigheNominate))
        mostrate.append(riga.size() <= Caratteri ? riga
                                                 : riga.left(Caratteri) + QStringLiteral("..."));
    // Counted before the closing line joins the list: 13 lines give ten shown and 3 others, 11
    // give the singular wording.
    const qsizetype altre = righe.size() - mostrate.size();
    if (altre == 1)
        mostrate.append(QStringLiteral("e un'altra riga."));
    else if (altre > 1)
        mostrate.append(QStringLiteral("e altre %1 righe.").arg(altre));
    return mostrate.join(QLatin1Char('\n'));
}

} // namespace

RichiestaFile RichiestaFileLibretto(const QString& cartella, bool salva) {
    return {QString::fromUtf8(TitoloSceltaPregeo), QString::fromUtf8(FiltroPregeo), cartella,
            salva};
}

QString SalvaLibretto(const std::vector<RigaLibretto>& righe, Interazione& interazione,
                      const QString& cartella) {
    const QString percorso = interazione.scegliFile(RichiestaFileLibretto(cartella, true));
    // An empty path means that no file was chosen: nothing is written, and the caller gets the
    // empty path back.
    if (!percorso.isEmpty())
        ScriviFileLibretto(percorso, righe);
    return percorso;
}

QString MessaggioRigheScartate(const QString& origine, const QStringList& scarti) {
    // Both texts go through one arg call, so a "%2" inside the origin or a listed line is not
    // taken for a placeholder.
    return QStringLiteral("%1: righe non lette, che non sono record del libretto:\n%2")
        .arg(origine, ElencoRighe(scarti));
}

QString MessaggioRecordFuoriForma(const QString& origine, const QStringList& fuoriForma) {
    return QStringLiteral("%1: record il cui numero di campi non è ammesso dal loro tipo, tenuti "
                          "nel libretto da correggere:\n%2")
        .arg(origine, ElencoRighe(fuoriForma));
}

QString MessaggioFileSenzaRecord(const QString& percorso, const QStringList& scarti) {
    QString testo = QStringLiteral("Il file %1 non contiene alcun record del libretto: il "
                                   "libretto in griglia non è stato cambiato.")
                        .arg(percorso);
    if (!scarti.isEmpty())
        testo += QLatin1Char('\n') + ElencoRighe(scarti);
    return testo;
}

} // namespace gravo
