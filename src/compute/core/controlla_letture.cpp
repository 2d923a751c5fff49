/*
 * Words the outcome of comparing a leg's fore and back readings. The two ControllaLetture
 * overloads only gather the readings into a pair of LetturaLato; Controlla passes the pair to
 * ConfrontaReciproche and has Riga build one line for each quantity out of tolerance. Nothing is
 * kept between calls.
 */
#include "compute/core/controlla_letture.h"

#include "compute/core/letture_reciproche.h"
#include "compute/core/misure_rilievo.h"
#include "compute/core/testi_poligonale.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {

namespace {

namespace T = testi_poligonale;

// Trailing spaces are cut from both names so that they leave no gaps inside the sentence.
QString Riga(const char* inizio, const QString& a, const QString& b, double scarto,
             const ImpostazioniControllo& imp) {
    return QString::fromUtf8(inizio) + SenzaSpaziFinali(a) +
           QString::fromUtf8(T::StazioniCongiunzione) + SenzaSpaziFinali(b) +
           QString::fromUtf8(T::DifferenzaEditor) +
           Format(scarto, QString::fromUtf8(T::FiguraDifferenzaEditor), imp.separatore);
}

QString Controlla(const LetturaLato& avanti, const LetturaLato& indietro, const QString& a,
                  const QString& b, const ImpostazioniControllo& imp) {
    const bool modoI = imp.ModoCalcolo == QStringLiteral("I");
    const auto confronto = ConfrontaReciproche(avanti, indietro, modoI, imp.Tolleranza);
    // Without a result there are no differences to read, so this text is returned alone.
    if (!confronto) {
        return QString::fromUtf8(T::ZenitaleNullo);
    }
    QString messaggio;
    // Both quantities can be out at once. The height line carries its own line break so that the
    // distance line can follow it; when only the height is out, the text ends with that break.
    if (confronto->dislivelloFuori) {
        messaggio = Riga(T::ErroreDislivello, a, b, confronto->scartoDislivello, imp) +
                    QStringLiteral("\r\n");
    }
    if (confronto->distanzaFuori) {
        messaggio += Riga(T::ErroreDistanza, a, b, confronto->scartoDistanza, imp);
    }
    return messaggio;
}

} // namespace

QString ControllaLetture(const StazionePoligonale& precedente, const StazionePoligonale& stazione,
                         const ImpostazioniControllo& imp) {
    // The fore readings come from the station the leg leaves and the back readings from the one it
    // reaches, so swapping the arguments would pair readings of different legs.
    const LetturaLato avanti{LeggiMisura(precedente.H_Strum), precedente.A_H_Prisma,
                             precedente.A_Distanza, precedente.A_ZhDisl};
    const LetturaLato indietro{LeggiMisura(stazione.H_Strum), stazione.I_H_Prisma,
                               stazione.I_Distanza, stazione.I_ZhDisl};
    return Controlla(avanti, indietro, precedente.Vertice, stazione.Vertice, imp);
}

QString ControllaLetture(const VerticeIsolato& vertice, float altezzaLancio,
                         const ImpostazioniControllo& imp) {
    // One vertex record holds both sets of readings. The launching height arrives as a number,
    // while the vertex's own height still has to go through LeggiMisura.
    const LetturaLato avanti{altezzaLancio, vertice.A_H_Prisma, vertice.A_Distanza,
                             vertice.A_ZhDisl};
    const LetturaLato indietro{LeggiMisura(vertice.H_Strum), vertice.I_H_Prisma, vertice.I_Distanza,
                               vertice.I_ZhDisl};
    return Controlla(avanti, indietro, vertice.Lanciato_da, vertice.Vertice, imp);
}

} // namespace gravo
