#include "transfer/core/lettore_pregeo.h"

#include "app/core/stato_programma.h"
#include "app/core/strumenti_testo.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace gravo {

namespace {

constexpr auto ZenitOrizzontale = "100.0000"; // a level sight
const RegoleLettore RegolePregeo{Ripetizioni::Sostituite, true, LunghezzaNome, LunghezzaDescrizione,
                                 Riduzione::Fornita};

// The fields before the last "|" of a record; what follows it is the record's tail, which a
// whole record leaves empty.
class Record {
public:
    explicit Record(const QString& riga) {
        QString testo = riga;
        separatori_ = DividiStringa(testo, QStringLiteral("|"), campi_);
    }

    int separatori() const { return separatori_; }
    // The record's own fields, the type left out: S1|1.550|CHIODO| has three.
    int campi() const { return std::max(separatori_ - 1, 0); }
    QString coda() const { return campi_.value(separatori_); }
    double tipo() const { return Val(campo(0)); }
    QString campo(int k) const { return k < separatori_ ? campi_[k] : QString(); }
    QString nome(int k) const { return campo(k).trimmed().left(LunghezzaNome); }
    // Whole: the store writes a number longer than its 14 characters by its own rule, never
    // as a cut that would read as another value.
    QString numero(int k) const { return campo(k).trimmed(); }
    QString nota(int k) const { return campo(k).left(LunghezzaDescrizione); }

private:
    QStringList campi_;
    int separatori_ = 0;
};

QString Campi(int numero) {
    return numero == 1 ? QStringLiteral("1 campo") : QStringLiteral("%1 campi").arg(numero);
}

// A station or reading record whose field count its format does not have, or that goes on
// after its last "|", was cut or is another record: read by its separators it would put a
// zenith where the distance goes, or a distance in the note.
void ControllaForma(const Record& r, bool pregeo8) {
    const bool stazione = r.tipo() == 1.0;
    const int campi = r.campi();
    const QString coda = r.coda().trimmed();
    bool ammessa = false;
    QString forme;
    if (stazione) {
        ammessa = pregeo8 ? campi == 3 : campi >= 1 && campi <= 3;
        forme = pregeo8 ? QStringLiteral("le stazioni del libretto ne hanno 3")
                        : QStringLiteral("le stazioni del libretto ne hanno da 1 a 3");
    } else {
        // A PREGEO 7 reading without a note may end at its distance.
        ammessa = pregeo8 ? campi >= 4 && campi <= 6 : campi == 3 || campi == 4;
        forme = pregeo8 ? QStringLiteral("le letture del libretto ne hanno 4, 5 o 6")
                        : QStringLiteral("le letture del libretto di PREGEO 7 ne hanno 3 o 4");
    }
    if (ammessa && coda.isEmpty())
        return;
    QString testo =
        (stazione ? QStringLiteral("la stazione ha ") : QStringLiteral("la lettura ha ")) +
        Campi(campi);
    if (!coda.isEmpty())
        testo += QStringLiteral(" e \"") + coda + QStringLiteral("\" dopo l'ultimo \"|\"");
    throw Errore(ErroreStruttura, testo + QStringLiteral(": ") + forme +
                                      QStringLiteral(", ciascuno seguito da \"|\""));
}

QString TreDecimali(double valore) {
    return Format(valore, QStringLiteral("###0.000"), u'.');
}

// The reading of a PREGEO 8 record, by its number of separators.
LetturaStrumento LetturaPregeo8(const Record& r) {
    LetturaStrumento lettura;
    lettura.punto = r.nome(1);
    lettura.azimut = r.numero(2);
    const int n = r.separatori();
    if (n == 5) {
        lettura.zenit = QString::fromLatin1(ZenitOrizzontale);
        lettura.distanza = r.numero(3);
        lettura.distanzaOrizzontale = lettura.distanza;
    } else {
        lettura.zenit = r.numero(3);
        lettura.distanza = r.numero(4);
        if (n == 7)
            lettura.altezzaPrisma = r.numero(5);
        if (lettura.distanza.isEmpty()) {
            // Angles alone: nothing to reduce, and no height difference without a distance.
        } else if (lettura.zenit.isEmpty()) {
            // No zenith: the distance as read, as a reading of four fields gives it, and no
            // height difference rather than one made up from a zenith of 0.
            lettura.distanzaOrizzontale = lettura.distanza;
        } else {
            const double d = ValoreNumero(lettura.distanza);
            const double z = ValoreNumero(lettura.zenit) / 200.0 * PiGrecoProgramma;
            lettura.distanzaOrizzontale = TreDecimali(d * std::sin(z));
            lettura.dislivello = TreDecimali(d * std::cos(z));
        }
    }
    lettura.descrizione = r.nota(n - 1);
    return lettura;
}

LetturaStrumento LetturaPregeo7(const Record& r) {
    LetturaStrumento lettura;
    lettura.punto = r.nome(1);
    lettura.azimut = r.numero(2);
    lettura.distanza = r.numero(3);
    lettura.zenit = QString::fromLatin1(ZenitOrizzontale);
    lettura.distanzaOrizzontale = lettura.distanza;
    lettura.descrizione = r.nota(4);
    return lettura;
}

void LeggiPregeo(const QString& percorso, DestinazioneLetture& destinazione, bool pregeo8) {
    QString stazione;
    for (const RigaTesto& riga : LeggiFileTesto(percorso)) {
        const Record record(riga.testo);
        AllaPosizione(PosizioneRiga(riga.numero), [&] {
            if (record.tipo() == 1.0 || record.tipo() == 2.0)
                ControllaForma(record, pregeo8);
            if (record.tipo() == 1.0) {
                stazione = record.nome(1);
                destinazione.ScriviRigaStazione(stazione, pregeo8 ? record.numero(2) : QString());
            } else if (record.tipo() == 2.0 && !stazione.isEmpty()) {
                LetturaStrumento lettura =
                    pregeo8 ? LetturaPregeo8(record) : LetturaPregeo7(record);
                lettura.stazione = stazione;
                destinazione.ScriviRigaLettura(lettura, RegolePregeo);
            }
        });
    }
}

} // namespace

void LeggiPregeo8(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    LeggiPregeo(percorso, destinazione, true);
}

void LeggiPregeo7(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    LeggiPregeo(percorso, destinazione, false);
}

} // namespace gravo
