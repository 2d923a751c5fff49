#include "app/core/filtro_tasti.h"

namespace gravo {

EsitoTasto FiltraTasto(QChar tipo, QChar tasto, const QString& testo, qsizetype posizione) {
    const QChar lettera = tipo.toUpper();
    if (lettera != u'M' && tasto == QChar(CarattereInvio))
        return EsitoTasto::CampoSuccessivo;
    if (tasto == QChar(CarattereBackspace))
        return EsitoTasto::Accetta;
    if (lettera == u'A' || lettera == u'M')
        return EsitoTasto::Accetta;
    if (lettera == u'T')
        return QStringLiteral("0123456789/").contains(tasto) ? EsitoTasto::Accetta
                                                             : EsitoTasto::Rifiuta;
    if (!QStringLiteral("-0123456789.").contains(tasto))
        return EsitoTasto::Rifiuta;
    if (tasto == u'.' && (lettera == u'I' || lettera == u'L'))
        return EsitoTasto::Rifiuta;
    if ((tasto == u'-' || tasto == u'.') && testo.contains(tasto))
        return EsitoTasto::Rifiuta;
    if (tasto == u'-' && posizione > 0)
        return EsitoTasto::Rifiuta;
    return EsitoTasto::Accetta;
}

EsitoIncolla FiltraIncolla(QChar tipo, const QString& incollato, const QString& testo, int inizio,
                           int lunghezza) {
    QString righe = incollato;
    righe.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (tipo.toUpper() != u'M')
        righe = righe.section(u'\n', 0, 0);
    const QString prima = testo.left(inizio);
    const QString dopo = testo.mid(inizio + lunghezza);
    EsitoIncolla esito;
    QString attuale = testo;
    for (const QChar c : righe) {
        // A line end is the Enter that a multi-line box keeps.
        const QChar tasto = c == u'\n' ? QChar(CarattereInvio) : c;
        if (FiltraTasto(tipo, tasto, attuale, inizio + esito.accettato.size()) ==
            EsitoTasto::Accetta) {
            esito.accettato += c;
            attuale = prima + esito.accettato + dopo;
        } else {
            esito.rifiutati = true;
        }
    }
    return esito;
}

} // namespace gravo
