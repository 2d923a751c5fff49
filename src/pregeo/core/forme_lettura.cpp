/*
 * Rewrites reading records from one of their three layouts to another, one text at a time or over
 * the selected rows of the book grid. LeggiValori spreads a reading of any known form over one
 * common set of values, filling in what the form lacks, and ConvertiLettura joins those that the
 * requested form takes. RiduciLetture first walks the selection without changing it, to collect
 * the rows to name and learn whether values would be lost; it then asks if need be, writes, and
 * gives its message last.
 */
#include "pregeo/core/forme_lettura.h"

#include "app/core/formatta_riga.h"
#include "app/core/testi_numerici.h"
#include "platform/interazione/interazione.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/numeri_runtime.h"
#include "pregeo/core/campi_editori.h"
#include "pregeo/core/comandi_libretto.h"
#include "pregeo/core/griglia_libretto.h"

#include <cmath>

namespace gravo {

namespace {

// The conversion of gon to radians keeps the value of pi it has always used for the reduced
// distance, not the program-wide 3.141592654.
constexpr double PiGreco = 3.14159265358979;

// The values of a reading, whatever its form.
struct ValoriLettura {
    QString punto, azimut, zenit, distanza, altezza, ridotta, nota;
};

std::optional<ValoriLettura> LeggiValori(const QString& campi) {
    const FormaLettura forma = FormaDiLettura(campi);
    if (forma == FormaLettura::Sconosciuta)
        return std::nullopt;
    const PezziRecord p = DividiCampi(campi);
    // The height starts as "0.000" for the two forms that have none; the six-field branch below
    // replaces it with the record's own text.
    ValoriLettura v{p.Campo(1), p.Campo(2), {}, {}, QStringLiteral("0.000"), {}, {}};
    if (forma == FormaLettura::AzimutDistanzaRidotta) {
        v.zenit = QStringLiteral("100.0000");
        // On a horizontal sight the slope and the reduced distance are equal, so one text serves
        // both, carried without reformatting.
        v.distanza = v.ridotta = p.Campo(3);
        v.nota = p.Campo(4);
        return v;
    }
    v.zenit = p.Campo(3);
    v.distanza = p.Campo(4);
    if (forma == FormaLettura::AzimutZenitDistanzaAltezza) {
        v.altezza = p.Campo(5);
        v.nota = p.Campo(6);
    } else {
        v.nota = p.Campo(5);
    }
    v.ridotta = DistanzaRidotta(v.zenit, v.distanza);
    return v;
}

// The counts include the point name and the note. ConversionePerdeValori relies on their order: a
// form with fewer fields holds fewer values.
int NumeroCampi(FormaLettura forma) {
    switch (forma) {
    case FormaLettura::AzimutDistanzaRidotta:
        return 4;
    case FormaLettura::AzimutZenitDistanza:
        return 5;
    case FormaLettura::AzimutZenitDistanzaAltezza:
        return 6;
    case FormaLettura::Sconosciuta:
        break;
    }
    return 0;
}

// A zenith or distance the conversion can take: a number, not an empty field.
bool MisuraLeggibile(const QString& testo) {
    const QString numero = NormalizzaNumero(testo);
    return !numero.isEmpty() && NumeroLeggibile(numero);
}

bool Lettura(const ModelloGriglia& lavori, int riga) {
    return lavori.TextMatrix(riga, 0) == QLatin1String(RecordLettura);
}

// A reading of the book's own: PREGEO keeps those of `agg`, and a save would not write their
// conversion.
bool LetturaPropria(const ModelloGriglia& lavori, int riga) {
    return Lettura(lavori, riga) && !RigaAggiunta(lavori, riga);
}

} // namespace

FormaLettura FormaDelPulsante(const QString& chiave) {
    if (chiave == QLatin1String("due"))
        return FormaLettura::AzimutDistanzaRidotta;
    if (chiave == QLatin1String("tre"))
        return FormaLettura::AzimutZenitDistanza;
    if (chiave == QLatin1String("quattro"))
        return FormaLettura::AzimutZenitDistanzaAltezza;
    return FormaLettura::Sconosciuta;
}

QString DistanzaRidotta(const QString& zenit, const QString& distanza) {
    if (!MisuraLeggibile(zenit) || !MisuraLeggibile(distanza))
        return {};
    // The zenith is in gon, 200 to the half turn: 50 gon and 100 m give 100 * sin(pi/4) = 70.711,
    // while 100 gon leaves the distance as it is.
    const double ridotta =
        Val(NormalizzaNumero(distanza)) * std::sin(Val(NormalizzaNumero(zenit)) / 200.0 * PiGreco);
    // Format 'f' keeps a very large or tiny product out of exponent notation, and its ten decimals
    // leave the rounding to three to the mask. Blanks in the formatted text are then removed, as
    // the field takes the bare number.
    const EsitoRiga esito = FormattaRiga(QStringLiteral("###0.000"),
                                         QString::number(ridotta, 'f', 10), NumeroLargo::Intero);
    return QString(esito.riga).remove(QLatin1Char(' '));
}

std::optional<QString> ConvertiLettura(const QString& campi, FormaLettura verso) {
    const std::optional<ValoriLettura> v = LeggiValori(campi);
    if (!v)
        return std::nullopt;
    // A reading already in the requested form comes back as the very same text, so RiduciLetture
    // sees no change in it.
    if (FormaDiLettura(campi) == verso)
        return campi;
    switch (verso) {
    case FormaLettura::AzimutDistanzaRidotta:
        // The computed distance makes a round trip inexact in its text: a reduced distance "12.5"
        // goes out to five fields with zenith "100.0000" and comes back as "12.500".
        return UnisciCampi({v->punto, v->azimut, v->ridotta, v->nota});
    case FormaLettura::AzimutZenitDistanza:
        return UnisciCampi({v->punto, v->azimut, v->zenit, v->distanza, v->nota});
    case FormaLettura::AzimutZenitDistanzaAltezza:
        return UnisciCampi({v->punto, v->azimut, v->zenit, v->distanza, v->altezza, v->nota});
    case FormaLettura::Sconosciuta:
        break;
    }
    return std::nullopt;
}

bool ConversioneSenzaMisure(const QString& campi, FormaLettura verso) {
    const FormaLettura forma = FormaDiLettura(campi);
    if (forma == FormaLettura::Sconosciuta || forma == verso)
        return false;
    // A four-field reading has one measure to check, the distance in field 3, since its zenith is
    // supplied by the conversion; the longer forms have the zenith in field 3 and the slope
    // distance in field 4.
    const PezziRecord p = DividiCampi(campi);
    if (forma == FormaLettura::AzimutDistanzaRidotta)
        return !MisuraLeggibile(p.Campo(3));
    return !MisuraLeggibile(p.Campo(3)) || !MisuraLeggibile(p.Campo(4));
}

bool ConversionePerdeValori(const QString& campi, FormaLettura verso) {
    const FormaLettura forma = FormaDiLettura(campi);
    return forma != FormaLettura::Sconosciuta && NumeroCampi(verso) < NumeroCampi(forma);
}

bool RiduciLetture(ModelloGriglia& lavori, const SelezioneRighe& selezione, FormaLettura verso,
                   Interazione& interazione) {
    // The selection is held to the rows under the header and inside the grid; when none remain,
    // both loops are skipped and the result is false.
    const int prima = std::max(selezione.Prima(), lavori.FixedRows());
    const int ultima = std::min(selezione.Ultima(), lavori.Rows() - 1);
    bool perde = false;
    QStringList aggiunte;
    QStringList altre;
    QStringList senzaMisure;
    for (int r = prima; r <= ultima; ++r) {
        if (!Lettura(lavori, r))
            continue;
        const QString campi = lavori.TextMatrix(r, 1);
        // Tested before the form and the loss of values, so that a reading from `agg` cannot raise
        // the question.
        if (RigaAggiunta(lavori, r)) {
            // Named only when the button would have changed it.
            if (FormaDiLettura(campi) != verso)
                aggiunte.append(QStringLiteral("riga %1 (punto %2)")
                                    .arg(r)
                                    .arg(DividiCampi(campi).Campo(1).trimmed()));
            continue;
        }
        if (FormaDiLettura(campi) == FormaLettura::Sconosciuta)
            altre.append(
                QStringLiteral("riga %1 (%2 campi)").arg(r).arg(DividiCampi(campi).conteggio));
        else if (ConversioneSenzaMisure(campi, verso))
            senzaMisure.append(QStringLiteral("riga %1 (punto %2)")
                                   .arg(r)
                                   .arg(DividiCampi(campi).Campo(1).trimmed()));
        perde = perde || ConversionePerdeValori(campi, verso);
    }
    // No row has been written yet, so a No leaves the grid untouched, and the message is not shown
    // either.
    if (perde && !interazione.domanda(QString::fromUtf8(DomandaPerdeValori)))
        return false;
    bool cambiate = false;
    for (int r = prima; r <= ultima; ++r) {
        if (!LetturaPropria(lavori, r))
            continue;
        const QString campi = lavori.TextMatrix(r, 1);
        const std::optional<QString> nuovi = ConvertiLettura(campi, verso);
        // Unknown forms give no text and equal texts are not written back, so the result is true
        // only for a real change.
        if (nuovi && *nuovi != campi) {
            lavori.setTextMatrix(r, 1, *nuovi);
            cambiate = true;
        }
    }
    QStringList parti;
    if (!aggiunte.isEmpty())
        parti.append(QString::fromUtf8(AvvisoRigheAggiunte) + QLatin1Char('\n') +
                     aggiunte.join(QLatin1Char('\n')));
    if (!altre.isEmpty())
        parti.append(QStringLiteral("Le letture hanno 4, 5 o 6 campi: queste righe sono rimaste "
                                    "come erano:\n") +
                     altre.join(QLatin1Char('\n')));
    if (!senzaMisure.isEmpty())
        parti.append(QStringLiteral("Letture senza zenit o distanza leggibile: i campi che ne "
                                    "derivano sono rimasti vuoti:\n") +
                     senzaMisure.join(QLatin1Char('\n')));
    if (!parti.isEmpty())
        interazione.messaggio(parti.join(QStringLiteral("\n\n")));
    return cambiate;
}

} // namespace gravo
