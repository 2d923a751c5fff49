// Conversion and checking of field values by DAO type.
#include "platform/db/tipi_dao.h"

#include "platform/db/errore_db.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cfloat>
#include <cmath>
#include <optional>

namespace gravo::db {

namespace {

// Converts field values in both directions and maps the types to their declared column names and
// back. ConvertiValore takes a caller's value, brings it to the field's type and refuses with an
// ErroreDb naming the field what does not fit. ValoreLetto does the reverse for a raw stored value
// and is lenient: what it cannot interpret comes back as it was. Both pass Null on as an empty
// QVariant and share the parsers of Booleans and dates, so a text is understood alike on either
// way. TipoDichiarato and DaTipoDichiarato must agree with each other on the names.
constexpr double MassimoCurrency = 922337203685477.5807;

// A decimal number written as the program's users write it: "." or "," as the decimal point,
// an optional sign and exponent, blanks around it.
std::optional<double> NumeroDaTesto(const QString& testo) {
    static const QRegularExpression forma(
        QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    QString s = testo.trimmed();
    if (!forma.match(s).hasMatch())
        return std::nullopt;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valore = s.toDouble(&ok);
    // The form puts no bound on the exponent: "1e999" matches it and is turned away only here.
    if (!ok || !std::isfinite(valore))
        return std::nullopt;
    return valore;
}

// Gives a finite number or nothing: infinities, NaN and kinds without a numeric reading, such as
// dates and byte arrays, come back empty, and the callers refuse them as a failed conversion.
std::optional<double> NumeroDa(const QVariant& valore) {
    switch (valore.typeId()) {
    case QMetaType::Bool:
        return valore.toBool() ? -1.0 : 0.0; // the old runtime's True is -1
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valore.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    case QMetaType::QString:
        return NumeroDaTesto(valore.toString());
    default:
        return std::nullopt;
    }
}

std::optional<bool> BoolDaTesto(const QString& testo) {
    const QString s = testo.trimmed().toLower();
    static const QStringList veri = {QStringLiteral("true"), QStringLiteral("vero"),
                                     QStringLiteral("yes"),  QStringLiteral("sì"),
                                     QStringLiteral("si"),   QStringLiteral("on")};
    static const QStringList falsi = {QStringLiteral("false"), QStringLiteral("falso"),
                                      QStringLiteral("no"), QStringLiteral("off")};
    if (veri.contains(s))
        return true;
    if (falsi.contains(s))
        return false;
    // What is none of the words may still be a number: "-1" is true, "0,0" is false, and "forse"
    // gives no answer.
    if (const auto numero = NumeroDaTesto(s))
        return *numero != 0.0;
    return std::nullopt;
}

// Splits at the first blank or "T", then reads each part by itself. "5/3/2024 14:30" is cut at
// position 8; the ISO form fails, the day-first form gives 5 March, and the time passes at the
// second try, without seconds.
std::optional<QDateTime> DataDaTesto(const QString& testo) {
    const QString s = testo.trimmed();
    const qsizetype spazio = s.indexOf(QRegularExpression(QStringLiteral("[ T]")));
    const QString parteData = spazio < 0 ? s : s.left(spazio);
    const QString parteOra = spazio < 0 ? QString() : s.mid(spazio + 1).trimmed();
    QDate data = QDate::fromString(parteData, QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid())
        data = QDate::fromString(parteData, QStringLiteral("d/M/yyyy"));
    if (!data.isValid())
        return std::nullopt;
    QTime ora(0, 0);
    // A missing time means midnight, but one that is there and cannot be read voids the whole date
    // rather than being dropped.
    if (!parteOra.isEmpty()) {
        ora = QTime::fromString(parteOra, QStringLiteral("H:mm:ss"));
        if (!ora.isValid())
            ora = QTime::fromString(parteOra, QStringLiteral("H:mm"));
        if (!ora.isValid())
            return std::nullopt;
    }
    return QDateTime(data, ora);
}

// Dates and Booleans are written in forms that DataDaTesto and BoolDaTesto can read again. A date
// and time at midnight loses its time part, which DataDaTesto restores as midnight.
QString TestoDa(const QVariant& valore) {
    switch (valore.typeId()) {
    case QMetaType::QString:
        return valore.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(valore.toByteArray());
    case QMetaType::Bool:
        return valore.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = valore.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return valore.toString();
    }
}

// Being noreturn, it can end a switch case: the dbLongBinary case of ConvertiValore relies on it
// not to run on into the default.
[[noreturn]] void Rifiuta(ErroreDb::Numero numero, const DefinizioneCampo& campo) {
    throw ErroreDb(numero, campo.nome);
}

QVariant ConvertiIntero(const DefinizioneCampo& campo, double numero) {
    const double intero = std::nearbyint(numero); // half to even, as CInt and CLng
    // The limits start as those of dbLong and are narrowed for the two smaller types.
    double minimo = -2147483648.0;
    double massimo = 2147483647.0;
    if (campo.tipo == dbByte) {
        minimo = 0.0;
        massimo = 255.0;
    } else if (campo.tipo == dbInteger) {
        minimo = -32768.0;
        massimo = 32767.0;
    }
    // Checked after rounding and before the cast: for a dbByte 255.4 becomes 255 and passes, 255.5
    // becomes 256 and is refused. Casting a double beyond the range of int would be undefined
    // behaviour.
    if (intero < minimo || intero > massimo)
        Rifiuta(ErroreDb::OverflowNumerico, campo);
    return QVariant(static_cast<int>(intero));
}

QVariant ConvertiNumero(const DefinizioneCampo& campo, const QVariant& valore) {
    const std::optional<double> numero = NumeroDa(valore);
    if (!numero)
        Rifiuta(ErroreDb::ConversioneTipo, campo);
    switch (campo.tipo) {
    case dbByte:
    case dbInteger:
    case dbLong:
        return ConvertiIntero(campo, *numero);
    case dbSingle:
        // The range comes before the cast, since a double too large for a float has no defined
        // conversion.
        if (std::fabs(*numero) > static_cast<double>(FLT_MAX))
            Rifiuta(ErroreDb::OverflowNumerico, campo);
        return QVariant(static_cast<float>(*numero));
    case dbCurrency:
        if (std::fabs(*numero) > MassimoCurrency)
            Rifiuta(ErroreDb::OverflowNumerico, campo);
        // Rounded to four decimals by way of whole ten-thousandths: 1.23456 becomes 12345.6, then
        // 12346, then 1.2346. The result is still a double.
        return QVariant(std::nearbyint(*numero * 10000.0) / 10000.0);
    default:
        return QVariant(*numero);
    }
}

QVariant ConvertiData(const DefinizioneCampo& campo, const QVariant& valore) {
    QDateTime data;
    if (valore.typeId() == QMetaType::QDateTime)
        data = valore.toDateTime();
    else if (valore.typeId() == QMetaType::QDate)
        data = QDateTime(valore.toDate(), QTime(0, 0));
    else if (valore.typeId() == QMetaType::QString)
        data = DataDaTesto(valore.toString()).value_or(QDateTime());
    // One check serves every failure: an unsupported kind, a number included, and an unreadable
    // text both leave the default QDateTime, which is invalid.
    if (!data.isValid())
        Rifiuta(ErroreDb::ConversioneTipo, campo);
    // Milliseconds are cut, not rounded: 10:20:30.750 is kept as 10:20:30, the same precision that
    // TestoDa writes.
    const QTime ora = data.time();
    return QDateTime(data.date(), QTime(ora.hour(), ora.minute(), ora.second()));
}

// Numbers are compared with zero without rounding, so 0.4 is true.
QVariant ConvertiBoolean(const DefinizioneCampo& campo, const QVariant& valore) {
    std::optional<bool> vero;
    if (valore.typeId() == QMetaType::Bool)
        vero = valore.toBool();
    else if (valore.typeId() == QMetaType::QString)
        vero = BoolDaTesto(valore.toString());
    else if (const auto numero = NumeroDa(valore))
        vero = *numero != 0.0;
    if (!vero)
        Rifiuta(ErroreDb::ConversioneTipo, campo);
    return QVariant(*vero);
}

} // namespace

// The requested size matters for dbText alone, where zero or less gives 255. The 0 of dbMemo and
// dbLongBinary is no limit: ConvertiValore checks the length of dbText only.
int DimensioneTipo(TipoCampo tipo, int dimensioneRichiesta) {
    switch (tipo) {
    case dbBoolean:
    case dbByte:
        return 1;
    case dbInteger:
        return 2;
    case dbLong:
    case dbSingle:
        return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate:
        return 8;
    case dbText:
        return dimensioneRichiesta > 0 ? dimensioneRichiesta : 255;
    case dbLongBinary:
    case dbMemo:
        return 0;
    }
    return 0;
}

bool TipoValido(int tipo) {
    // Two ranges, because the numbers between dbDate and dbText are not accepted; the test rests
    // on the numeric order of the enumeration.
    return (tipo >= dbBoolean && tipo <= dbDate) || (tipo >= dbText && tipo <= dbMemo);
}

QVariant ConvertiValore(const DefinizioneCampo& campo, const QVariant& valore) {
    // Null is let through for every type before any check. Blank text is not Null: a text field
    // takes it, while a number, a date or a Boolean refuses it.
    if (valore.isNull())
        return {};
    switch (campo.tipo) {
    case dbText:
    case dbMemo: {
        // Text given as text, as the readers and forms give it, is kept as it came.
        if (valore.typeId() == QMetaType::QString) {
            // The type was checked just above, so the string can be read in place without a copy.
            // Its length counts UTF-16 units, and a text too long is refused, not shortened.
            const auto* testo = static_cast<const QString*>(valore.constData());
            if (campo.tipo == dbText && testo->size() > campo.dimensione)
                Rifiuta(ErroreDb::CampoTroppoPiccolo, campo);
            return valore;
        }
        if (!valore.canConvert<QString>())
            Rifiuta(ErroreDb::ConversioneTipo, campo);
        const QString testo = TestoDa(valore);
        // The length is that of the text produced: in a dbText of size 4 a Boolean true fits as
        // "True", while "False" is refused.
        if (campo.tipo == dbText && testo.size() > campo.dimensione)
            Rifiuta(ErroreDb::CampoTroppoPiccolo, campo);
        return testo;
    }
    case dbBoolean:
        return ConvertiBoolean(campo, valore);
    case dbDate:
        return ConvertiData(campo, valore);
    case dbLongBinary:
        if (valore.typeId() == QMetaType::QByteArray)
            return valore.toByteArray();
        if (valore.typeId() == QMetaType::QString)
            return valore.toString().toUtf8();
        Rifiuta(ErroreDb::ConversioneTipo, campo);
    default:
        return ConvertiNumero(campo, valore);
    }
}

// A SQLite column may hold a value of another kind than the declared one, so each case tests what
// really came before converting it.
QVariant ValoreLetto(TipoCampo tipo, const QVariant& grezzo) {
    if (grezzo.isNull())
        return {};
    const bool numerico =
        grezzo.typeId() == QMetaType::LongLong || grezzo.typeId() == QMetaType::Double;
    switch (tipo) {
    case dbBoolean:
        if (numerico)
            return QVariant(grezzo.toDouble() != 0.0);
        if (const auto vero = BoolDaTesto(grezzo.toString()))
            return QVariant(*vero);
        return grezzo;
    case dbByte:
    case dbInteger:
    case dbLong:
        if (grezzo.typeId() == QMetaType::LongLong) {
            const qint64 n = grezzo.toLongLong();
            // An integer too wide for an int, such as 3000000000, stays a LongLong instead of
            // wrapping. The narrower limits of dbByte and dbInteger are not applied on reading.
            if (n >= INT32_MIN && n <= INT32_MAX)
                return QVariant(static_cast<int>(n));
        }
        return grezzo;
    case dbSingle:
        return numerico ? QVariant(static_cast<float>(grezzo.toDouble())) : grezzo;
    case dbCurrency:
    case dbDouble:
        // A whole number may be stored as an integer; it is given as a double, so that the field
        // has one kind of value whatever the storage.
        return numerico ? QVariant(grezzo.toDouble()) : grezzo;
    case dbDate:
        if (grezzo.typeId() == QMetaType::QString) {
            if (const auto data = DataDaTesto(grezzo.toString()))
                return *data;
        }
        return grezzo;
    case dbText:
    case dbMemo:
        return numerico ? QVariant(grezzo.toString()) : grezzo;
    case dbLongBinary:
        return grezzo.typeId() == QMetaType::QString ? QVariant(grezzo.toString().toUtf8())
                                                     : grezzo;
    }
    return grezzo;
}

// Each name must be one that DaTipoDichiarato turns back into the same type, so a change here
// needs its match there. Only VARCHAR carries the field's size.
QString TipoDichiarato(const DefinizioneCampo& campo) {
    switch (campo.tipo) {
    case dbBoolean:
        return QStringLiteral("BOOLEAN");
    case dbByte:
        return QStringLiteral("TINYINT");
    case dbInteger:
        return QStringLiteral("SMALLINT");
    case dbLong:
        return QStringLiteral("INTEGER");
    case dbCurrency:
        return QStringLiteral("CURRENCY");
    case dbSingle:
        return QStringLiteral("FLOAT");
    case dbDouble:
        return QStringLiteral("DOUBLE");
    case dbDate:
        return QStringLiteral("DATETIME");
    case dbText:
        return QStringLiteral("VARCHAR(%1)").arg(campo.dimensione);
    case dbLongBinary:
        return QStringLiteral("BLOB");
    case dbMemo:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

DefinizioneCampo DaTipoDichiarato(const QString& nome, const QString& dichiarato) {
    DefinizioneCampo campo;
    campo.nome = nome;
    // The declared type says nothing about empty strings, so they start as allowed.
    campo.vuotoAmmesso = true;
    const QString tipo = dichiarato.trimmed().toUpper();
    // Only a length in brackets makes a dbText: "varchar(20)" gives size 20, while a bare
    // "VARCHAR" goes on to the last branch and becomes dbMemo.
    static const QRegularExpression testo(QStringLiteral("^(VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
    if (const auto m = testo.match(tipo); m.hasMatch()) {
        campo.tipo = dbText;
        campo.dimensione = m.captured(2).toInt();
        return campo;
    }
    // The order counts: TINYINT and SMALLINT are matched whole before the search for "INT", which
    // would make them dbLong as it does INTEGER and BIGINT. A name that nothing matches becomes
    // dbMemo.
    if (tipo == QLatin1String("BOOLEAN"))
        campo.tipo = dbBoolean;
    else if (tipo == QLatin1String("TINYINT"))
        campo.tipo = dbByte;
    else if (tipo == QLatin1String("SMALLINT"))
        campo.tipo = dbInteger;
    else if (tipo.contains(QLatin1String("INT")))
        campo.tipo = dbLong;
    else if (tipo == QLatin1String("CURRENCY"))
        campo.tipo = dbCurrency;
    else if (tipo == QLatin1String("FLOAT"))
        campo.tipo = dbSingle;
    else if (tipo.contains(QLatin1String("DOUB")) || tipo.contains(QLatin1String("REAL")))
        campo.tipo = dbDouble;
    else if (tipo.startsWith(QLatin1String("DATE")))
        campo.tipo = dbDate;
    else if (tipo.contains(QLatin1String("BLOB")))
        campo.tipo = dbLongBinary;
    else
        campo.tipo = dbMemo;
    // dbText has already returned with its own length, so the 0 passed here never turns into 255.
    campo.dimensione = DimensioneTipo(campo.tipo, 0);
    return campo;
}

} // namespace gravo::db
