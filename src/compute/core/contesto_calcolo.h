// What a traverse computation takes from the program besides the traverse itself: the open
// job, its calculation settings, the user's interaction and, when the results are listed, the
// listing being written.
#pragma once

#include <QChar>
#include <QString>

namespace gravo::db {
class Database;
}

namespace gravo {

class Interazione;
class ListatoRisultati;

struct ContestoCalcolo {
    const db::Database& lavoro;
    // "I": readings hold slope distance and zenith angle; anything else: horizontal distance
    // and height difference.
    QString ModoCalcolo;
    float Tolleranza = 0.0f; // reciprocal readings, metres
    QChar separatore;        // the locale's decimal separator, for numbers in messages
    Interazione& interazione;
    // The result listing being written ("Visualizza Poligonale"); null when the results go to
    // a printed report and no listing line is written.
    ListatoRisultati* listato = nullptr;

    bool modoI() const { return ModoCalcolo == QStringLiteral("I"); }
};

} // namespace gravo
