// Conditions on index keys, in SQLite's row-value form where it is exact (it lets SQLite seek
// in the index), spelt out column by column where Null takes part.
#include "platform/db/condizione_chiave.h"

#include <algorithm>

namespace gravo::db {

namespace {

QString Simbolo(Confronto confronto) {
    switch (confronto) {
    case Confronto::Uguale:
        return QStringLiteral("=");
    case Confronto::MaggioreUguale:
        return QStringLiteral(">=");
    case Confronto::Maggiore:
        return QStringLiteral(">");
    case Confronto::Minore:
        return QStringLiteral("<");
    }
    return QStringLiteral("=");
}

QString Uguale(const QString& colonna, const QVariant& valore, QVariantList& parametri) {
    if (valore.isNull())
        return colonna + QStringLiteral(" IS NULL");
    parametri << valore;
    return colonna + QStringLiteral(" = ?");
}

QString Dopo(const QString& colonna, const QVariant& valore, QVariantList& parametri) {
    if (valore.isNull())
        return colonna + QStringLiteral(" IS NOT NULL");
    parametri << valore;
    return colonna + QStringLiteral(" > ?");
}

QString Prima(const QString& colonna, const QVariant& valore, QVariantList& parametri) {
    if (valore.isNull())
        return QStringLiteral("0");
    parametri << valore;
    return QStringLiteral("(%1 IS NULL OR %1 < ?)").arg(colonna);
}

// Lexicographic "after" or "before": the first i columns equal and column i beyond.
QString Oltre(const QStringList& colonne, const QVariantList& valori, bool avanti,
              QVariantList& parametri) {
    QStringList alternative;
    for (int i = 0; i < colonne.size(); ++i) {
        QStringList parti;
        for (int j = 0; j < i; ++j)
            parti << Uguale(colonne.at(j), valori.at(j), parametri);
        parti << (avanti ? Dopo(colonne.at(i), valori.at(i), parametri)
                         : Prima(colonne.at(i), valori.at(i), parametri));
        alternative << QLatin1Char('(') + parti.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    return QLatin1Char('(') + alternative.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString TuttiUguali(const QStringList& colonne, const QVariantList& valori,
                    QVariantList& parametri) {
    QStringList parti;
    for (int i = 0; i < colonne.size(); ++i)
        parti << Uguale(colonne.at(i), valori.at(i), parametri);
    return QLatin1Char('(') + parti.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

} // namespace

QString CondizioneChiave(const QStringList& colonne, const QVariantList& valori,
                         Confronto confronto, bool senzaNull, QVariantList& parametri) {
    Q_ASSERT(colonne.size() == valori.size() && !colonne.isEmpty());
    const bool conNull =
        std::any_of(valori.begin(), valori.end(), [](const QVariant& v) { return v.isNull(); });
    // A row-value comparison is Null, so false, for a row with Null in a column it reaches;
    // that is right going forward (Null sorts first) but would skip such rows going back.
    if (!conNull && (senzaNull || confronto != Confronto::Minore)) {
        QStringList segnaposti;
        for (const QVariant& valore : valori) {
            parametri << valore;
            segnaposti << QStringLiteral("?");
        }
        return QStringLiteral("(%1) %2 (%3)")
            .arg(colonne.join(QStringLiteral(", ")), Simbolo(confronto),
                 segnaposti.join(QStringLiteral(", ")));
    }
    switch (confronto) {
    case Confronto::Uguale:
        return TuttiUguali(colonne, valori, parametri);
    case Confronto::Maggiore:
        return Oltre(colonne, valori, true, parametri);
    case Confronto::MaggioreUguale: {
        const QString oltre = Oltre(colonne, valori, true, parametri);
        return QStringLiteral("(%1 OR %2)").arg(oltre, TuttiUguali(colonne, valori, parametri));
    }
    case Confronto::Minore:
        return Oltre(colonne, valori, false, parametri);
    }
    return {};
}

} // namespace gravo::db
