/*
 * Builds the lines of a code list from a look-up table and turns a chosen line back into a value.
 * LeggiTagElenco settles which fields to read and whether a prefix filters, AggiornaLista walks
 * the records by that and notes the key's width. ValoreScelto needs the same width to cut the code
 * off the line again.
 */
#include "app/core/elenco_codici.h"

#include "app/core/stato_programma.h"
#include "app/core/tabelle_modulo.h"
#include "app/core/tag_campo.h"
#include "app/core/testo_campo.h"
#include "platform/db/lettura.h"

namespace gravo {

namespace {

constexpr int CampoTestoRelazione = 3;
constexpr int LunghezzaDescrizione = 40;

// Filling and cutting the code puts the separator at a fixed column, which lets ValoreScelto
// recover the code by length alone: with width 6, "ab1" takes "AB1" and three blanks before " - ".
QString Riga(const db::Recordset& rs, const TagElenco& tag, int larghezza,
             const SeparatoriDecimali& separatori) {
    const QString codice = TestoCampo(rs.Fields(tag.campoCodice).Value(), separatori).toUpper();
    const QString descrizione =
        TestoCampo(rs.Fields(tag.campoDescrizione).Value(), separatori).toLower();
    return codice.leftJustified(larghezza, u' ', true) + QStringLiteral(" - ") +
           descrizione.left(LunghezzaDescrizione);
}

bool SecondoCampoPieno(const db::Recordset& rs) {
    const QVariant valore = rs.Fields(2).Value();
    return !valore.isNull() && !valore.toString().trimmed().isEmpty();
}

} // namespace

TagElenco LeggiTagElenco(const QString& testo) {
    const TagCampo tag(testo);
    TagElenco elenco;
    elenco.controllo = tag.Controllo();
    elenco.tabella = tag.Tabella();
    // What follows the first four characters decides: "AOLB2802" leaves four and is the short
    // form, a Tag of ten leaves six and is the long one.
    if (testo.mid(4).size() > 5) {
        elenco.campoCodice = tag.Numero(7);
        elenco.campoDescrizione = tag.Numero(9);
        elenco.conPrefisso = true;
    } else {
        elenco.campoCodice = 1;
        elenco.campoDescrizione = tag.Numero(7);
    }
    return elenco;
}

ElencoCodici AggiornaLista(const StatoProgramma& stato, const TagElenco& tag,
                           const QString& prefissoCodice) {
    ElencoCodici elenco;
    db::Lettura lettura(DatabaseAperto(stato, tag.tabella));
    db::Recordset rs = ApriTabella(stato, tag.tabella);
    // Read before the return for an empty table, so the width is set even when there are no lines.
    elenco.larghezzaCodice = rs.Fields(0).Size();
    if (rs.Eof())
        return elenco;
    if (!tag.conPrefisso) {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            elenco.righe.append(Riga(rs, tag, elenco.larghezzaCodice, stato.Separatori));
        return elenco;
    }
    // Seek lands on the first key not below the prefix; as the keys come in order, the first that
    // does not begin with it ends the walk.
    rs.Seek(QStringLiteral(">="), prefissoCodice);
    for (; !rs.NoMatch() && !rs.Eof(); rs.MoveNext()) {
        const QString chiave = rs.Fields(0).Value().toString();
        if (chiave.left(prefissoCodice.size()) != prefissoCodice)
            break;
        if (SecondoCampoPieno(rs))
            elenco.righe.append(Riga(rs, tag, elenco.larghezzaCodice, stato.Separatori));
    }
    return elenco;
}

QString ValoreScelto(const StatoProgramma& stato, const TagElenco& tag, const QString& riga,
                     int larghezzaCodice) {
    const QString codice = riga.left(larghezzaCodice);
    if (tag.controllo == u'Z' && tag.tabella == NumeroRelazioni)
        return CercaValore(stato, NumeroRelazioni, codice, CampoTestoRelazione);
    return codice;
}

} // namespace gravo
