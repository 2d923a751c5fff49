/*
 * Builds the fixed-column lines of the result files and hands them to a ScritturaTesto.
 * RigaInColonna refuses a named number that its column would cut, while RigaCrescente lets the
 * line grow instead. Lines go out in call order, and conferma must come last. ListatoInterrotto
 * looks in lines read back for the mark of a stopped computation.
 */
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

namespace {

// The places before the decimal point of field k of a picture (fields counted from 0: number,
// text and single-character fields alike), as the line formatter reads the picture; -1 when
// field k is no number field.
int PostiInteri(const QString& figura, int k) {
    int campo = 0;
    qsizetype i = 0;
    while (i < figura.size()) {
        const QChar c = figura[i];
        if (c == u'\\') {
            const qsizetype fine = figura.indexOf(u'\\', i + 1);
            if (campo++ == k || fine < 0) {
                return -1;
            }
            // Steps over the closing backslash and the character after it, so that a # or 0
            // standing there does not open a new field.
            i = fine + 2; // the character after a field is copied as it is
        } else if (c == u'!') {
            if (campo++ == k) {
                return -1;
            }
            ++i;
        } else if (c == u'#' || c == u'0') {
            qsizetype fine = i;
            while (fine < figura.size() && QStringView(u"-+0.#").contains(figura[fine])) {
                ++fine;
            }
            if (campo++ == k) {
                const QString corsa = figura.mid(i, fine - i);
                const qsizetype punto = corsa.indexOf(u'.');
                // The run "######0.000" gives 7; a run without a point, such as "###0", counts
                // whole and gives 4.
                return static_cast<int>(punto < 0 ? corsa.size() : punto);
            }
            i = fine + 1;
        } else {
            ++i;
        }
    }
    return -1;
}

} // namespace

QString RigaInColonna(const QString& figura, const QStringList& valori, const QStringList& nomi) {
    Q_ASSERT(valori.size() == nomi.size());
    // The values travel as one tab-separated text, so a tab inside a value would shift the ones
    // after it.
    EsitoRiga esito = FormattaRiga(figura, valori.join(u'\t'));
    if (esito.errore) {
        throw *esito.errore;
    }
    // k counts fields from 0 and serves the values, their names and the picture alike, so the
    // three must keep the same order.
    for (const int k : esito.numeriTagliati) {
        if (nomi.value(k).isEmpty()) {
            continue;
        }
        throw Errore(testi_poligonale::NumeroFuoriColonna,
                     QString::fromUtf8(testi_poligonale::ValoreFuoriColonna)
                         .arg(valori.value(k), nomi.value(k))
                         .arg(PostiInteri(figura, k)));
    }
    return esito.riga;
}

QString RigaCrescente(const QString& figura, const QStringList& valori) {
    // With NumeroLargo::Intero a wide number is no failure, so only a formatter error throws here.
    EsitoRiga esito = FormattaRiga(figura, valori.join(u'\t'), NumeroLargo::Intero);
    if (esito.errore) {
        throw *esito.errore;
    }
    return esito.riga;
}

} // namespace gravo
