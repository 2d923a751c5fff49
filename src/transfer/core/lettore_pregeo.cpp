#include "transfer/core/lettore_pregeo.h"

#include "app/core/stato_programma.h"
#include "app/core/strumenti_testo.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

#include <QStringList>
#include <cmath>

namespace gravo {

namespace {

// Records 1 and 2 need at most their first seven fields; a longer line is read by its first
// fourteen, as if it ended at its 13th separator.
constexpr int SeparatoriMassimi = 13;
constexpr auto ZenitOrizzontale = "100.0000"; // a level sight
const RegoleLettore RegolePregeo{Ripetizioni::Sostituite, true, LunghezzaNome, LunghezzaDescrizione,
                                 Riduzione::Fornita};

// The fields before the last "|" of a record; what follows it is not used.
class Record {
public:
    explicit Record(const QString& riga) {
        QString testo = riga;
        separatori_ =
            std::min(DividiStringa(testo, QStringLiteral("|"), campi_), SeparatoriMassimi);
    }

    int separatori() const { return separatori_; }
    double tipo() const { return Val(campo(0)); }
    QString campo(int k) const { return k < separatori_ ? campi_[k] : QString(); }
    QString nome(int k) const { return campo(k).trimmed().left(LunghezzaNome); }
    QString numero(int k) const { return campo(k).left(LunghezzaNumero).trimmed(); }
    QString nota(int k) const { return campo(k).left(LunghezzaDescrizione); }

private:
    QStringList campi_;
    int separatori_ = 0;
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
    } else if (n == 6 || n == 7) {
        lettura.zenit = r.numero(3);
        lettura.distanza = r.numero(4);
        if (n == 7)
            lettura.altezzaPrisma = r.numero(5);
        const double d = ValoreNumero(lettura.distanza);
        const double z = ValoreNumero(lettura.zenit) / 200.0 * PiGrecoProgramma;
        lettura.distanzaOrizzontale = TreDecimali(d * std::sin(z));
        lettura.dislivello = TreDecimali(d * std::cos(z));
    }
    // Any other form: no zenith, distance or height, rather than the previous reading's.
    if (n >= 4)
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
