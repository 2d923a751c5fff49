#include "app/core/filtro_tasti.h"

namespace gravo {

namespace {

bool Intero(QChar lettera) {
    return lettera == u'I' || lettera == u'L';
}

// Whether the type letter takes only some characters: dates and numbers.
bool Filtrato(QChar lettera) {
    return lettera != u'A' && lettera != u'M';
}

bool Controllo(QChar tasto) {
    return tasto.unicode() < 32 || tasto.unicode() == 127;
}

} // namespace

EsitoTasto FiltraTasto(QChar tipo, QChar tasto, const QString& testo, qsizetype posizione) {
    const QChar lettera = tipo.toUpper();
    // Comes before the other tests so that Enter leaves an A box too; only M goes on to keep it as
    // text.
    if (lettera != u'M' && tasto == QChar(CarattereInvio))
        return EsitoTasto::CampoSuccessivo;
    if (tasto == QChar(CarattereBackspace))
        return EsitoTasto::Accetta;
    if (!Filtrato(lettera))
        return EsitoTasto::Accetta;
    if (Controllo(tasto))
        return tasto == QChar(CarattereIncolla) ? EsitoTasto::Rifiuta : EsitoTasto::Accetta;
    if (lettera == u'T')
        return QStringLiteral("0123456789/").contains(tasto) ? EsitoTasto::Accetta
                                                             : EsitoTasto::Rifiuta;
    const bool decimale = tasto == u'.' || tasto == u',';
    if (!decimale && !QStringLiteral("-0123456789").contains(tasto))
        return EsitoTasto::Rifiuta;
    // One decimal mark in all, whichever it is: after "1,5" a point is refused.
    if (decimale && (Intero(lettera) || testo.contains(u'.') || testo.contains(u',')))
        return EsitoTasto::Rifiuta;
    // With "12" in the box a minus is taken at position 0 and refused at 2.
    if (tasto == u'-' && (testo.contains(tasto) || posizione > 0))
        return EsitoTasto::Rifiuta;
    return EsitoTasto::Accetta;
}

QChar CarattereDigitato(QChar tipo, QChar tasto) {
    const QChar lettera = tipo.toUpper();
    // In a T box the comma stays as it is, and FiltraTasto refuses it.
    if (tasto == u',' && Filtrato(lettera) && lettera != u'T')
        return u'.';
    return tasto;
}

bool DecimaleInIntero(QChar tipo, QChar tasto) {
    return Intero(tipo.toUpper()) && (tasto == u'.' || tasto == u',');
}

EsitoIncolla FiltraIncolla(QChar tipo, const QString& incollato, const QString& testo, int inizio,
                           int lunghezza) {
    const QChar lettera = tipo.toUpper();
    QString righe = incollato;
    righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (lettera != u'M')
        righe = righe.section(u'\n', 0, 0);
    EsitoIncolla esito;
    // Refused whole, because dropping the mark would turn "1.5" into 15.
    if (Intero(lettera) && (righe.contains(u'.') || righe.contains(u','))) {
        esito.rifiutati = true;
        esito.decimali = true;
        return esito;
    }
    if (Filtrato(lettera) && lettera != u'T') {
        // Without a point the comma is the decimal mark, so "1,5" becomes "1.5"; beside a point it
        // is dropped, so "1,234.5" becomes "1234.5".
        if (!righe.contains(u'.'))
            righe.replace(u',', u'.');
        else if (righe.contains(u','))
            esito.rifiutati = true; // thousands marks, dropped as refused keys
        righe.remove(u',');
    }
    const QString prima = testo.left(inizio);
    const QString dopo = testo.mid(inizio + lunghezza);
    QString attuale = testo;
    for (const QChar c : righe) {
        // A line end is the Enter that a multi-line box keeps.
        const QChar tasto = c == u'\n' ? QChar(CarattereInvio) : c;
        // FiltraTasto lets control keys through as keys; in a paste they would become part of a
        // number or date, so they are stopped here.
        const bool accettato = !(Filtrato(lettera) && Controllo(tasto)) &&
                               FiltraTasto(tipo, tasto, attuale, inizio + esito.accettato.size()) ==
                                   EsitoTasto::Accetta;
        if (accettato) {
            esito.accettato += c;
            // The next character is judged with those already taken in place, so the second minus
            // of "--5" is refused.
            attuale = prima + esito.accettato + dopo;
        } else {
            esito.rifiutati = true;
        }
    }
    return esito;
}

} // namespace gravo
