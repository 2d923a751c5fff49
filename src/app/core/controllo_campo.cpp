/*
 * Checks form fields by the kind letter in each field's tag: archive look-ups, permitted
 * characters or dates. A check may also write to the form, since look-ups set the field's shadow
 * text and an accepted date is rewritten in the program's format. The same tag gives the wording
 * that tells the user what a field accepts. The tolerance and calculation mode have validators of
 * their own, which need no form.
 */
#include "app/core/controllo_campo.h"

#include "app/core/modulo_dati.h"
#include "app/core/tabelle_modulo.h"
#include "app/core/tag_campo.h"
#include "app/core/testi_numerici.h"
#include "app/core/testo_data.h"

#include <cmath>

namespace gravo {

namespace {

// Length of the code prefix in the key of a check kind "C" look-up.
constexpr int LunghezzaPrefisso = 10;

// Text made of spaces alone counts as blank, as does the empty text.
bool Riempito(const QString& testo) {
    for (const QChar c : testo)
        if (c != u' ')
            return true;
    return false;
}

bool Cerca(const StatoProgramma& stato, ModuloDati& modulo, int casella, int tabella,
           const QString& chiave, int campo) {
    const QString descrizione = CercaValore(stato, tabella, chiave, campo);
    // The shadow is set before the description is tested, so a code that is not found still
    // replaces the description left by the previous one.
    return modulo.ImpostaOmbra(casella, descrizione) && !descrizione.isEmpty();
}

bool CaratteriAmmessi(const QString& testo, const TagCampo& tag, int lunghezza) {
    const QString ammessi = tag.Ammessi();
    // Stops at the shorter of the field length and the text, so an empty text passes.
    for (int p = 0; p < lunghezza && p < testo.size(); ++p)
        if (!ammessi.contains(testo[p]))
            return false;
    return true;
}

// The typed date with "/" put in at the third and sixth places where the user left it out, so
// 12032020 reads 12/03/2020 and 120320 12/03/20.
QString CompletaData(QString copia) {
    // The size is read again on each turn because an insertion lengthens the text: 12032 becomes
    // 12/032 at p = 3, and that sixth character lets p = 6 run and give 12/03/2.
    for (int p = 1; p <= copia.size(); ++p) {
        if ((p == 3 || p == 6) && copia[p - 1] != u'/')
            copia.insert(p - 1, u'/');
    }
    return copia;
}

bool ControllaData(ModuloDati& modulo, int casella, const QString& testo) {
    const auto data = LeggiData(CompletaData(testo));
    if (!data)
        return false;
    // Written back once the date has been read; a refused date stays in the box as typed.
    modulo.ImpostaTesto(casella, TestoData(*data));
    return true;
}

} // namespace

bool ControllaCampo(const StatoProgramma& stato, int casella, ModuloDati& modulo) {
    const QString testo = modulo.Testo(casella);
    const TagCampo tag(modulo.Tag(casella));
    const bool riempito = Riempito(testo);
    switch (tag.Controllo().unicode()) {
    case u'A':
        // A blank field passes without a look-up, and its shadow is left untouched.
        return !riempito || Cerca(stato, modulo, casella, tag.Tabella(), testo, tag.Numero(7));
    case u'C': {
        if (!riempito)
            return true;
        // Both parts are padded to fixed widths so that the code starts at the eleventh character:
        // prefix "ab" and code "c1" in a field of length 4 give "AB", eight blanks, "C1" and two
        // blanks. leftJustified does not cut a longer part.
        const QString chiave = (modulo.PrefissoCodice().leftJustified(LunghezzaPrefisso, u' ') +
                                testo.leftJustified(modulo.MaxLength(casella), u' '))
                                   .toUpper();
        return Cerca(stato, modulo, casella, tag.Tabella(), chiave, tag.Numero(9));
    }
    case u'R':
        // Blanks get no exemption here: a space passes only if the tag lists it.
        return CaratteriAmmessi(testo, tag, modulo.MaxLength(casella));
    case u'D':
        return !riempito || ControllaData(modulo, casella, testo);
    default:
        return true;
    }
}

// The results are dropped, so this serves to refresh shadows and date texts, not to validate. The
// last index is included.
void ControllaCampi(const StatoProgramma& stato, int ultimoCampo, ModuloDati& modulo) {
    for (int i = 0; i <= ultimoCampo; ++i)
        ControllaCampo(stato, i, modulo);
}

bool TolleranzaValida(const QString& testo) {
    bool numero = false;
    const double valore = NormalizzaNumero(testo).toDouble(&numero);
    return numero && std::isfinite(valore) && valore > 0;
}

QString TestoAmmesso(const QString& tag) {
    const TagCampo campo(tag);
    // The kinds here must stay in step with those of ControllaCampo, or a refusal would describe
    // the wrong rule.
    switch (campo.Controllo().unicode()) {
    case u'D':
        return QStringLiteral("una data gg/mm/aaaa (es. 12/03/2020)");
    case u'A':
    case u'C':
        return QStringLiteral("un codice dell'archivio (F6 per l'elenco)");
    case u'R': {
        QStringList caratteri;
        for (const QChar c : campo.Ammessi())
            caratteri.append(c);
        return QStringLiteral("uno dei caratteri ") + caratteri.join(QStringLiteral(", "));
    }
    default:
        return campo.Numerico() ? QStringLiteral("un numero") : QStringLiteral("un valore valido");
    }
}

QString ValoreNonAccettato(const QString& ammesso) {
    return QStringLiteral("Valore non accettato: ") + ammesso;
}

// The comparison is exact, so a lower-case letter or a trailing blank is refused.
bool ModoCalcoloValido(const QString& modo) {
    return modo == QLatin1String(ModoInclinata) || modo == QLatin1String(ModoRidotta);
}

} // namespace gravo
