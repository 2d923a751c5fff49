#include "pregeo/core/file_libretto.h"

#include "transfer/core/importa_letture_pregeo.h"

namespace gravo {

RichiestaFile RichiestaFileLibretto(const QString& cartella, bool salva) {
    return {QString::fromUtf8(TitoloSceltaPregeo), QString::fromUtf8(FiltroPregeo), cartella,
            salva};
}

QString SalvaLibretto(const std::vector<RigaLibretto>& righe, Interazione& interazione,
                      const QString& cartella) {
    const QString percorso = interazione.scegliFile(RichiestaFileLibretto(cartella, true));
    if (!percorso.isEmpty())
        ScriviFileLibretto(percorso, righe);
    return percorso;
}

QString MessaggioRigheScartate(const QString& origine, const QStringList& scarti) {
    return QStringLiteral("%1: righe non lette, che non sono record del libretto:\n%2")
        .arg(origine, scarti.join(QLatin1Char('\n')));
}

} // namespace gravo
