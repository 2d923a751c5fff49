/*
 * Builds and parses the texts that the record editors exchange with the book: choice lists, dates,
 * deed references, coordinates and identifiers. Each function works only on its arguments and
 * keeps no state, apart from tables and patterns built once on first use. Dates and references
 * come in pairs, one function taking the record's field apart and the other composing it.
 */
#include "pregeo/core/campi_editori.h"

#include "app/core/testo_data.h"

#include <QRegularExpression>

namespace gravo {

namespace {

// The end value is included when the step lands on it: Codici(20, 88, 2) gives "20", "22" up to
// "88". The step must be positive for the loop to end.
QStringList Codici(int da, int a, int passo) {
    QStringList codici;
    for (int c = da; c <= a; c += passo)
        codici.append(QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')));
    return codici;
}

} // namespace

QString UnisciCampi(const QStringList& campi) {
    QString testo;
    for (const QString& campo : campi)
        testo += campo + QLatin1Char('|');
    return testo;
}

QStringList TitoliProfessionali() {
    return {QStringLiteral("AGROTECNICO"),        QStringLiteral("ARCHITETTO"),
            QStringLiteral("DOTTORE IN AGRARIA"), QStringLiteral("GEOMETRA"),
            QStringLiteral("INGEGNERE"),          QStringLiteral("PERITO AGRARIO"),
            QStringLiteral("PERITO EDILE")};
}

QStringList PrecisioniLineari() {
    return {QStringLiteral("10"), QStringLiteral("100")};
}

QStringList PrecisioniAngolari() {
    return {QStringLiteral("100"), QStringLiteral("20")};
}

const std::vector<TipoAggiornamento>& TipiAggiornamento() {
    static const std::vector<TipoAggiornamento> tipi = {
        {QStringLiteral("FRazionamento (FR)"), QStringLiteral("FR")},
        {QStringLiteral("Mappale per nuova Costr. (MC)"), QStringLiteral("MC")},
        {QStringLiteral("Mappale per Ampliamento (MA)"), QStringLiteral("MA")},
        {QStringLiteral("mod. 26 per fabbr. rurale (26)"), QStringLiteral("26")},
        {QStringLiteral("PArticellare (PA)"), QStringLiteral("PA")},
    };
    return tipi;
}

QStringList AttendibilitaCompleta() {
    return Codici(1, 12, 1) + Codici(20, 88, 2);
}

QStringList AttendibilitaRiferimento() {
    return Codici(20, 88, 2);
}

QStringList AttendibilitaAltimetrica() {
    return Codici(1, 4, 1);
}

QString DataMostrata(const QString& campo) {
    if (campo.isEmpty())
        return {};
    // Cuts by position without checking that the digits form a date.
    return campo.left(2) + QLatin1Char('/') + campo.mid(2, 2) + QLatin1Char('/') + campo.right(4);
}

std::optional<QString> DataRecord(const QString& testo) {
    // An empty string inside the optional means a cleared date, distinct from nullopt for refused
    // text.
    if (testo.isEmpty())
        return QString();
    const std::optional<QDate> data = LeggiData(testo);
    if (!data)
        return std::nullopt;
    return data->toString(QStringLiteral("ddMMyyyy"));
}

RiferimentoAtto LeggiRiferimento(const QString& campo) {
    RiferimentoAtto r;
    r.anno = campo.left(4);
    const QString resto = campo.mid(4);
    // Only the first "=" splits: "2023145=A=B" gives anno "2023", protocollo "145" and
    // identificativo "A=B".
    const qsizetype uguale = resto.indexOf(QLatin1Char('='));
    if (uguale < 0) {
        r.protocollo = resto;
        return r;
    }
    r.protocollo = resto.left(uguale);
    r.identificativo = resto.mid(uguale + 1);
    return r;
}

QString ScriviRiferimento(const RiferimentoAtto& r) {
    // The "=" is written even with an empty identifier, so "2023145" comes back as "2023145=".
    return r.anno + r.protocollo + QLatin1Char('=') + r.identificativo;
}

QString CoordinataPunto(const QString& testo) {
    QString coordinata = testo;
    coordinata.replace(QLatin1Char(','), QLatin1Char('.'));
    // Tested after the comma is replaced, so "12,5" becomes "12.5" and gets no added decimals.
    if (!coordinata.isEmpty() && !coordinata.contains(QLatin1Char('.')))
        coordinata += QStringLiteral(".000");
    return coordinata;
}

bool IdentificativoFiducialeValido(const QString& identificativo) {
    static const QRegularExpression forma(
        QStringLiteral("^PF[0-9]{2}/[0-9]{3}[0-9A-Za-z]/[A-Za-z][0-9]{3}$"));
    return forma.match(identificativo).hasMatch();
}

bool IdentificativoUtenteValido(const QString& identificativo) {
    // The "*" lets an empty identifier pass.
    static const QRegularExpression forma(QStringLiteral("^[0-9-]*$"));
    return forma.match(identificativo).hasMatch();
}

} // namespace gravo
