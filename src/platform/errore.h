// The one exception type of the program: a failure that ends a command, with the number and
// the description that the error box shows.
#pragma once

#include <QString>
#include <stdexcept>

namespace gravo {

class Errore : public std::runtime_error {
public:
    Errore(long numero, const QString& descrizione)
        : std::runtime_error(descrizione.toStdString()), numero_(numero),
          descrizione_(descrizione) {}

    long numero() const { return numero_; }
    const QString& descrizione() const { return descrizione_; }

private:
    long numero_;
    QString descrizione_;
};

} // namespace gravo
