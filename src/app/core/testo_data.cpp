/*
 * Converts between QDate and day/month/year text: a fixed pattern on the way out, strict parsing
 * on the way in. The parts are checked as digits, then a short year is widened, and QDate decides
 * last whether the day exists.
 */
#include "app/core/testo_data.h"

#include <QStringList>

namespace gravo {

namespace {

// Two-digit years fall in the century that begins in 1930: 30 is 1930, 29 is 2029.
constexpr int PrimoAnnoBreve = 1930;

std::optional<int> Cifre(const QString& parte) {
    if (parte.isEmpty())
        return std::nullopt;
    for (const QChar c : parte)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    // Digits too many for an int yield 0 here; LeggiData turns such a part away by its length.
    return parte.toInt();
}

// The century start is 1930 / 100 * 100 = 1900: 29 gives 1929, below 1930, hence 2029, while 30
// stays 1930.
int AnnoCompleto(int anno) {
    const int secolo = PrimoAnnoBreve / 100 * 100;
    const int completo = secolo + anno;
    return completo < PrimoAnnoBreve ? completo + 100 : completo;
}

} // namespace

QString TestoData(const QDate& data) {
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<QDate> LeggiData(const QString& testo) {
    const QStringList parti = testo.split(u'/');
    if (parti.size() != 3)
        return std::nullopt;
    const auto giorno = Cifre(parti[0]);
    const auto mese = Cifre(parti[1]);
    auto anno = Cifre(parti[2]);
    if (!giorno || !mese || !anno || parti[0].size() > 2 || parti[1].size() > 2)
        return std::nullopt;
    if (parti[2].size() <= 2)
        anno = AnnoCompleto(*anno);
    else if (parti[2].size() != 4)
        return std::nullopt;
    const QDate data(*anno, *mese, *giorno);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

} // namespace gravo
