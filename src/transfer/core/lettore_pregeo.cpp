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
#include <optional>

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

// PREGEO 8 tells its reading forms apart by their field count alone: a station or reading
// record of another count, or that goes on after its last "|", was cut or is another record,
// and read by its separators it would put a zenith where the distance goes, or a distance in
// the note.
void ControllaForma(const Record& r) {
    const bool stazione = r.tipo() == 1.0;
    const int campi = r.campi();
    const QString coda = r.coda().trimmed();
    if (coda.isEmpty() && (stazione ? campi == 3 : campi >= 4 && campi <= 6))
        return;
    QString testo =
        (stazione ? QStringLiteral("la stazione ha ") : QStringLiteral("la lettura ha ")) +
        Campi(campi);
    if (!coda.isEmpty())
        testo += QStringLiteral(" e \"") + coda + QStringLiteral("\" dopo l'ultimo \"|\"");
    throw Errore(ErroreStruttura,
                 testo + QStringLiteral(": ") +
                     (stazione ? QStringLiteral("le stazioni del libretto ne hanno 3")
                               : QStringLiteral("le letture del libretto ne hanno 4, 5 o 6")) +
                     QStringLiteral(", ciascuno seguito da \"|\""));
}

// PREGEO 7 has one form, read by place: a station's identifier in field 1, a reading's point,
// direction, distance and note in fields 1 to 4, whatever the line holds after them, and a
// field the line does not reach is empty. Text after the last "|" is not read; where it stands
// in the place of a reading's distance or note (one that lost its "|") the reading goes in
// without it, and the line is named to the user.
bool TestoNonLetto(const Record& r) {
    return r.campi() < 4 && !r.coda().trimmed().isEmpty();
}

// A PREGEO 7 station whose identifier lost its "|" goes in without a name, as the book is read,
// and the readings under it are passed over with no station to go under: the line and the
// count of those readings are named to the user, who would otherwise miss them unawares.
class StazioniNonLette {
public:
    explicit StazioniNonLette(DestinazioneLetture& destinazione) : destinazione_(destinazione) {}

    // A station line, which ends the count of the one before.
    void Stazione(const Record& r, int riga) {
        Chiudi();
        if (r.campi() < 1 && !r.coda().trimmed().isEmpty())
            aperta_ = StazioneNonLetta{riga, 0};
    }
    // A reading passed over for want of a station.
    void Lettura() {
        if (aperta_)
            ++aperta_->letture;
    }
    void Chiudi() {
        if (aperta_)
            destinazione_.SegnalaStazioneNonLetta(*aperta_);
        aperta_.reset();
    }

private:
    DestinazioneLetture& destinazione_;
    std::optional<StazioneNonLetta> aperta_;
};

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
    StazioniNonLette nonLette(destinazione);
    for (const RigaTesto& riga : LeggiFileTesto(percorso)) {
        const Record record(riga.testo);
        AllaPosizione(PosizioneRiga(riga.numero), [&] {
            if (record.tipo() == 1.0) {
                if (pregeo8)
                    ControllaForma(record);
                else
                    nonLette.Stazione(record, riga.numero);
                stazione = record.nome(1);
                destinazione.ScriviRigaStazione(stazione, pregeo8 ? record.numero(2) : QString());
            } else if (record.tipo() == 2.0 && stazione.isEmpty()) {
                // A reading is looked at only under a station: one before the first, or under
                // a station without a name, is passed over whatever its shape.
                nonLette.Lettura();
            } else if (record.tipo() == 2.0) {
                if (pregeo8)
                    ControllaForma(record);
                else if (TestoNonLetto(record))
                    destinazione.SegnalaTestoNonLetto(riga.numero);
                LetturaStrumento lettura =
                    pregeo8 ? LetturaPregeo8(record) : LetturaPregeo7(record);
                lettura.stazione = stazione;
                destinazione.ScriviRigaLettura(lettura, RegolePregeo);
            }
        });
    }
    nonLette.Chiudi();
}

} // namespace

void LeggiPregeo8(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    LeggiPregeo(percorso, destinazione, true);
}

void LeggiPregeo7(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    LeggiPregeo(percorso, destinazione, false);
}

} // namespace gravo
