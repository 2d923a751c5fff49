/*
 * Converts field-book records between three shapes: lines of type, "|" and fields as files hold
 * them, RigaLibretto values, and TAB-separated workspace rows. Lines from a list or a file both
 * pass through AggiungiLinea, which either names the line in `scarti` or keeps the record, noting
 * an unexpected field count in `fuoriForma`. The workspace form also carries the `aggiunta` mark
 * and an origin number, which the file form has no place for. It escapes TAB, CR and LF inside the
 * fields, so that its own separators stay unambiguous and RigheAreaLibretto can undo
 * TestoAreaLibretto.
 */
#include "pregeo/core/record_libretto.h"

#include "app/core/strumenti_testo.h"
#include "platform/testo/file_testo.h"

#include <QRegularExpression>
#include <algorithm>

namespace gravo {

namespace {

const QString Crlf = QStringLiteral("\r\n");
// The escape character of the workspace text: no record holds it.
constexpr char16_t Fuga = u'\x1b';

// Plain Latin letters in either case; an accented letter does not count.
bool LetteraAZ(QChar c) {
    const char16_t u = c.toUpper().unicode();
    return u >= u'A' && u <= u'Z';
}

constexpr int Mostrati = 60; // the characters of a line that a message shows

// A line named in a message: its first characters, then how long it was, so that a line of
// megabytes never reaches a message box whole. `lunghezza` is the whole line's, of which
// `linea` may hold only the start.
QString LineaAccorciata(const QString& linea, qsizetype lunghezza) {
    if (lunghezza <= Mostrati)
        return linea;
    // Joined, not through arg(): the line's own text may hold "%1".
    return linea.left(Mostrati) + QStringLiteral("... (%1 caratteri)").arg(lunghezza);
}

// The longest field of a record line: the longest text between two "|" or after the last.
qsizetype CampoPiuLungo(const QString& linea) {
    // The scan starts at 2, past the type and its "|". In "2|a|bcd|" it measures 1, then 3, then 0
    // for the empty rest at index 8, and the next start, 9, ends the loop: the result is 3.
    qsizetype piuLungo = 0;
    qsizetype inizio = 2;
    while (inizio <= linea.size()) {
        qsizetype fine = linea.indexOf(QLatin1Char('|'), inizio);
        if (fine < 0)
            fine = linea.size();
        piuLungo = std::max(piuLungo, fine - inizio);
        inizio = fine + 1;
    }
    return piuLungo;
}

// Why a line is no record, or nothing when it is one. `linea` may be the start alone of a line
// of `lunghezza` characters, when these are more than LunghezzaMassimaLinea.
QString MotivoNonRecord(const QString& linea, qsizetype lunghezza) {
    // The order of the tests matters: at(1) and front() need the characters that the earlier tests
    // have established.
    if (linea.isEmpty())
        return QStringLiteral("riga vuota, ignorata");
    if (linea.size() < 2 || linea.at(1) != QLatin1Char('|'))
        return QStringLiteral("manca \"|\" dopo il tipo di record, riga ignorata: %1")
            .arg(LineaAccorciata(linea, lunghezza));
    if (linea.front() < QLatin1Char('0') || linea.front() > QLatin1Char('9'))
        return QStringLiteral("il tipo di record \"%1\" non è una cifra, riga ignorata: %2")
            .arg(linea.front())
            .arg(LineaAccorciata(linea, lunghezza));
    // Tested before the fields are measured: `linea` may hold just the start of such a line, and
    // its longest field would come out too short.
    if (lunghezza > LunghezzaMassimaLinea)
        return QStringLiteral("una riga di %1 caratteri, più dei %2 che un record ammette, "
                              "ignorata: %3...")
            .arg(lunghezza)
            .arg(LunghezzaMassimaLinea)
            .arg(linea.left(Mostrati));
    if (const qsizetype campo = CampoPiuLungo(linea); campo > LunghezzaMassimaCampo)
        return QStringLiteral("un campo di %1 caratteri, più dei %2 che un record ammette, riga "
                              "ignorata: %3")
            .arg(campo)
            .arg(LunghezzaMassimaCampo)
            .arg(LineaAccorciata(linea, lunghezza));
    return {};
}

// The counts of fields a type takes, as the message about a record says them.
const char* FormeDelTipo(const QString& tipo) {
    // These texts must agree with the counts in ConteggioAmmesso, which decides whether a message
    // is due.
    static const struct {
        char16_t tipo;
        const char* forme;
    } forme[] = {{u'0', "8"},        {u'1', "3"},        {u'2', "4, 5 o 6"}, {u'6', "1"},
                 {u'7', "almeno 2"}, {u'8', "da 2 a 6"}, {u'9', "7"}};
    for (const auto& f : forme)
        if (tipo == QChar(f.tipo))
            return f.forme;
    // Types without an entry are accepted by ConteggioAmmesso with any count, so AggiungiLinea
    // never asks for their text.
    return "";
}

// One line more of a text read into `letto`: a record, or a line named as no record.
void AggiungiLinea(LibrettoLetto& letto, int numero, const QString& linea, qsizetype lunghezza) {
    const QString motivo = MotivoNonRecord(linea, lunghezza);
    if (!motivo.isEmpty()) {
        // The reason goes in last, as it may quote the line: a "%1" in that text is then not taken
        // for a place to fill.
        letto.scarti.append(QStringLiteral("Riga %1: %2").arg(numero).arg(motivo));
        return;
    }
    letto.righe.push_back(RigaDaLinea(linea));
    const RigaLibretto& record = letto.righe.back();
    // A field is counted by the "|" that closes it: "1|a|b|c|" leaves "a|b|c|", three fields. Text
    // after the last "|" adds none.
    const int campi = static_cast<int>(record.campi.count(QLatin1Char('|')));
    // A wrong count is only reported; the record stays in `righe`.
    if (!ConteggioAmmesso(record.tipo, campi))
        letto.fuoriForma.append(
            QStringLiteral("Riga %1: record di tipo %2 con %3 campi, ne vuole %4: %5")
                .arg(numero)
                .arg(record.tipo)
                .arg(campi)
                .arg(QString::fromUtf8(FormeDelTipo(record.tipo)),
                     LineaAccorciata(linea, lunghezza)));
}

} // namespace

PezziRecord DividiCampi(const QString& campi) {
    PezziRecord risultato;
    // The split works on a copy, so the caller's text stays as it was.
    QString testo = campi;
    risultato.conteggio =
        DividiStringa(testo, QString::fromLatin1(SeparatoreCampi), risultato.pezzi);
    return risultato;
}

FormaLettura FormaDiLettura(const QString& campi) {
    switch (campi.count(QLatin1Char('|'))) {
    case 4:
        return FormaLettura::AzimutDistanzaRidotta;
    case 5:
        return FormaLettura::AzimutZenitDistanza;
    case 6:
        return FormaLettura::AzimutZenitDistanzaAltezza;
    default:
        return FormaLettura::Sconosciuta;
    }
}

// Gives four characters: a text shorter than that and not ending in a letter first gains a "0",
// then zeros fill the left. "12" becomes "120" and then "0120", "12A" becomes "012A", a blank text
// "0000"; of a longer text the last four characters remain.
QString FoglioIntestazione(const QString& foglio) {
    QString testo = foglio.trimmed();
    if (testo.size() < 4 && (testo.isEmpty() || !LetteraAZ(testo.back())))
        testo += QLatin1Char('0');
    return (QStringLiteral("0000") + testo).right(4);
}

VariantePunto LeggiVariantePunto(const QString& campi) {
    const PezziRecord p = DividiCampi(campi);
    VariantePunto v;
    v.planimetrico = p.Campo(3).contains(QLatin1Char('.'));
    v.fiduciale = p.Campo(1).startsWith(QLatin1String("PF"));
    // Depends on the two flags set above: a point whose name begins with "PF" is never a
    // `riferimento`, whatever its other fields hold.
    v.riferimento = v.planimetrico && !v.fiduciale && p.Campo(5).size() > 2;
    return v;
}

QString LineaRecord(const RigaLibretto& riga) {
    return riga.tipo + QLatin1Char('|') + riga.campi;
}

// Drops the second character without looking at it, so the line must already have passed
// MotivoNonRecord.
RigaLibretto RigaDaLinea(const QString& linea) {
    return {linea.left(1), linea.mid(2)};
}

// The number advances for rejected lines too, so messages name a line by its place in the input,
// counted from `primoNumero`.
LibrettoLetto LeggiLineeLibretto(const QStringList& linee, int primoNumero) {
    LibrettoLetto letto;
    int numero = primoNumero;
    for (const QString& linea : linee)
        AggiungiLinea(letto, numero++, linea, linea.size());
    return letto;
}

// A type that is not one character, or not listed here, passes with any count.
bool ConteggioAmmesso(const QString& tipo, int campi) {
    if (tipo.size() != 1)
        return true;
    switch (tipo.front().unicode()) {
    case u'0':
        return campi == 8;
    case u'1':
        return campi == 3;
    case u'2':
        return campi >= 4 && campi <= 6;
    case u'6':
        return campi == 1;
    case u'7':
        return campi >= 2;
    case u'8':
        return campi >= 2 && campi <= 6;
    case u'9':
        return campi == 7;
    default:
        return true;
    }
}

LibrettoLetto LeggiFileLibretto(const QString& percorso) {
    LibrettoLetto letto;
    // One character past the limit shows a line too long without holding more of it.
    PerOgniRigaTesto(percorso, LunghezzaMassimaLinea + 1,
                     [&letto](const RigaTesto& riga, qsizetype lunghezza) {
                         // `lunghezza` is the whole line's length while `riga.testo` may be cut,
                         // so the messages can state the true size.
                         AggiungiLinea(letto, riga.numero, riga.testo, lunghezza);
                     });
    return letto;
}

void ScriviFileLibretto(const QString& percorso, const std::vector<RigaLibretto>& righe) {
    ScritturaTesto file(percorso);
    for (const RigaLibretto& riga : righe)
        file.scriviRiga(LineaRecord(riga));
    // Reached only after every line was handed over; an exception on the way leaves without it.
    file.conferma();
}

QString TestoArchivioLibretto(const std::vector<RigaLibretto>& righe) {
    QString testo;
    for (const RigaLibretto& riga : righe)
        testo += LineaRecord(riga) + Crlf;
    return testo;
}

namespace {

void Fuggi(QString& testo, char16_t lettera) {
    testo += QChar(Fuga);
    testo += QChar(lettera);
}

} // namespace

// The escape character is itself escaped, as Fuga and "e"; otherwise a Fuga followed by "t" in the
// fields would be decoded as a TAB.
QString CodificaCampiArea(const QString& campi) {
    QString testo;
    testo.reserve(campi.size());
    for (const QChar c : campi) {
        switch (c.unicode()) {
        case u'\t':
            Fuggi(testo, u't');
            break;
        case u'\r':
            Fuggi(testo, u'r');
            break;
        case u'\n':
            Fuggi(testo, u'n');
            break;
        case Fuga:
            Fuggi(testo, u'e');
            break;
        default:
            testo += c;
        }
    }
    return testo;
}

QString DecodificaCampiArea(const QString& testo) {
    if (!testo.contains(QChar(Fuga)))
        return testo;
    QString campi;
    campi.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        const QChar dopo = i + 1 < testo.size() ? testo.at(i + 1) : QChar();
        // 0 means that nothing is to be replaced: a plain character, or a Fuga at the end or
        // before an unknown letter, which is kept as it stands.
        const char16_t originale = c != Fuga      ? 0
                                   : dopo == u't' ? u'\t'
                                   : dopo == u'r' ? u'\r'
                                   : dopo == u'n' ? u'\n'
                                   : dopo == u'e' ? Fuga
                                                  : 0;
        if (originale != 0) {
            campi += QChar(originale);
            // Skips the letter just used, so Fuga, "e", "t" gives Fuga and a plain "t", not a TAB.
            ++i;
        } else {
            campi += c;
        }
    }
    return campi;
}

