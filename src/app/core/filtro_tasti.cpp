#include "app/core/filtro_tasti.h"

namespace gravo {

EsitoTasto FiltraTasto(QChar tipo, QChar tasto, const QString& testo) {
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
    return EsitoTasto::Accetta;
}

} // namespace gravo
