/*
 * Turns CAD text values into plain text in one pass from left to right, with no state between
 * calls. MTEXT format codes are resolved first, building a list of lines, and each finished line
 * then goes through the "%%" pass that a TEXT gets on its own.
 */
#include "map/core/testo_mtext.h"

namespace gravo {

QString TestoSemplice(const QString& testo) {
    if (!testo.contains(QLatin1String("%%")))
        return testo;
    QString risultato;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        // A code needs two percent signs and a character after them, so a lone "%" or a closing
        // "%%" is copied as it stands. "50%%%" gives "50%": the sign at position 2 starts a code
        // whose letter is again "%".
        if (testo[i] != u'%' || i + 2 >= testo.size() || testo[i + 1] != u'%') {
            risultato += testo[i];
            continue;
        }
        const QChar codice = testo[i + 2].toLower();
        if (codice == u'd')
            risultato += QChar(0x00B0);
        else if (codice == u'p')
            risultato += QChar(0x00B1);
        else if (codice == u'c')
            risultato += QChar(0x2300);
        else if (codice == u'%')
            risultato += u'%';
        else if (codice != u'u' && codice != u'o' && codice != u'k')
            risultato += testo.mid(i, 3); // not a code CAD knows: kept as written
        i += 2;
    }
    return risultato;
}

namespace {

// The codes that carry a value up to ";" (font, height, colour, width, obliquing, tracking,
// alignment, paragraph).
bool CodiceConValore(QChar c) {
    return QStringView(u"AaCcFfHhQqTWp").contains(c);
}

// The codes that switch a style on or off and carry nothing.
bool CodiceInterruttore(QChar c) {
    return QStringView(u"LlOoKkN").contains(c);
}

} // namespace

QStringList RigheMText(const QString& testo) {
    QStringList righe{QString()};
    const qsizetype n = testo.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = testo[i];
        if (c == u'{' || c == u'}')
            continue;
        if (c != u'\\' || i + 1 >= n) {
            righe.back() += c;
            continue;
        }
        const QChar codice = testo[++i];
        if (codice == u'P' || codice == u'X') {
            righe.append(QString());
        } else if (codice == u'~') {
            righe.back() += u' ';
        } else if (codice == u'\\' || codice == u'{' || codice == u'}') {
            righe.back() += codice;
        } else if (codice == u'U' && i + 5 < n && testo[i + 1] == u'+') {
            // Here i stands on the "U". For "\U+00B0" the four digits start at i + 2, and i += 5
            // lands on the last one, so the loop's own step moves past it. Digits that are not
            // hexadecimal are dropped.
            bool valido = false;
            const uint punto = testo.mid(i + 2, 4).toUInt(&valido, 16);
            if (valido)
                righe.back() += QChar(static_cast<char16_t>(punto));
            i += 5;
        } else if (codice == u'S') {
            const qsizetype fine = testo.indexOf(u';', i);
            QString frazione = testo.mid(i + 1, (fine < 0 ? n : fine) - i - 1);
            frazione.replace(u'^', u'/').replace(u'#', u'/');
            righe.back() += frazione.trimmed();
            i = fine < 0 ? n : fine;
        } else if (CodiceConValore(codice)) {
            // Without a closing ";" the rest of the text counts as the code's value, and i = n
            // ends the loop.
            const qsizetype fine = testo.indexOf(u';', i);
            i = fine < 0 ? n : fine;
        } else if (!CodiceInterruttore(codice)) {
            righe.back() += codice; // an unknown code: its letter as written
        }
    }
    for (QString& riga : righe)
        riga = TestoSemplice(riga);
    return righe;
}

} // namespace gravo
