#include "compute/core/listato_risultati.h"

#include "app/core/formatta_riga.h"
#include "compute/core/testi_poligonale.h"

#include <algorithm>

namespace gravo {

ListatoRisultati::ListatoRisultati(const QString& percorso)
    : percorso_(percorso), file_(std::make_unique<ScritturaTesto>(percorso)) {}

void ListatoRisultati::riga(const QString& testo) {
    file_->scriviRiga(testo);
}

void ListatoRisultati::riga(const QString& figura, const QStringList& valori,
                            const QStringList& nomi) {
    riga(RigaInColonna(figura, valori, nomi));
}

void ListatoRisultati::conferma() {
    file_->conferma();
}

bool ListatoInterrotto(const QStringList& righe) {
    return std::any_of(righe.begin(), righe.end(), [](const QString& riga) {
        return riga.startsWith(QLatin1String(SegnoCalcoloInterrotto));
    });
}

QString RigaInColonna(const QString& figura, const QStringList& valori, const QStringList& nomi) {
    Q_ASSERT(valori.size() == nomi.size());
    EsitoRiga esito = FormattaRiga(figura, valori.join(u'\t'));
    if (esito.errore) {
        throw *esito.errore;
    }
    for (const int k : esito.numeriTagliati) {
        if (nomi.value(k).isEmpty()) {
            continue;
        }
        throw Errore(testi_poligonale::NumeroFuoriColonna,
                     QString::fromUtf8(testi_poligonale::ValoreFuoriColonna)
                         .arg(valori.value(k), nomi.value(k)));
    }
    return esito.riga;
}

QString RigaCrescente(const QString& figura, const QStringList& valori) {
    EsitoRiga esito = FormattaRiga(figura, valori.join(u'\t'), NumeroLargo::Intero);
    if (esito.errore) {
        throw *esito.errore;
    }
    return esito.riga;
}

} // namespace gravo
