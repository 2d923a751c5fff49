#include "transfer/core/lettore_pentax.h"

#include "app/core/strumenti_testo.h"
#include "platform/testo/file_testo.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

#include <QStringList>

namespace gravo {

namespace {

constexpr int CampiRiga = 21;
constexpr qsizetype LunghezzaMinima = 10; // shorter lines cannot hold an observation
const RegoleLettore RegolePentax{Ripetizioni::Sostituite, true, LunghezzaNome, 24,
                                 Riduzione::Calcolata};

// The fields of a line cut at every single blank: two blanks in a row give an empty field.
QStringList Campi(const QString& riga) {
    QString testo = riga;
    QStringList campi;
    DividiStringa(testo, QStringLiteral(" "), campi);
    campi.resize(CampiRiga);
    return campi;
}

// The description's words are fields 9 to 13, joined by one blank.
QString Descrizione(const QStringList& campi) {
    return campi.mid(9, 5).join(u' ').trimmed().left(24);
}

void Osservazione(const QString& riga, DestinazioneLetture& destinazione) {
    const QStringList campi = Campi(riga);
    destinazione.ScriviRigaStazione(campi[0], campi[4]);
    LetturaStrumento lettura;
    lettura.stazione = campi[0];
    lettura.punto = campi[1];
    lettura.descrizione = Descrizione(campi);
    lettura.altezzaPrisma = campi[5];
    lettura.zenit = campi[6];
    lettura.azimut = campi[7];
    lettura.distanza = campi[8];
    destinazione.ScriviRigaLettura(lettura, RegolePentax);
}

} // namespace

void LeggiPentax(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    for (const RigaTesto& riga : LeggiFileTesto(percorso)) {
        if (riga.testo.size() < LunghezzaMinima || riga.testo.trimmed().isEmpty())
            continue;
        AllaPosizione(PosizioneRiga(riga.numero), [&] { Osservazione(riga.testo, destinazione); });
    }
}

} // namespace gravo
