/*
 * Edits a reading in one of three forms, one per tab, with 4, 5 or 6 fields. All forms share the
 * same boxes: a tab change first converts their contents, then shows or hides the zenith and
 * target height. `scheda_` holds the last accepted tab, the form the boxes are in, and composing
 * writes just the fields of the current tab.
 */
#include "pregeo/ui/frm_riga2.h"

#include "app/core/testi_numerici.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"
#include "pregeo/core/campi_editori.h"
#include "pregeo/core/forme_lettura.h"

#include <QGroupBox>
#include <QLabel>

namespace gravo {

QString MessaggioLetturaNonAperta(int campi) {
    return QStringLiteral("La lettura ha %1 campi: si possono modificare solo letture di 4, 5 o "
                          "6 campi. La riga resta com'è.")
        .arg(campi);
}

// To be asked before construction. An empty text passes, since it opens a blank reading.
bool FrmRiga2::Apribile(const QString& campi) {
    return campi.isEmpty() || FormaDiLettura(campi) != FormaLettura::Sconosciuta;
}

FrmRiga2::FrmRiga2(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                   const QString& campi)
    : ModuloRiga(stato, interazione, parent, QStringLiteral("Libretto PREGEO - Riga 2"), campi,
                 {QStringLiteral("Azimut+dist.rid"), QStringLiteral("Azimut+Zenith+Dist.incl."),
                  QStringLiteral("Azimut+Zenith+Dist.incl.+Hp")}) {
    setObjectName(QStringLiteral("FrmRiga2"));
    QGroupBox* punto = Cornice(QStringLiteral("Punto osservato"), 0, 0);
    CasellaInCornice({QStringLiteral("AOL"), 16, QStringLiteral(" Identificativo del punto:")},
                     punto, 0);
    CasellaInCornice({QStringLiteral("SOL"), 9, QStringLiteral(" Direzione azimutale:")}, punto, 1);
    CasellaInCornice({QStringLiteral("SOL"), 9, QStringLiteral(" Direzione zenitale:")}, punto, 2);
    CasellaInCornice({QStringLiteral("SOL"), 9, QStringLiteral(" Distanza inclinata:")}, punto, 3);
    CasellaInCornice({QStringLiteral("SOL"), 7, QStringLiteral(" Altezza mira:")}, punto, 4);
    CasellaInCornice({QStringLiteral("AOL"), 40, QStringLiteral(" Nota:")},
                     Cornice(QStringLiteral("Nota (max 40 caratteri)"), 1, 0), 0);
    Impagina();

    const int n = Record().conteggio;
    int scheda = Ridotta;
    if (!campi.isEmpty()) {
        RiempiCasella(Punto, 1);
        RiempiCasella(Azimut, 2);
        // The note is the last field in every form, hence field n below; the fields between
        // azimuth and note depend on the count. With 4, field 3 is the distance; with 5 or 6,
        // field 3 is the zenith and field 4 the distance.
        if (n == 4) {
            RiempiCasella(Distanza, 3);
        } else {
            RiempiCasella(Zenit, 3);
            RiempiCasella(Distanza, 4);
            if (n == 6)
                RiempiCasella(AltezzaMira, 5);
        }
        RiempiCasella(Nota, n);
        // 4, 5 and 6 fields give tabs 0, 1 and 2, in the order of the titles passed to the base
        // class.
        scheda = n - 4;
    }
    TabStrip1()->setCurrentIndex(scheda);
    ApplicaScheda(scheda);
    scheda_ = scheda;
    // Connected last, so that selecting the record's own tab above does not start a conversion of
    // boxes already in that form.
    connect(TabStrip1(), &QTabBar::currentChanged, this, [this](int s) { CambiaScheda(s); });
}

void FrmRiga2::CambiaScheda(int scheda) {
    if (ritorno_ || scheda == scheda_)
        return;
    if (!ConvertiCaselle(scheda_, scheda)) {
        // The tab strip has already moved when the signal arrives, so a refused change must move
        // it back. That emits the signal again, and the flag makes the nested call return at once.
        ritorno_ = true;
        TabStrip1()->setCurrentIndex(scheda_);
        ritorno_ = false;
        return;
    }
    scheda_ = scheda;
    ApplicaScheda(scheda);
}

namespace {

FormaLettura FormaDellaScheda(int scheda) {
    switch (scheda) {
    case FrmRiga2::Ridotta:
        return FormaLettura::AzimutDistanzaRidotta;
    case FrmRiga2::Inclinata:
        return FormaLettura::AzimutZenitDistanza;
    default:
        return FormaLettura::AzimutZenitDistanzaAltezza;
    }
}

// Blank text is ruled out here explicitly, because a reduction needs a value that was really
// written.
bool NumeroScritto(const QString& testo) {
    return !testo.trimmed().isEmpty() && NumeroLeggibile(testo);
}

} // namespace

// Rewrites the boxes from form `da` to form `a`. On false no box has been touched, since every
// refusal comes before the first write; the caller then restores the tab.
bool FrmRiga2::ConvertiCaselle(int da, int a) {
    const QString zenit = CampoCasella(Zenit);
    const QString distanza = CampoCasella(Distanza);
    const QString altezza = CampoCasella(AltezzaMira);
    const bool distanzaVuota = distanza.trimmed().isEmpty();
    // Reducing a distance needs both zenith and distance as numbers. With no distance there is
    // nothing to reduce, so a half-filled reading may still change form.
    if (a == Ridotta && !distanzaVuota && (!NumeroScritto(zenit) || !NumeroScritto(distanza))) {
        interazione_.messaggio(
            QString::fromUtf8(AvvisoRiduzioneImpossibile).arg(TabStrip1()->tabText(da)));
        return false;
    }
    // A zenith other than a horizontal sight's is gone once the distance is reduced: back in a
    // form with a zenith, the reading is a horizontal sight of the reduced distance.
    if (da != Ridotta && a == Ridotta && !zenit.trimmed().isEmpty() &&
        Val(NormalizzaNumero(zenit)) != 100.0 &&
        !interazione_.domanda(QString::fromUtf8(DomandaCambioForma)))
        return false;
    // The reading as the boxes hold it, in the form of tab `da`, converted by the buttons' rule.
    QStringList campi = {CampoCasella(Punto), CampoCasella(Azimut)};
    // The fields must match the form `da` exactly, as the count identifies it: `Ridotta` gives 4,
    // with the zenith 5, with the target height too 6.
    if (da != Ridotta)
        campi.append(zenit);
    campi.append(distanza);
    if (da == ConAltezza)
        campi.append(altezza);
    campi.append(CampoCasella(Nota));
    const std::optional<QString> convertita =
        ConvertiLettura(UnisciCampi(campi), FormaDellaScheda(a));
    if (!convertita)
        return false;
    const PezziRecord nuovi = DividiCampi(*convertita);
    // Point, azimuth and note are the same in every form, so only zenith, distance and target
    // height are ever written back.
    const auto metti = [this](int casella, const QString& testo) {
        if (Testo(casella) != testo)
            ImpostaTesto(casella, testo);
    };
    if (a == Ridotta) {
        // A distance left empty stays empty, whatever the conversion puts in that field. The
        // zenith box keeps its old text while hidden; the change back to a form with a zenith
        // overwrites it.
        metti(Distanza, distanzaVuota ? QString() : nuovi.Campo(3));
    } else {
        metti(Zenit, nuovi.Campo(3));
        metti(Distanza, distanzaVuota ? QString() : nuovi.Campo(4));
        // A target height the box still holds, hidden by a form without it, comes back.
        if (a == ConAltezza && altezza.trimmed().isEmpty())
            metti(AltezzaMira, nuovi.Campo(5));
    }
    return true;
}

// Changes only what is seen: hidden boxes keep their text, and their labels stay in place,
// disabled.
void FrmRiga2::ApplicaScheda(int scheda) {
    Dati(Zenit)->setVisible(scheda != Ridotta);
    Deslbl(Zenit)->setEnabled(scheda != Ridotta);
    Deslbl(Distanza)->setText(scheda == Ridotta ? QStringLiteral(" Distanza ridotta:")
                                                : QStringLiteral(" Distanza inclinata:"));
    Dati(AltezzaMira)->setVisible(scheda == ConAltezza);
    Deslbl(AltezzaMira)->setEnabled(scheda == ConAltezza);
}

QString FrmRiga2::ComponiCampi() const {
    // The tab decides the field count, so the record reopens on the same tab; text left in a
    // hidden box is not written.
    const int scheda = TabStrip1()->currentIndex();
    QStringList campi = {CampoCasella(Punto), CampoCasella(Azimut)};
    if (scheda != Ridotta)
        campi.append(CampoCasella(Zenit));
    campi.append(CampoCasella(Distanza));
    if (scheda == ConAltezza)
        campi.append(CampoCasella(AltezzaMira));
    campi.append(CampoCasella(Nota));
    // The text after the record's last "|" is no field of the form: given back as it came.
    return UnisciCampi(campi) + Record().pezzi.value(Record().conteggio);
}

} // namespace gravo
