/*
 * Rebuilds readings from a stream in which each token carries one piece of data, told apart by its
 * first character. `LeggiCicloGettoni` feeds the tokens in file order to a `CicloGettoni`, which
 * remembers the current station and the reading being collected, and hands rows to the destination
 * as they become complete. `Concludi` must follow the last token, or a reading still open would be
 * lost.
 */
#include "transfer/core/ciclo_gettoni.h"

#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

namespace gravo {

namespace {

const RegoleLettore RegoleGettoni{Ripetizioni::Conservate, false, LunghezzaNome,
                                  LunghezzaDescrizione, Riduzione::ZenitNulloDaFile};

class CicloGettoni {
public:
    CicloGettoni(const FormatoGettoni& formato, DestinazioneLetture& destinazione)
        : formato_(formato), destinazione_(destinazione) {}

    void Gestisci(const Gettone& gettone);
    void Concludi();

private:
    void ScriviLettura();

    const FormatoGettoni& formato_;
    DestinazioneLetture& destinazione_;
    QString stazione_;
    LetturaStrumento lettura_;
    bool aperta_ = false;
    // Byte of the "+" token that opened the reading, kept because at the end of the file no
    // current token is left to name in an error.
    long long posizioneApertura_ = 0;
};

void CicloGettoni::Gestisci(const Gettone& gettone) {
    switch (gettone.codice().unicode()) {
    // This only changes the current station; its row is written when the height token ")" arrives,
    // so the name must come first.
    case u'\'':
        stazione_ = gettone.valore();
        break;
    case u')':
        destinazione_.ScriviRigaStazione(stazione_, formato_.altezza(gettone));
        break;
    // The open reading is written before it is cleared; the fresh `LetturaStrumento` keeps the
    // measures and description of one point from passing to the next.
    case u'+':
        if (aperta_)
            ScriviLettura();
        lettura_ = LetturaStrumento{};
        lettura_.punto = gettone.valore();
        aperta_ = true;
        posizioneApertura_ = gettone.posizione;
        break;
    case u' ':
        formato_.misura(gettone, lettura_);
        break;
    case u'*':
        lettura_.descrizione = gettone.valore();
        break;
    case u',':
        lettura_.altezzaPrisma = formato_.altezza(gettone);
        ScriviLettura();
        // Closed after the write, so that the next "+" or the end of the file does not write the
        // same reading again.
        aperta_ = false;
        break;
    // Other codes are passed over, and so is an empty token, whose code is the null character.
    default:
        break;
    }
}

// A reading still open at a new station is written under the station current when it is
// written, as the recorders expect.
void CicloGettoni::ScriviLettura() {
    lettura_.stazione = stazione_;
    destinazione_.ScriviRigaLettura(lettura_, RegoleGettoni);
}

// A last reading without its "," token is written with an empty prism height, and an error in it
// names the byte where it was opened.
void CicloGettoni::Concludi() {
    if (aperta_)
        AllaPosizione(PosizioneByte(posizioneApertura_), [&] { ScriviLettura(); });
}

} // namespace

void LeggiCicloGettoni(const QString& percorso, const FormatoGettoni& formato,
                       DestinazioneLetture& destinazione) {
    CicloGettoni ciclo(formato, destinazione);
    // The whole file is read and split before the first token is handled, so a file that cannot be
    // opened fails before anything is written, and its error carries no byte position.
    for (const Gettone& gettone : LeggiGettoni(percorso))
        AllaPosizione(PosizioneByte(gettone.posizione), [&] { ciclo.Gestisci(gettone); });
    ciclo.Concludi();
}

} // namespace gravo
