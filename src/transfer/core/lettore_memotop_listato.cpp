// The MEMOTOP listing: one "label : value" pair per line; the values of a point gather until
// the next point or station, or the end of the file, writes them.
#include "transfer/core/lettore_memotop.h"

#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

namespace gravo {

namespace {

const RegoleLettore RegoleListato{};

// Digits with `decimali` implied decimals: 1550 with three is 1.550, 523 is 0.523. A value
// that is not digits goes on as it stands: a number written with its point is read as it is,
// and anything else is refused by the store under the value's name.
QString NumeroImplicito(const QString& cifre, int decimali) {
    if (!CifreLeggibili(cifre))
        return cifre;
    if (cifre.size() < decimali)
        throw Errore(ErroreArgomento, QStringLiteral("il valore \"") + cifre +
                                          QStringLiteral("\" ha meno cifre dei suoi ") +
                                          QString::number(decimali) + QStringLiteral(" decimali"));
    const double intera = Val(cifre.left(cifre.size() - decimali));
    const QString parteIntera = intera == 0.0 ? QStringLiteral("0") : Str(intera).trimmed();
    return parteIntera + QStringLiteral(".") + cifre.right(decimali);
}

class LettoreListato {
public:
    explicit LettoreListato(DestinazioneLetture& destinazione) : destinazione_(destinazione) {}

    void Riga(const QString& riga);
    void Concludi();

private:
    void Voce(const QString& etichetta, const QString& valore);
    void ScriviStazione();
    void ScriviLettura();

    DestinazioneLetture& destinazione_;
    QString stazione_;
    QString ultimaStazione_;
    QString altezza_; // instrument height until the station row takes it, then prism height
    LetturaStrumento lettura_;
};

void LettoreListato::Riga(const QString& riga) {
    const QString colonne = riga + QString(30, u' ');
    QString etichetta;
    if (colonne[9] == u':')
        etichetta = colonne.left(9).trimmed();
    else if (colonne[8] == u':')
        etichetta = colonne.left(8).trimmed();
    else
        return;
    Voce(etichetta, colonne.mid(10).trimmed());
}

void LettoreListato::Voce(const QString& etichetta, const QString& valore) {
    if (etichetta == QStringLiteral("STAZIONE")) {
        if (!lettura_.punto.isEmpty())
            ScriviLettura();
        stazione_ = valore;
    } else if (etichetta == QStringLiteral("NUMERO")) {
        if (!stazione_.isEmpty()) {
            if (stazione_ != ultimaStazione_)
                ScriviStazione();
            if (!lettura_.punto.isEmpty())
                ScriviLettura();
        }
        lettura_.punto = valore;
    } else if (etichetta == QStringLiteral("CODICE")) {
        lettura_.descrizione = valore;
    } else if (valore.isEmpty()) {
        return;
    } else if (etichetta == QStringLiteral("H-STAZ.") || etichetta == QStringLiteral("H-PRISMA")) {
        altezza_ = NumeroImplicito(valore, 3);
    } else if (etichetta == QStringLiteral("AZIMUT")) {
        lettura_.azimut = NumeroImplicito(valore, 4);
    } else if (etichetta == QStringLiteral("ZENIT")) {
        lettura_.zenit = NumeroImplicito(valore, 4);
    } else if (etichetta == QStringLiteral("DISTANZA")) {
        lettura_.distanza = NumeroImplicito(valore, 3);
    }
}

void LettoreListato::ScriviStazione() {
    ultimaStazione_ = stazione_;
    destinazione_.ScriviRigaStazione(stazione_, altezza_);
    altezza_.clear();
}

void LettoreListato::ScriviLettura() {
    lettura_.stazione = stazione_;
    lettura_.altezzaPrisma = altezza_;
    destinazione_.ScriviRigaLettura(lettura_, RegoleListato);
    lettura_ = LetturaStrumento{};
    altezza_.clear();
}

void LettoreListato::Concludi() {
    if (stazione_ != ultimaStazione_)
        ScriviStazione();
    if (!lettura_.punto.isEmpty())
        ScriviLettura();
}

} // namespace

void LeggiMemotopListato(const QString& percorso, DestinazioneLetture& destinazione) {
    const std::vector<RigaTesto> righe = LeggiFileTesto(percorso);
    LettoreListato lettore(destinazione);
    for (const RigaTesto& riga : righe)
        AllaPosizione(PosizioneRiga(riga.numero), [&] { lettore.Riga(riga.testo); });
    const long long fine = righe.empty() ? 1 : righe.back().numero;
    AllaPosizione(PosizioneRiga(fine), [&] { lettore.Concludi(); });
}

} // namespace gravo
