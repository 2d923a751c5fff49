#include "pregeo/ui/frm_riga0.h"

#include "app/core/tabelle_modulo.h"
#include "app/ui/f6.h"
#include "platform/twips.h"
#include "pregeo/core/campi_editori.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace gravo {

namespace {

// Field 2 of the municipalities' table: the name.
constexpr int CampoNomeComune = 2;

} // namespace

FrmRiga0::FrmRiga0(StatoProgramma& stato, Interazione& interazione, QWidget* parent,
                   const QString& campi)
    : ModuloRiga(stato, interazione, parent, QStringLiteral("Libretto PREGEO - Riga 0"), campi) {
    setObjectName(QStringLiteral("FrmRiga0"));
    QGroupBox* archiviazione = Cornice(QStringLiteral("Archiviazione"), 0, 0);
    CasellaInCornice({QStringLiteral("TOLD+"), 10, QStringLiteral(" Data:")}, archiviazione, 0);
    CasellaInCornice({QStringLiteral("LOL"), 6, QStringLiteral(" Protocollo:")}, archiviazione, 1);
    QGroupBox* catasto = Cornice(QStringLiteral("Identificativo Catastale"), 1, 0);
    CasellaInCornice({QStringLiteral("AOLB2802"), 4, QStringLiteral(" Codice comune"), true},
                     catasto, 0);
    CasellaInCornice({QStringLiteral("IOL"), 4, QStringLiteral(" Foglio catastale")}, catasto, 1);
    CasellaInCornice({QStringLiteral("AOL"), 60, QStringLiteral(" Particelle")}, catasto, 2);
    QGroupBox* tecnico = Cornice(QStringLiteral("Tecnico Redattore"), 2, 0);
    CasellaInCornice({QStringLiteral("AOL"), 19, QStringLiteral(" Tecnico")}, tecnico, 0);
    combo1_ = ElencoInCornice(QStringLiteral("Combo1"), QStringLiteral(" Titolo"),
                              TitoliProfessionali(), tecnico, 1);
    CasellaInCornice({QStringLiteral("AOL"), 14, QString()}, tecnico, 1);
    Dati(TitoloLetto)->hide();
    CasellaInCornice({QStringLiteral("AOL"), 20, QStringLiteral(" Provincia")}, tecnico, 2);
    // The name beside the code is as wide as the longest municipality names.
    Ombra(CodiceComune)
        ->setMinimumWidth(Ombra(CodiceComune)->fontMetrics().horizontalAdvance(QString(30, u'n')));
    Impagina();
    if (Record().conteggio < 2)
        return;
    RiempiCasella(Data, 1, DataMostrata(Record().Campo(1)));
    for (int i = Protocollo; i <= Provincia; ++i)
        RiempiCasella(i, i + 1);
    // Compared as written: a title in other case selects nothing.
    RiempiElenco(combo1_, 7, TitoliProfessionali().indexOf(Record().Campo(7)));
}

QString FrmRiga0::ComponiCampi() const {
    if (!CampiIniziali().isEmpty() && Record().conteggio < 2 && NullaScritto())
        return CampiIniziali(); // not read, and nothing typed in its place: back as it came
    const QString campoData =
        Intatta(Data) ? CampoCasella(Data) : DataRecord(Testo(Data)).value_or(Testo(Data));
    const QString foglio =
        Intatta(Foglio) ? CampoCasella(Foglio) : FoglioIntestazione(Testo(Foglio));
    return UnisciCampi({campoData, CampoCasella(Protocollo), CampoCasella(CodiceComune), foglio,
                        CampoCasella(Particelle), CampoCasella(Tecnico),
                        CampoElenco(combo1_, combo1_->currentText()), CampoCasella(Provincia)}) +
           Coda(8);
}

bool FrmRiga0::NullaScritto() const {
    for (int i = Data; i <= Provincia; ++i)
        if (!Testo(i).isEmpty())
            return false;
    return combo1_->currentIndex() < 0;
}

// Every box left shows the name of the municipality whose code is in its box; a code not in the
// archive shows no name and is accepted.
bool FrmRiga0::UscitaCasella(int casella) {
    if (!ModuloRiga::UscitaCasella(casella))
        return false;
    ImpostaOmbra(CodiceComune,
                 CercaValore(stato_, NumeroCodiciComuni, Testo(CodiceComune), CampoNomeComune));
    return true;
}

void FrmRiga0::DoppioClicCasella(int casella) {
    if (casella != CodiceComune)
        return;
    const QWidget* dati = Dati(casella);
    const QPoint accanto(TwipsDaPixel(x() + dati->mapTo(this, QPoint(dati->width(), 0)).x()),
                         TwipsDaPixel(y() + dati->mapTo(this, QPoint(0, 0)).y()));
    // The header's code prefix is empty: the editor takes nothing from the book's rows.
    const QString codice =
        ScegliCodiceF6(stato_, interazione_, Tag(casella), accanto, QString(), this);
    if (!codice.isEmpty())
        ImpostaTesto(casella, codice);
}

} // namespace gravo
