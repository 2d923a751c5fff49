/*
 * Takes the first line as a header that decides whether the file is accepted and which of two
 * column layouts applies, then passes the other lines one by one to a LettoreSet4C. That object
 * turns station and observation records into calls on the store and ignores codes it does not
 * know. It also carries the last target height forward, so the lines must reach it in file order.
 */
#include "transfer/core/lettore_set4c.h"

#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

namespace gravo {

namespace {

// A reading taken again overwrites the earlier row, and the limits for point names and
// descriptions are tighter than the common 16 and 40.
const RegoleLettore RegoleSet4C{Ripetizioni::Sostituite, true, 6, 24, Riduzione::Calcolata};

// Columns `da` to `a` of a line, counted from 1; `a` = 0 reads to the end of the line.
QString Colonne(const QString& riga, int da, int a = 0) {
    // A line that ends early gives a shorter or empty text, not a failure, so short records need
    // no length test.
    return a == 0 ? riga.mid(da - 1) : riga.mid(da - 1, a - da + 1);
}

// Where a record's fields lie in either layout.
struct Tracciato {
    int nome;    // width of station and point names
    int altezza; // first column of the instrument height (ten columns)
    int misura;  // width of distance and angles
};
constexpr Tracciato Corto{4, 39, 10};
constexpr Tracciato Lungo{16, 69, 16};

QString Nome(const QString& riga, int da, int larghezza) {
    // The trim must come first, since blanks in front would shield the zeros: "  07" gives 7. A
    // name of zeros alone becomes empty.
    return TogliZeri(Colonne(riga, da, da + larghezza - 1).trimmed());
}

// The header of an SDR download ("00" record) states the angle unit in column 41: 2 is gon.
void ControllaIntestazione(const QString& intestazione) {
    if (Colonne(intestazione, 1, 2) != QStringLiteral("00"))
        return;
    const QString unita = Colonne(intestazione, 41, 41);
    // A header without a digit in that column states no unit and is accepted as gon.
    if (unita.isEmpty() || !unita[0].isDigit() || unita == QStringLiteral("2"))
        return;
    const QString nome = unita == QStringLiteral("1") ? QStringLiteral("gradi")
                         : unita == QStringLiteral("4")
                             ? QStringLiteral("mil")
                             : QStringLiteral("un'unità diversa dal gon");
    throw Errore(ErroreFormatoRifiutato,
                 QStringLiteral("l'intestazione indica angoli in ") + nome +
                     QStringLiteral(" (unità ") + unita +
                     QStringLiteral("); il programma legge solo angoli in gon"));
}

class LettoreSet4C {
public:
    LettoreSet4C(const Tracciato& tracciato, DestinazioneLetture& destinazione)
        : t_(tracciato), destinazione_(destinazione) {}

    void Record(const QString& riga);

private:
    void Osservazione(const QString& riga);

    // Held by reference, so the layout must outlive the reader, as the constants Corto and Lungo
    // do.
    const Tracciato& t_;
    DestinazioneLetture& destinazione_;
    QString altezzaPrisma_; // from the last record 03, for every later observation
};

void LettoreSet4C::Record(const QString& riga) {
    const QString codice = Colonne(riga, 1, 2);
    if (codice == QStringLiteral("02"))
        destinazione_.ScriviRigaStazione(Nome(riga, 5, t_.nome),
                                         Colonne(riga, t_.altezza, t_.altezza + 9).trimmed());
    else if (codice == QStringLiteral("03"))
        altezzaPrisma_ = Colonne(riga, 5).trimmed();
    else if (codice == QStringLiteral("09"))
        Osservazione(riga);
}

void LettoreSet4C::Osservazione(const QString& riga) {
    // Each field starts where the one before it ends. In the short layout the point is at column
    // 9, distance at 13, zenith at 23, azimuth at 33 and description from 43; in the long one they
    // are at 21, 37, 53, 69 and 85.
    const int punto = 5 + t_.nome;
    const int distanza = punto + t_.nome;
    const int zenit = distanza + t_.misura;
    const int azimut = zenit + t_.misura;
    LetturaStrumento lettura;
    lettura.stazione = Nome(riga, 5, t_.nome);
    lettura.punto = Nome(riga, punto, t_.nome);
    lettura.distanza = Colonne(riga, distanza, zenit - 1);
    lettura.zenit = Colonne(riga, zenit, azimut - 1);
    lettura.azimut = Colonne(riga, azimut, azimut + t_.misura - 1);
    lettura.descrizione = Colonne(riga, azimut + t_.misura);
    // Empty until the first 03 record has been met.
    lettura.altezzaPrisma = altezzaPrisma_;
    destinazione_.ScriviRigaLettura(lettura, RegoleSet4C);
}

} // namespace

void LeggiSet4C(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    const std::vector<RigaTesto> righe = LeggiFileTesto(percorso);
    if (righe.empty())
        return;
    const QString& intestazione = righe.front().testo;
    // Checked before any record is read, so a refused file hands nothing to the store.
    AllaPosizione(PosizioneRiga(1), [&] { ControllaIntestazione(intestazione); });
    // Any header without this mark, in either case of letters, is read in the long layout.
    const bool corto = Colonne(intestazione, 5, 8).toUpper() == QStringLiteral("SDR2");
    LettoreSet4C lettore(corto ? Corto : Lungo, destinazione);
    for (std::size_t i = 1; i < righe.size(); ++i)
        AllaPosizione(PosizioneRiga(righe[i].numero), [&] { lettore.Record(righe[i].testo); });
}

} // namespace gravo
