#include "transfer/core/lettore_gts600.h"

#include "app/core/strumenti_testo.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

#include <QStringList>

namespace gravo {

namespace {

constexpr int CampiDati = 11;
constexpr int ColonnaDati = 9;
// The point name is kept whole in the key; `Punto` takes its first six characters. An empty
// point stays empty (stored as "*").
const RegoleLettore RegoleConDistanza{Ripetizioni::Conservate, false, 6, LunghezzaDescrizione,
                                      Riduzione::Calcolata};
// A reading of angles alone has no distance to reduce: in mode "R" both values stay empty.
const RegoleLettore RegoleSoloAngoli{Ripetizioni::Conservate, false, 6, LunghezzaDescrizione,
                                     Riduzione::Fornita};

// The data fields from column 9, each without its blanks; a record of more is read by its
// first eleven.
QStringList Dati(const QString& riga) {
    QString testo = riga.mid(ColonnaDati - 1);
    QStringList campi;
    DividiStringa(testo, QStringLiteral(","), campi);
    campi.resize(CampiDati);
    for (QString& campo : campi)
        campo = campo.trimmed();
    return campi;
}

// "UNITS   M,G": metres and gon. Degrees (D) or any other angle unit would be stored and
// computed as gon.
void ControllaUnita(const QStringList& dati) {
    const QString unita = dati[1].toUpper();
    if (unita.isEmpty() || unita == QStringLiteral("G"))
        return;
    const QString nome = unita == QStringLiteral("D") ? QStringLiteral("gradi")
                                                      : QStringLiteral("un'unità diversa dal gon");
    throw Errore(ErroreFormatoRifiutato, QStringLiteral("la riga UNITS indica angoli in ") + nome +
                                             QStringLiteral(" (") + dati[1] +
                                             QStringLiteral("); il programma legge solo angoli "
                                                            "in gon"));
}

class LettoreGTS600 {
public:
    explicit LettoreGTS600(DestinazioneLetture& destinazione) : destinazione_(destinazione) {}

    void Riga(const QString& riga, int numero);

private:
    void Misura(const QStringList& dati, bool conDistanza, int numero);

    DestinazioneLetture& destinazione_;
    QString stazione_;
    QString punto_;
    QString altezzaPrisma_;
};

void LettoreGTS600::Riga(const QString& riga, int numero) {
    const QString codice = riga.left(5).toUpper();
    if (codice.startsWith(QStringLiteral("STN"))) {
        const QStringList dati = Dati(riga);
        stazione_ = dati[0];
        destinazione_.ScriviRigaStazione(stazione_, dati[1]);
    } else if (codice.startsWith(QStringLiteral("SS")) || codice.startsWith(QStringLiteral("BS"))) {
        const QStringList dati = Dati(riga);
        punto_ = dati[0];
        altezzaPrisma_ = dati[1];
    } else if (codice.startsWith(QStringLiteral("HV"))) {
        Misura(Dati(riga), false, numero);
    } else if (codice.startsWith(QStringLiteral("SD"))) {
        Misura(Dati(riga), true, numero);
    } else if (codice == QStringLiteral("UNITS")) {
        ControllaUnita(Dati(riga));
    }
}

void LettoreGTS600::Misura(const QStringList& dati, bool conDistanza, int numero) {
    if (stazione_.trimmed().isEmpty())
        throw ArrestoImportazione(QString::fromUtf8(TestoStazioneMancante) +
                                  QString::number(numero));
    LetturaStrumento lettura;
    lettura.stazione = stazione_;
    lettura.punto = punto_;
    lettura.altezzaPrisma = altezzaPrisma_;
    lettura.azimut = dati[0];
    lettura.zenit = dati[1];
    if (conDistanza) {
        lettura.distanza = dati[2];
        destinazione_.ScriviRigaLettura(lettura, RegoleConDistanza);
    } else {
        destinazione_.ScriviRigaLettura(lettura, RegoleSoloAngoli);
    }
}

} // namespace

void LeggiGTS600(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    LettoreGTS600 lettore(destinazione);
    for (const RigaTesto& riga : LeggiFileTesto(percorso))
        AllaPosizione(PosizioneRiga(riga.numero), [&] { lettore.Riga(riga.testo, riga.numero); });
}

} // namespace gravo
