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

// Builds a condition column by column; `nulli_` tells which key values are Null.
class Costruttore {
public:
    Costruttore(const QStringList& colonne, const std::vector<bool>& nulli)
        : colonne_(colonne), nulli_(nulli) {}

    QString Uguale(int i) {
        if (nulli_.at(i))
            return colonne_.at(i) + QStringLiteral(" IS NULL");
        valori.push_back(i);
        return colonne_.at(i) + QStringLiteral(" = ?");
    }

    QString Dopo(int i) {
        if (nulli_.at(i))
            return colonne_.at(i) + QStringLiteral(" IS NOT NULL");
        valori.push_back(i);
        return colonne_.at(i) + QStringLiteral(" > ?");
    }

    QString Prima(int i) {
        if (nulli_.at(i))
            return QStringLiteral("0");
        valori.push_back(i);
        return QStringLiteral("(%1 IS NULL OR %1 < ?)").arg(colonne_.at(i));
    }

    // Lexicographic "after" or "before": the first i columns equal and column i beyond.
    QString Oltre(bool avanti) {
        QStringList alternative;
        for (int i = 0; i < colonne_.size(); ++i) {
            QStringList parti;
            for (int j = 0; j < i; ++j)
                parti << Uguale(j);
            parti << (avanti ? Dopo(i) : Prima(i));
            alternative << QLatin1Char('(') + parti.join(QStringLiteral(" AND ")) +
                               QLatin1Char(')');
        }
        return QLatin1Char('(') + alternative.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

    QString TuttiUguali() {
        QStringList parti;
        for (int i = 0; i < colonne_.size(); ++i)
            parti << Uguale(i);
        return QLatin1Char('(') + parti.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }

    QString RigaValori(Confronto confronto) {
        QStringList segnaposti;
        for (int i = 0; i < colonne_.size(); ++i) {
            valori.push_back(i);
            segnaposti << QStringLiteral("?");
        }
        return QStringLiteral("(%1) %2 (%3)")
            .arg(colonne_.join(QStringLiteral(", ")), Simbolo(confronto),
                 segnaposti.join(QStringLiteral(", ")));
    }

    std::vector<int> valori;

private:
    const QStringList& colonne_;
    const std::vector<bool>& nulli_;
};

QString Testo(Costruttore& costruttore, Confronto confronto) {
    switch (confronto) {
    case Confronto::Uguale:
        return costruttore.TuttiUguali();
    case Confronto::Maggiore:
        return costruttore.Oltre(true);
    case Confronto::MaggioreUguale: {
        const QString oltre = costruttore.Oltre(true);
        return QStringLiteral("(%1 OR %2)").arg(oltre, costruttore.TuttiUguali());
    }
    case Confronto::Minore:
        return costruttore.Oltre(false);
    }
    return {};
}

} // namespace

Condizione CondizioneChiave(const QStringList& colonne, const std::vector<bool>& nulli,
                            Confronto confronto, bool senzaNull) {
    Q_ASSERT(colonne.size() == static_cast<qsizetype>(nulli.size()) && !colonne.isEmpty());
    const bool conNull = std::find(nulli.begin(), nulli.end(), true) != nulli.end();
    Costruttore costruttore(colonne, nulli);
    // A row-value comparison is Null, so false, for a row with Null in a column it reaches;
    // that is right going forward (Null sorts first) but would skip such rows going back.
    if (!conNull && (senzaNull || confronto != Confronto::Minore)) {
        QString sql = costruttore.RigaValori(confronto);
        return {std::move(sql), std::move(costruttore.valori)};
    }
    QString sql = Testo(costruttore, confronto);
    return {std::move(sql), std::move(costruttore.valori)};
}

} // namespace gravo::db
