/*
 * Tells the two MEMOTOP layouts apart and decodes the record one itself. The first non-blank line
 * picks the path, and a listing is handed on by path for its own reader to load again. Otherwise
 * each line is split, padded to a fixed width and dispatched on its first field. Station records
 * set the name that later readings take, so lines must be processed in file order.
 */
#include "transfer/core/lettore_memotop.h"

#include "app/core/strumenti_testo.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/file_testo.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

#include <QStringList>

namespace gravo {

namespace {

constexpr int CampiMassimi = 12;
const RegoleLettore RegoleMemotop{};

bool RigaVuota(const QString& riga) {
    return riga.trimmed().isEmpty();
}

// The first line that is not empty tells the record file from the listing.
bool FileDiRecord(const std::vector<RigaTesto>& righe) {
    for (const RigaTesto& riga : righe) {
        if (!RigaVuota(riga.testo))
            return riga.testo.toUpper().startsWith(QStringLiteral("L|"));
    }
    // An empty file, or one of blank lines alone, is treated as a listing.
    return false;
}

QStringList CampiRecord(const QString& riga) {
    QString testo = riga;
    QStringList campi;
    const int ultimo = DividiStringa(testo, QString(QChar(29)), campi);
    // `ultimo` is the index of the last field: 12 fields give 11 and pass, 13 give 12 and are
    // refused.
    if (ultimo >= CampiMassimi)
        throw Errore(ErroreTroppiCampi, QStringLiteral("il record ha più di 12 campi"));
    for (int i = 0; i < ultimo; ++i)
        campi[i] = campi[i].trimmed();
    // Short records are padded so that Record can index fixed positions; a missing field reads as
    // empty.
    while (campi.size() < CampiMassimi)
        campi.append(QString());
    return campi;
}

// `stazione` belongs to the caller and outlives the call: an S| record replaces it, and P| records
// copy it, empty if none came before.
void Record(const QString& riga, QString& stazione, DestinazioneLetture& destinazione,
            Interazione& interazione) {
    const QStringList campi = CampiRecord(riga);
    if (campi[0] == QStringLiteral("L|"))
        return;
    if (campi[0] == QStringLiteral("S|")) {
        stazione = campi[1];
        destinazione.ScriviRigaStazione(stazione, campi[3]);
    } else if (campi[0] == QStringLiteral("P|")) {
        LetturaStrumento lettura;
        lettura.stazione = stazione;
        lettura.punto = campi[1];
        lettura.descrizione = campi[2];
        lettura.altezzaPrisma = campi[3];
        lettura.azimut = campi[4];
        lettura.zenit = campi[5];
        lettura.distanza = campi[6];
        destinazione.ScriviRigaLettura(lettura, RegoleMemotop);
    } else {
        interazione.beep();
    }
}

} // namespace

void LeggiMemotop(const QString& percorso, DestinazioneLetture& destinazione,
                  Interazione& interazione) {
    const std::vector<RigaTesto> righe = LeggiFileTesto(percorso);
    if (!FileDiRecord(righe)) {
        LeggiMemotopListato(percorso, destinazione);
        return;
    }
    QString stazione;
    for (const RigaTesto& riga : righe) {
        if (riga.testo.startsWith(QChar(4)))
            break;
        if (RigaVuota(riga.testo))
            continue;
        AllaPosizione(PosizioneRiga(riga.numero),
                      [&] { Record(riga.testo, stazione, destinazione, interazione); });
    }
}

} // namespace gravo
