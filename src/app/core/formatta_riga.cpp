/*
 * Fills a picture in place: the scan walks a working copy of it, and each field it meets takes the
 * next value of the list and overwrites its own stretch. The line, the count of fields and the cut
 * numbers belong to one object made per call, so calls share nothing. Failures are thrown inside
 * and become part of the result at the first entry point; the second shows them to the user.
 */
#include "app/core/formatta_riga.h"

#include "app/core/mostra_errore.h"
#include "app/core/testi_numerici.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {

namespace {

constexpr int MassimoValori = 30;

[[noreturn]] void ErroreIndice() {
    throw Errore(9, QStringLiteral("Subscript out of range"));
}

// Signs and the point continue a run but do not open one: in "-##" the "-" is copied before a
// field two wide, while "##-##" is one field five wide.
bool ContinuaNumero(QChar c) {
    return c == u'-' || c == u'+' || c == u'0' || c == u'.' || c == u'#';
}

// A value read as a number. Passing it through NumeroLocale before NormalizzaNumero makes the
// first "," or "." of the text its decimal point in either locale, so the separator chosen here
// does not change the number read and a line comes out the same on every computer.
double LeggiNumero(const QString& valore) {
    return Val(NormalizzaNumero(NumeroLocale(valore, SeparatoriDecimali{u',', u'.'})));
}

class Riempimento {
public:
    Riempimento(const QString& figura, const QString& valori, NumeroLargo largo)
        : riga_(figura + u' '), valori_(valori.split(u'\t')), largo_(largo) {
        if (valori_.size() > MassimoValori) {
            ErroreIndice();
        }
    }

    EsitoRiga componi() {
        for (qsizetype k = 0; k < riga_.size();) {
            const QChar c = riga_[k];
            if (c == u'#' || c == u'0') {
                k = campoNumerico(k);
            } else if (c == u'\\') {
                k = campoTesto(k);
            } else if (c == u'!') {
                const QString valore = prossimoValore();
                riga_[k] = valore.isEmpty() ? QChar(u' ') : valore[0];
                ++k;
            } else {
                ++k;
            }
        }
        qsizetype fine = riga_.size();
        while (fine > 0 && riga_[fine - 1] == u' ') {
            --fine;
        }
        riga_.truncate(fine);
        return EsitoRiga{riga_, std::nullopt, tagliati_};
    }

private:
    QString prossimoValore() {
        // The thirtieth field is still served and the next one throws. A field beyond the values
        // supplied gets the empty text, read as 0 by a number field.
        if (campi_ == MassimoValori) {
            ErroreIndice();
        }
        const int n = campi_++;
        return n < valori_.size() ? valori_[n] : QString();
    }

    // Returns where the scan goes on: past the character that follows the field.
    qsizetype campoNumerico(qsizetype k) {
        qsizetype j = k;
        while (j + 1 < riga_.size() && ContinuaNumero(riga_[j + 1])) {
            ++j;
        }
        const qsizetype larghezza = j - k + 1;
        const int indice = campi_;
        QString resa = Format(LeggiNumero(prossimoValore()), riga_.mid(k, larghezza), u'.');
        // The line has grown, so the scan resumes by the written length: j + 2 could land inside
        // the number, where a "0" would open a field of its own.
        if (resa.size() > larghezza && largo_ == NumeroLargo::Intero) {
            riga_.replace(k, larghezza, resa);
            return k + resa.size() + 1;
        }
        // Through "##0.0" the value 1234.56 gives "1234.6", six characters for five places: the
        // line gets "234.6" and the value's index is recorded.
        if (resa.size() > larghezza) {
            tagliati_.append(indice);
            resa = resa.right(larghezza);
        }
        riga_.replace(k, larghezza, resa.rightJustified(larghezza, u' '));
        return j + 2;
    }

    qsizetype campoTesto(qsizetype k) {
        qsizetype j = riga_.indexOf(u'\\', k + 1);
        if (j < 0) {
            j = riga_.size(); // an unclosed field takes the rest of the picture
        }
        const qsizetype larghezza = j - k + 1;
        // In an unclosed field j is one past the last character, so larghezza is one too many;
        // this limit keeps the line from growing.
        const qsizetype scritti = std::min(larghezza, riga_.size() - k);
        const QString valore = prossimoValore().leftJustified(larghezza, u' ', true);
        riga_.replace(k, scritti, valore.left(scritti));
        return j + 2;
    }

    QString riga_;
    QStringList valori_;
    NumeroLargo largo_;
    int campi_ = 0;
    QList<int> tagliati_;
};

} // namespace

EsitoRiga FormattaRiga(const QString& figura, const QString& valori, NumeroLargo largo) {
    // An empty picture ends here, before the values are split and counted.
    if (figura.isEmpty()) {
        return EsitoRiga{};
    }
    try {
        return Riempimento(figura, valori, largo).componi();
    } catch (const Errore& errore) {
        return EsitoRiga{QString(), errore, {}};
    }
}

QString FormattaRiga(const QString& figura, const QString& valori, Interazione& interazione,
                     NumeroLargo largo) {
    EsitoRiga esito = FormattaRiga(figura, valori, largo);
    if (esito.errore) {
        MostraErrore(interazione, *esito.errore);
        return QString();
    }
    return esito.riga;
}

} // namespace gravo