// The origin is written only behind the mark, so a row that was not added loses it silently.
QString RigaArea(const RigaLibretto& riga, std::optional<qint64> origine) {
    QString testo = riga.tipo + QLatin1Char('\t') + CodificaCampiArea(riga.campi);
    if (riga.aggiunta) {
        testo += QLatin1Char('\t') + QLatin1String(MarcaAggiunta);
        if (origine)
            testo += QLatin1Char('\t') + QString::number(*origine);
    }
    return testo;
}

RigaLibretto RigaDaArea(const QString& testo, std::optional<qint64>* origine) {
    // At most 18 digits, so that toLongLong cannot overflow.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]{1,18}$"));
    QStringList pezzi = testo.split(QLatin1Char('\t'));
    RigaLibretto riga;
    riga.tipo = pezzi.takeFirst();
    const auto marca = [&pezzi](qsizetype indice) {
        // Index 0 is always the fields, even if their text equals the mark. The bound also turns
        // away the negative indices of a row with few pieces, before constLast() is reached.
        return indice >= 1 && pezzi.at(indice) == QLatin1String(MarcaAggiunta);
    };
    // The row is taken apart from its end: the number first, and only behind a mark, which is then
    // the last piece for the next test.
    if (marca(pezzi.size() - 2) && numero.match(pezzi.constLast()).hasMatch()) {
        if (origine)
            *origine = pezzi.constLast().toLongLong();
        pezzi.removeLast();
    }
    if (marca(pezzi.size() - 1)) {
        pezzi.removeLast();
        riga.aggiunta = true;
    }
    // Any TAB left unescaped in the fields is put back by the join.
    riga.campi = DecodificaCampiArea(pezzi.join(QLatin1Char('\t')));
    return riga;
}

QString TestoAreaLibretto(const std::vector<RigaLibretto>& righe, std::optional<qint64> origine) {
    QString testo;
    for (const RigaLibretto& riga : righe)
        testo += RigaArea(riga, origine) + Crlf;
    return testo;
}

std::vector<RigaLibretto> RigheAreaLibretto(const QString& testo, std::optional<qint64>* origine) {
    QStringList linee = testo.split(Crlf);
    // The CRLF that ends the last row leaves one empty piece. Dropping it also makes an empty text
    // give no rows.
    if (!linee.isEmpty() && linee.constLast().isEmpty())
        linee.removeLast();
    // RigaDaArea writes `origine` only when a row has one, so an earlier value must be cleared
    // here; with several, the last row's wins.
    if (origine)
        origine->reset();
    std::vector<RigaLibretto> righe;
    righe.reserve(static_cast<std::size_t>(linee.size()));
    for (const QString& linea : linee)
        righe.push_back(RigaDaArea(linea, origine));
    return righe;
}

} // namespace gravo
