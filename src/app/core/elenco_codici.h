// The code picker's list: the codes of a look-up table, each with its description, read as the
// Tag of the box that asks for it says.
//
// A Tag shorter than 10 characters ("AOLB2802") lists every record of the table of positions
// 5-6 in key order, the code from field 1 and the description from the field of positions 7-8.
// A longer Tag takes the code from positions 7-8 and the description from positions 9-10, and
// lists only the records whose key begins with the code prefix and whose field 2 is filled.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace gravo {

struct StatoProgramma;

struct TagElenco {
    QChar controllo; // check kind, position 4
    int tabella = 0;
    int campoCodice = 1;
    int campoDescrizione = 0;
    bool conPrefisso = false;

    // The picker offers "&Nuovo codice ..." for these check kinds.
    bool nuovoCodice() const { return controllo == u'A' || controllo == u'Z'; }
};

TagElenco LeggiTagElenco(const QString& tag);

struct ElencoCodici {
    // "code - description": the code in upper case filled to the key's width and cut, then
    // " - ", then the description in lower case cut to 40 characters.
    QStringList righe;
    int larghezzaCodice = 0; // the defined size of the table's key `Chiave`
};

// Raises Errore when the table cannot be read (no such table, no job open).
ElencoCodici AggiornaLista(const StatoProgramma& stato, const TagElenco& tag,
                           const QString& prefissoCodice);

// What the picker hands back for a chosen line: its code (the first characters, as wide as the
// key, trailing blanks kept) or, for check kind "Z" on the report texts (table 27), the text
// stored under that code. The empty text when no line is chosen.
QString ValoreScelto(const StatoProgramma& stato, const TagElenco& tag, const QString& riga,
                     int larghezzaCodice);

} // namespace gravo
