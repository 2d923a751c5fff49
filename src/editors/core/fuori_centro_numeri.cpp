/*
 * Converts the tie-in boxes between the text on screen and the value of a database field, and
 * tells which texts a box accepts. GenereCasellaFuoriCentro sorts a box number into sheet, measure
 * or free text, and the other functions choose their rule by that kind. CasellaFuoriCentroValida
 * has to be asked before ValoreDaCasellaFuoriCentro, which converts without refusing anything.
 */
#include "editors/core/fuori_centro_numeri.h"

#include "app/core/strumenti_testo.h"
#include "app/core/testi_numerici.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

namespace gravo {

namespace {

// The separators of the stored form: "." whatever the locale, "," taken as it too.
constexpr SeparatoriDecimali SeparatoriArchivio{u'.', u','};

QString FormaMemorizzata(const QString& testo) {
    return NumeroLocale(testo, SeparatoriArchivio);
}

// Expects the stored form, with "." as separator. "12", "12.", ".5" and "-.5" pass; "-", ".", "+1"
// and "1e3" do not.
bool NumeroDecimale(const QString& forma) {
    static const QRegularExpression numero(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    return numero.match(forma).hasMatch();
}

std::optional<int> Foglio(QString testo) {
    TogliSpazi(testo);
    // At most six digits, so toInt cannot overflow; the test below then narrows the range to 16
    // bits: "32767" passes, "32768" does not.
    static const QRegularExpression intero(QStringLiteral("^-?\\d{1,6}$"));
    if (!intero.match(testo).hasMatch())
        return std::nullopt;
    const int valore = testo.toInt();
    if (valore < std::numeric_limits<qint16>::min() || valore > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return valore;
}

} // namespace

GenereFuoriCentro GenereCasellaFuoriCentro(int casella) {
    if (casella == CasellaFoglio)
        return GenereFuoriCentro::Foglio;
    return casella >= PrimaCasellaMisura ? GenereFuoriCentro::Misura
                                         : GenereFuoriCentro::Testo;
}

QVariant ValoreDaCasellaFuoriCentro(int casella, const QString& testo) {
    // An empty box becomes a null value, which TestoDaCampoFuoriCentro turns back into an empty
    // text.
    if (testo.isEmpty())
        return {};
    switch (GenereCasellaFuoriCentro(casella)) {
    case GenereFuoriCentro::Foglio:
        if (const auto foglio = Foglio(testo))
            return *foglio;
        return testo; // refused by CasellaFuoriCentroValida before it gets here
    case GenereFuoriCentro::Misura:
        return FormaMemorizzata(testo);
    case GenereFuoriCentro::Testo:
        break;
    }
    return testo;
}

QString TestoDaCampoFuoriCentro(int casella, const QVariant& valore) {
    if (valore.isNull())
        return {};
    const QString testo = valore.toString();
    // Only measures are normalised for display; sheet numbers and free texts appear just as the
    // field gives them.
    return GenereCasellaFuoriCentro(casella) == GenereFuoriCentro::Misura
               ? NormalizzaNumero(testo)
               : testo;
}

bool CasellaFuoriCentroValida(int casella, const QString& testo) {
    if (testo.isEmpty())
        return true;
    switch (GenereCasellaFuoriCentro(casella)) {
    case GenereFuoriCentro::Foglio:
        return Foglio(testo).has_value();
    case GenereFuoriCentro::Misura: {
        // Pattern and length are tested on the form that will be stored, not on the typed text, so
        // the check covers exactly what ValoreDaCasellaFuoriCentro returns.
        const QString forma = FormaMemorizzata(testo);
        return NumeroDecimale(forma) && forma.size() <= LunghezzaMisura;
    }
    case GenereFuoriCentro::Testo:
        break;
    }
    return true;
}

// The limits are spelled out in these sentences, so a change to the range in Foglio or to
// LunghezzaMisura must be repeated here. Assegna puts the result after "non è", which is why each
// one is a noun phrase.
QString AmmessoFuoriCentro(int casella) {
    switch (GenereCasellaFuoriCentro(casella)) {
    case GenereFuoriCentro::Foglio:
        return QStringLiteral("un numero intero da -32768 a 32767");
    case GenereFuoriCentro::Misura:
        return QStringLiteral("un numero di al più 14 caratteri (es. 1234.567)");
    case GenereFuoriCentro::Testo:
        break;
    }
    return QStringLiteral("un testo");
}

} // namespace gravo
