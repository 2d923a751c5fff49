#include "app/core/confronto_record.h"

#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/db/transazione.h"
#include "platform/interazione/interazione.h"

#include <map>

namespace gravo {

namespace {

// A value longer than this is cut in the question, which must stay readable on the screen.
constexpr qsizetype LunghezzaMostrata = 200;

// Null and the empty text are different values: the comparison keeps them apart.
bool Uguali(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || a == b;
}

QString Mostrato(QString testo) {
    if (testo.isEmpty())
        return QStringLiteral("vuoto");
    testo.replace(QLatin1String("\r\n"), QLatin1String(" "));
    testo.replace(u'\n', u' ').replace(u'\r', u' ');
    if (testo.size() > LunghezzaMostrata)
        testo = testo.left(LunghezzaMostrata) + QStringLiteral("\u2026");
    return u'"' + testo + u'"';
}

// The answer given for a field, which holds while the field keeps the value it was given for.
struct Risposta {
    QVariant altrui;
    bool sostituisci;
};

// What the save writes, and the fields on which the user must be asked first.
struct Piano {
    std::vector<std::optional<QVariant>> valori;
    std::vector<int> domande;
};

Piano Pianifica(const RigaRecord& riga, const RigaMemorizzata& caricata,
                const std::vector<QVariant>& ora, const QStringList& testi,
                const std::map<int, Risposta>& risposte) {
    Piano piano;
    for (int campo = 0; campo < riga.Campi(); ++campo) {
        const auto f = static_cast<size_t>(campo);
        // A row that was not there when the form loaded counts as loaded empty.
        const QVariant base = caricata ? caricata->at(f) : QVariant();
        const QVariant modulo = riga.ValoreDaTesto(campo, testi.at(campo));
        std::optional<QVariant> valore;
        if (Uguali(modulo, riga.ValoreDaTesto(campo, riga.TestoDaValore(campo, base)))) {
            // Left as loaded: what is stored now stays.
        } else if (Uguali(ora.at(f), base)) {
            valore = modulo;
        } else if (Uguali(modulo, riga.ValoreDaTesto(campo, riga.TestoDaValore(campo, ora[f])))) {
            // Both copies gave it the same value.
        } else if (const auto r = risposte.find(campo);
                   r != risposte.end() && Uguali(r->second.altrui, ora[f])) {
            if (r->second.sostituisci)
                valore = modulo;
        } else {
            piano.domande.push_back(campo);
        }
        piano.valori.push_back(valore);
    }
    return piano;
}

RigaMemorizzata LeggiOra(RigaRecord& riga) {
    const db::Lettura lettura(riga.Lavoro());
    return riga.Leggi();
}

} // namespace

QString DomandaCampoCambiato(const QString& campo, const QString& valoreAltrui,
                             const QString& valoreModulo) {
    return QStringLiteral("Un'altra copia del programma ha cambiato il campo \"%1\" dopo che "
                          "questa finestra lo ha letto.\r\nValore dell'altra copia: %2.\r\n"
                          "Valore di questa finestra: %3.\r\nSostituire il valore dell'altra "
                          "copia con quello di questa finestra? Con S\u00EC il valore dell'altra "
                          "copia andr\u00E0 perso; con No resta il suo e quello di questa "
                          "finestra non viene memorizzato.")
        .arg(campo, Mostrato(valoreAltrui), Mostrato(valoreModulo));
}

EsitoConfronto MemorizzaConfrontando(RigaRecord& riga, Interazione& interazione,
                                     const RigaMemorizzata& caricata, const QStringList& testi) {
    Q_ASSERT(testi.size() == riga.Campi());
    std::map<int, Risposta> risposte;
    std::optional<bool> ricrea;
    for (;;) {
        const RigaMemorizzata ora = LeggiOra(riga);
        if (caricata && !ora) {
            if (!riga.Ricreabile()) {
                interazione.messaggio(QString::fromUtf8(AvvisoRecordEliminato));
                return {false, ora, {}};
            }
            if (!ricrea)
                ricrea = interazione.domanda(QString::fromUtf8(DomandaRecordEliminato));
            if (!*ricrea)
                return {false, ora, {}};
        }
        Piano piano;
        if (ora) {
            piano = Pianifica(riga, caricata, *ora, testi, risposte);
        } else {
            for (int campo = 0; campo < riga.Campi(); ++campo)
                piano.valori.emplace_back(riga.ValoreDaTesto(campo, testi.at(campo)));
        }
        if (!piano.domande.empty()) {
            for (const int campo : piano.domande) {
                const QVariant& altrui = ora->at(static_cast<size_t>(campo));
                risposte[campo] = {altrui, interazione.domanda(DomandaCampoCambiato(
                                               riga.NomeCampo(campo),
                                               riga.TestoDaValore(campo, altrui), testi[campo]))};
            }
            continue; // compared again, now with the answers
        }
        db::Transazione transazione(riga.Lavoro());
        if (riga.Leggi() != ora)
            continue; // stored again while the questions were open
        riga.Scrivi(piano.valori, !ora.has_value());
        EsitoConfronto esito{true, riga.Leggi(), {}};
        transazione.Commit();
        for (const auto& valore : piano.valori)
            esito.lasciati.push_back(!valore.has_value());
        return esito;
    }
}

} // namespace gravo
