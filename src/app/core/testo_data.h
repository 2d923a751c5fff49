// Dates as the boxes show them and the user types them: day, month and year in that order,
// shown as dd/mm/yyyy. They are formatted and read here explicitly, never through the locale's
// short date, so a job reads the same on every computer.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace gravo {

// "dd/mm/yyyy".
QString TestoData(const QDate& data);

// Day, month and year separated by "/", each digits only; a year of one or two digits reads
// as 1930-2029, one of four digits as written. Anything else, or a day that the month does
// not have, gives no date.
std::optional<QDate> LeggiData(const QString& testo);

} // namespace gravo
