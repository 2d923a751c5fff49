/*
 * Reads files in which each value stands on its own line behind a two-character label.
 * LeggiEtichette matches the start of a line against a table of labels and passes the rest to
 * LettoreEtichette::Valore, which gathers values until a station or point label closes the record.
 * Archivia then writes the record to the destination. The two formats differ in their tables
 * alone; the gathering is shared.
 */
#include "transfer/core/lettore_etichette.h"

#include "platform/testo/file_testo.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

#include <span>

namespace gravo {

namespace {

const RegoleLettore RegoleEtichette{Ripetizioni::Sostituite, false, LunghezzaNome, 24,
                                    Riduzione::Calcolata};

enum class Voce {
    Stazione,
    AltezzaStrumento,
    Descrizione,
    Punto,
    AltezzaPrisma,
    Azimut,
    Zenit,
    Distanza,
};

struct Etichetta {
    const char* testo;
    // Counted from 1, so the code cuts at colonna - 1: "St 101" with column 4 is cut at index 3
    // and gives "101".
    int colonna; // where the value begins, from 1
    Voce voce;
};

constexpr Etichetta EtichetteGeoNIK[] = {
    {"St", 4, Voce::Stazione}, {"Hs", 4, Voce::AltezzaStrumento}, {"Is", 4, Voce::Descrizione},
    {"Pt", 4, Voce::Punto},    {"hp", 4, Voce::AltezzaPrisma},    {"Az", 5, Voce::Azimut},
    {"Zn", 5, Voce::Zenit},    {"Dt", 5, Voce::Distanza},         {"Ip", 4, Voce::Descrizione},
};

constexpr Etichetta EtichetteTrimble[] = {
    {"2=", 3, Voce::Stazione}, {"3=", 3, Voce::AltezzaStrumento}, {"4=", 3, Voce::Descrizione},
    {"5=", 3, Voce::Punto},    {"6=", 3, Voce::AltezzaPrisma},    {"7=", 3, Voce::Azimut},
    {"8=", 3, Voce::Zenit},    {"9=", 3, Voce::Distanza},
};

class LettoreEtichette {
public:
    explicit LettoreEtichette(DestinazioneLetture& destinazione) : destinazione_(destinazione) {}

    void Valore(Voce voce, const QString& valore);
    // Stores the station or point gathered so far and empties its values.
    void Archivia();

private:
    DestinazioneLetture& destinazione_;
    QString stazione_; // stays for the readings that follow
    // Tells Archivia which kind of record is open. It starts false with an empty point name, so
    // the first station or point label finds nothing to store.
    bool recordStazione_ = false;
    QString altezzaStrumento_;
    LetturaStrumento lettura_; // the point's values; its station is set when it is stored
};

void LettoreEtichette::Valore(Voce voce, const QString& valore) {
    switch (voce) {
    case Voce::Stazione:
        // The open record must be stored before its name and kind are overwritten; in the other
        // order the previous point would be written as a station or under the new station's name.
        Archivia();
        stazione_ = valore.trimmed();
        recordStazione_ = true;
        break;
    case Voce::Punto:
        Archivia();
        lettura_.punto = valore.trimmed();
        recordStazione_ = false;
        break;
    case Voce::AltezzaStrumento:
        altezzaStrumento_ = valore;
        break;
    case Voce::Descrizione:
        lettura_.descrizione = valore;
        break;
    case Voce::AltezzaPrisma:
        lettura_.altezzaPrisma = valore;
        break;
    case Voce::Azimut:
        lettura_.azimut = valore;
        break;
    case Voce::Zenit:
        lettura_.zenit = valore;
        break;
    case Voce::Distanza:
        lettura_.distanza = valore;
        break;
    }
}

// Writes at most one row, then empties the values so that none leaks into the next record;
// stazione_ is kept. For St 100, Hs 1.55, Pt 7, the Pt label writes station 100 with height 1.55,
// and point 7 waits for the next station or point label or the end of the file. A record without a
// name is dropped.
void LettoreEtichette::Archivia() {
    if (recordStazione_) {
        if (!stazione_.isEmpty())
            destinazione_.ScriviRigaStazione(stazione_, altezzaStrumento_);
    } else if (!lettura_.punto.isEmpty()) {
        lettura_.stazione = stazione_;
        lettura_.descrizione = lettura_.descrizione.left(24);
        destinazione_.ScriviRigaLettura(lettura_, RegoleEtichette);
    }
    altezzaStrumento_.clear();
    lettura_ = LetturaStrumento{};
}

void LeggiEtichette(const QString& percorso, std::span<const Etichetta> etichette,
                    DestinazioneLetture& destinazione) {
    LettoreEtichette lettore(destinazione);
    const std::vector<RigaTesto> righe = LeggiFileTesto(percorso);
    for (const RigaTesto& riga : righe) {
        const QString etichetta = riga.testo.left(2);
        for (const Etichetta& e : etichette) {
            // The comparison is exact, case included. A line whose label is not in the table
            // matches nothing and is passed over.
            if (etichetta != QLatin1String(e.testo))
                continue;
            // A station or point label also stores the record before it, so the position given
            // here is then the line of the new label, not one of the stored record's lines. A line
            // that ends before the value's column gives an empty value.
            AllaPosizione(PosizioneRiga(riga.numero),
                          [&] { lettore.Valore(e.voce, riga.testo.mid(e.colonna - 1)); });
            break;
        }
    }
    // The last record is stored at the end of the file.
    const int ultima = righe.empty() ? 0 : righe.back().numero;
    // With no lines at all the position is 0 and Archivia finds no record to write.
    AllaPosizione(PosizioneRiga(ultima), [&] { lettore.Archivia(); });
}

} // namespace

void LeggiGeoNIK(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    LeggiEtichette(percorso, EtichetteGeoNIK, destinazione);
}

void LeggiTrimble(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    LeggiEtichette(percorso, EtichetteTrimble, destinazione);
}

} // namespace gravo
