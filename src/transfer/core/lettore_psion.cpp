/*
 * Splits the text of a recorder file into one flat list of items, then walks that list nine items
 * at a time. Each group of nine gives one reading and, when its station item is new, a station row
 * sent just before it. Line breaks end items but not records, so a record may span several lines;
 * the line number kept with an item only serves to place errors.
 */
#include "transfer/core/lettore_psion.h"

#include "platform/errore.h"
#include "platform/testo/codifica_1252.h"
#include "platform/testo/file_testo.h"
#include "transfer/core/destinazione_letture.h"
#include "transfer/core/errori_importazione.h"
#include "transfer/core/file_byte.h"

#include <set>

namespace gravo {

namespace {

constexpr std::size_t ElementiRecord = 9;
const RegoleLettore RegolePsion{Ripetizioni::Conservate, true, LunghezzaNome, LunghezzaDescrizione,
                                Riduzione::Calcolata};

bool Spazio(QChar c) {
    return c == u' ' || c == u'\t';
}

// The items of one line, appended to `elementi`.
void ElementiRiga(const QString& riga, int numero, std::vector<ElementoPsion>& elementi) {
    qsizetype i = 0;
    for (;;) {
        while (i < riga.size() && Spazio(riga[i]))
            ++i;
        QString testo;
        if (i < riga.size() && riga[i] == u'"') {
            const qsizetype chiusura = riga.indexOf(u'"', i + 1);
            // Without a closing quote the item takes the rest of the line. The index then lands
            // one past the end, which is why the tests that follow compare with the size and never
            // for equality.
            const qsizetype fine = chiusura < 0 ? riga.size() : chiusura;
            testo = riga.mid(i + 1, fine - i - 1);
            i = fine + 1;
            // Whatever stands between the closing quote and the comma is not part of the item.
            while (i < riga.size() && riga[i] != u',')
                ++i;
        } else {
            const qsizetype virgola = riga.indexOf(u',', i);
            const qsizetype fine = virgola < 0 ? riga.size() : virgola;
            // Blanks after the text stay in the item here; LeggiPsion trims them field by field.
            testo = riga.mid(i, fine - i);
            i = fine;
        }
        elementi.push_back({numero, testo});
        if (i >= riga.size())
            return;
        ++i; // the comma
    }
}

// A numeric item: its first 14 characters without blanks around them.
QString Numero(const QString& elemento) {
    // The cut comes before the trim, so blanks at the start of a quoted item use up some of the 14
    // characters.
    return elemento.left(LunghezzaNumero).trimmed();
}

} // namespace

std::vector<ElementoPsion> ElementiPsion(const QString& testo) {
    std::vector<ElementoPsion> elementi;
    int numero = 0;
    for (const QString& riga : DividiRighe(testo)) {
        // Blank lines are counted too, so that an error names the line as it stands in the file.
        ++numero;
        if (!riga.trimmed().isEmpty())
            ElementiRiga(riga, numero, elementi);
    }
    return elementi;
}

void LeggiPsion(const QString& percorso, DestinazioneLetture& destinazione, Interazione&) {
    const std::vector<ElementoPsion> elementi = ElementiPsion(Da1252(LeggiFileByte(percorso)));
    // The station items met so far, compared exactly: prefix, case and blanks included.
    std::set<QString> stazioni;
    for (std::size_t inizio = 0; inizio < elementi.size(); inizio += ElementiRecord) {
        // Items are numbered from 1 within the record: with inizio = 9, elemento(3) is
        // elementi[11]. No bound is checked, so the count of items present must be tested before
        // the first call.
        const auto elemento = [&](std::size_t k) { return elementi[inizio + k - 1].testo; };
        AllaPosizione(PosizioneRiga(elementi[inizio].riga), [&] {
            // Only the last record can be short. Nine items and a closing comma make ten, so the
            // second record has presenti = 1 and the import ends with the error.
            const std::size_t presenti = elementi.size() - inizio;
            if (presenti < ElementiRecord)
                throw Errore(ErroreFineFile,
                             QStringLiteral("il file finisce a metà di un record (") +
                                 QString::number(presenti) + QStringLiteral(" elementi su 9)"));
            // The first character of item 1 is not part of the name, but it does count in the set:
            // "A12" and "B12" both name station 12 and each writes its row.
            const QString stazione = elemento(1).mid(1).trimmed();
            if (stazioni.insert(elemento(1)).second)
                destinazione.ScriviRigaStazione(stazione, elemento(6));
            // Item 6 went to the station row alone, so a later record of the same station cannot
            // change it. Item 9 is not stored but still counts towards the nine.
            LetturaStrumento lettura;
            lettura.stazione = stazione;
            lettura.punto = elemento(2).trimmed();
            lettura.distanza = Numero(elemento(3));
            lettura.azimut = Numero(elemento(4));
            lettura.zenit = Numero(elemento(5));
            lettura.altezzaPrisma = Numero(elemento(7));
            lettura.descrizione = elemento(8).trimmed().left(LunghezzaDescrizione);
            destinazione.ScriviRigaLettura(lettura, RegolePsion);
        });
    }
}

} // namespace gravo
