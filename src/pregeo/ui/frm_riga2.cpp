#include "pregeo/ui/frm_riga2.h"

#include "pregeo/core/campi_editori.h"

#include <QGroupBox>
#include <QLabel>

namespace gravo {

QString MessaggioLetturaNonAperta(int campi) {
    return QStringLiteral("La lettura ha %1 campi: si possono modificare solo letture di 4, 5 o "
                          "6 campi. La riga resta com'è.")
        .arg(campi);
}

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
    connect(TabStrip1(), &QTabBar::currentChanged, this, [this](int s) { ApplicaScheda(s); });

    const int n = Record().conteggio;
    int scheda = Ridotta;
    if (!campi.isEmpty()) {
        RiempiCasella(Punto, 1);
        RiempiCasella(Azimut, 2);
        if (n == 4) {
            RiempiCasella(Distanza, 3);
        } else {
            RiempiCasella(Zenit, 3);
            RiempiCasella(Distanza, 4);
            if (n == 6)
                RiempiCasella(AltezzaMira, 5);
        }
        RiempiCasella(Nota, n);
        scheda = n - 4;
    }
    TabStrip1()->setCurrentIndex(scheda);
    ApplicaScheda(scheda);
}

void FrmRiga2::ApplicaScheda(int scheda) {
    Dati(Zenit)->setVisible(scheda != Ridotta);
    Deslbl(Zenit)->setEnabled(scheda != Ridotta);
    Deslbl(Distanza)->setText(scheda == Ridotta ? QStringLiteral(" Distanza ridotta:")
                                                : QStringLiteral(" Distanza inclinata:"));
    Dati(AltezzaMira)->setVisible(scheda == ConAltezza);
    Deslbl(AltezzaMira)->setEnabled(scheda == ConAltezza);
}

QString FrmRiga2::ComponiCampi() const {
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
