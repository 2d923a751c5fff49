/*
 * Reads a file made of fixed-size groups of lines and writes one row per group. LettoreGeo::Leggi
 * looks at the first line of a group, calls Stazione or Punto, and jumps past the whole group.
 * Both take their values by position through Gruppo; the labels of the inner lines are not
 * compared. The station name set by Stazione is used for the points that follow, so a station has
 * to come first.
 */
#include "transfer/core/lettore_geo.h"

#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"

#include <vector>

namespace gravo {

namespace {

constexpr std::size_t RigheStazione = 3;
constexpr std::size_t RighePunto = 6;
// The point name is kept whole in the key; `Punto` takes its first six characters.
const RegoleLettore RegoleGeo{Ripetizioni::Conservate, true, 6, 24, Riduzione::Calcolata};

// The value of a "label,value" line: everything after the first comma, blanks included.
QString Valore(const QString& riga) {
    const qsizetype virgola = riga.indexOf(u',');
    return virgola < 0 ? QString() : riga.mid(virgola + 1);
}

// The texts end in " - ", so the number completes them: "Riga punto non corretta - 17".
[[noreturn]] void Arresta(const char* testo, int numero) {
    throw ArrestoImportazione(QString::fromUtf8(testo) + QString::number(numero));
}

class LettoreGeo {
public:
    LettoreGeo(const std::vector<RigaTesto>& righe, DestinazioneLetture& destinazione)
        : righe_(righe), destinazione_(destinazione) {}

    void Leggi();

private:
    // The values of the group that starts at line `inizio` (its first line included).
    std::vector<QString> Gruppo(std::size_t inizio, std::size_t numero) const;
    void Stazione(std::size_t inizio);
    void Punto(std::size_t inizio);

    // Held by reference: the lines must outlive the reader, which is why LeggiGEO keeps them in a
    // local variable.
    const std::vector<RigaTesto>& righe_;
    DestinazioneLetture& destinazione_;
    QString stazione_;
};

void LettoreGeo::Leggi() {
    std::size_t i = 0;
    while (i < righe_.size()) {
        const RigaTesto& riga = righe_[i];
        // Empty lines between groups (a last empty line above all) are passed over.
        if (riga.testo.trimmed().isEmpty()) {
            // Blank lines are skipped here alone. Inside a group a blank line counts as one of its
            // lines and yields an empty value.
            ++i;
            continue;
        }
        const QString tipo = riga.testo.left(2).toUpper();
        if (tipo == QStringLiteral("ST")) {
            if (!riga.testo.contains(u','))
                Arresta(TestoRigaStazioneErrata, riga.numero);
            AllaPosizione(PosizioneRiga(riga.numero), [&] { Stazione(i); });
            // The index moves by the full group, so the next line examined is the one after it: a
            // station at index 0 leads to index 3, a point there to index 9.
            i += RigheStazione;
        } else if (tipo == QStringLiteral("PT")) {
            // A station group with a blank name also leaves stazione_ blank, so the next point
            // stops the import just as if no station had come.
            if (stazione_.trimmed().isEmpty())
                Arresta(TestoStazioneMancante, riga.numero);
            if (!riga.testo.contains(u','))
                Arresta(TestoRigaPuntoErrata, riga.numero);
            AllaPosizione(PosizioneRiga(riga.numero), [&] { Punto(i); });
            i += RighePunto;
        } else {
            Arresta(TestoRigaStazioneErrata, riga.numero);
        }
    }
}

std::vector<QString> LettoreGeo::Gruppo(std::size_t inizio, std::size_t numero) const {
    // The index comes from Leggi and is below the size, so the unsigned subtraction cannot wrap.
    // With 10 lines and a point group at index 6, 4 lines remain where 6 are needed, and Errore is
    // thrown before a row is written for that group.
    if (righe_.size() - inizio < numero)
        throw Errore(ErroreFineFile, QStringLiteral("il file finisce prima della fine del gruppo "
                                                    "di ") +
                                         QString::number(numero) + QStringLiteral(" righe"));
    std::vector<QString> valori;
    for (std::size_t k = 0; k < numero; ++k)
        valori.push_back(Valore(righe_[inizio + k].testo));
    return valori;
}

void LettoreGeo::Stazione(std::size_t inizio) {
    const std::vector<QString> valori = Gruppo(inizio, RigheStazione);
    stazione_ = valori[0];
    // The third line of the group has to exist for Gruppo to succeed, but its value is not used.
    destinazione_.ScriviRigaStazione(stazione_, valori[1]);
}

void LettoreGeo::Punto(std::size_t inizio) {
    const std::vector<QString> valori = Gruppo(inizio, RighePunto);
    LetturaStrumento lettura;
    lettura.stazione = stazione_;
    lettura.punto = valori[0];
    lettura.altezzaPrisma = valori[1];
    lettura.azimut = valori[2];
    lettura.zenit = valori[3];
    lettura.distanza = valori[4];
    lettura.descrizione = valori[5].left(24);
    destinazione_.ScriviRigaLettura(lettura, RegoleGeo);
}

} // namespace

void LeggiGEO(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    const std::vector<RigaTesto> righe = LeggiFileTesto(percorso);
    LettoreGeo(righe, destinazione).Leggi();
}

} // namespace gravo
