/*
 * Turns comma-separated survey lines into station rows and readings for the store. Each line is
 * first checked for a declared angle unit, then split into a fixed number of fields and dispatched
 * on its code. The reader object lives for the whole file because a side shot does not carry its
 * station: it takes the one from the latest ST record.
 */
#include "transfer/core/lettore_nikon.h"

#include "app/core/strumenti_testo.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

#include <QRegularExpression>
#include <QStringList>

namespace gravo {

namespace {

constexpr int CampiRiga = 12;
const RegoleLettore RegoleNikon{Ripetizioni::Sostituite, true, 6, 24, Riduzione::Calcolata};

// Every field but the last loses its blanks; the last (the point code of a side shot) keeps
// them. A line of more fields is read by its first twelve.
QStringList Campi(const QString& riga) {
    QString testo = riga;
    QStringList campi;
    const int ultimo = DividiStringa(testo, QStringLiteral(","), campi);
    for (int i = 0; i < ultimo; ++i)
        campi[i] = campi[i].trimmed();
    // Short lines gain empty fields and long ones are cut, so every index below 12 is valid. With
    // seven commas, fields 0 to 6 are trimmed and field 7 keeps its blanks.
    campi.resize(CampiRiga);
    return campi;
}

// The download's comment lines state the angle unit ("CO,Angle Units: Gons"); degrees or any
// other unit would be stored and computed as gon.
void ControllaUnita(const QString& riga) {
    // Static, so the pattern is built once although every line is tested against it.
    static const QRegularExpression unita(
        QStringLiteral("^\\s*CO\\s*,\\s*Angle\\s+Units?\\s*:\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch trovata = unita.match(riga);
    if (!trovata.hasMatch())
        return;
    const QString nome = trovata.captured(1).trimmed();
    // Prefixes are compared, so "Gons" and "Grads" both pass, as does a line that names no unit;
    // "Degrees" throws.
    if (nome.isEmpty() || nome.startsWith(QStringLiteral("gon"), Qt::CaseInsensitive) ||
        nome.startsWith(QStringLiteral("grad"), Qt::CaseInsensitive))
        return;
    throw Errore(ErroreFormatoRifiutato, QStringLiteral("il file indica angoli in ") + nome +
                                             QStringLiteral("; il programma legge solo angoli "
                                                            "in gon"));
}

class LettoreNikon {
public:
    explicit LettoreNikon(DestinazioneLetture& destinazione) : destinazione_(destinazione) {}

    void Riga(const QString& riga);

private:
    DestinazioneLetture& destinazione_;
    // Empty until the first ST record, then kept until the next one.
    QString stazione_;
};

void LettoreNikon::Riga(const QString& riga) {
    // Must come before the dispatch, which ignores CO records and would let the unit go unnoticed.
    ControllaUnita(riga);
    const QStringList campi = Campi(riga);
    if (campi[0] == QStringLiteral("ST")) {
        stazione_ = campi[1];
        destinazione_.ScriviRigaStazione(stazione_, campi[5]);
    } else if (campi[0] == QStringLiteral("SS")) {
        LetturaStrumento lettura;
        lettura.stazione = stazione_;
        lettura.punto = campi[1];
        lettura.altezzaPrisma = campi[2];
        lettura.distanza = campi[3];
        lettura.azimut = campi[4];
        lettura.zenit = campi[5];
        // Field 6 is skipped; the code in field 7 is cut to 24 characters, blanks included.
        lettura.descrizione = campi[7].left(24);
        destinazione_.ScriviRigaLettura(lettura, RegoleNikon);
    }
}

} // namespace

void LeggiNikon(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    LettoreNikon lettore(destinazione);
    for (const RigaTesto& riga : LeggiFileTesto(percorso)) {
        if (riga.testo.startsWith(QChar(4)))
            break;
        if (riga.testo.trimmed().isEmpty())
            continue;
        // Ties the line number to whatever fails inside, the unit check included.
        AllaPosizione(PosizioneRiga(riga.numero), [&] { lettore.Riga(riga.testo); });
    }
}

} // namespace gravo
