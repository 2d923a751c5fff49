/*
 * Gives the compare-and-save procedure access to the one row of general data, and carries the
 * saved mode and tolerance into the program state. Stored values come out through Leggi and become
 * box texts in TestoDaValore; edited texts go back through ValoreDaTesto to Scrivi. The box's tag
 * decides in both directions whether the value is handled as a number.
 */
#include "app/core/riga_dati_generali.h"

#include "app/core/controllo_campo.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "app/core/testo_campo.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {

namespace {

bool Numero(const QString& tag) {
    return tag.startsWith(u'D', Qt::CaseInsensitive);
}

} // namespace

RigaDatiGenerali::RigaDatiGenerali(db::Database& lavoro, db::Recordset& tabella, QStringList tag,
                                   QStringList nomi, const SeparatoriDecimali& separatori)
    : lavoro_(lavoro), tabella_(tabella), tag_(std::move(tag)), nomi_(std::move(nomi)),
      separatori_(separatori) {
    // The two lists are read with the same index, while Campi() counts only the tags. The check
    // runs in debug builds only.
    Q_ASSERT(tag_.size() == nomi_.size());
}

QString RigaDatiGenerali::TestoDaValore(int campo, const QVariant& valore) const {
    const QString testo = TestoCampo(valore, separatori_);
    return Numero(tag_.at(campo)) ? NormalizzaNumero(testo) : testo;
}

QVariant RigaDatiGenerali::ValoreDaTesto(int campo, const QString& testo) const {
    if (testo.isEmpty())
        return {};
    return Numero(tag_.at(campo)) ? NumeroLocale(testo, separatori_) : testo;
}

RigaMemorizzata RigaDatiGenerali::Leggi() {
    // Counted afresh: another copy may have added or removed the row since the table opened.
    if (tabella_.RecordCount() == 0)
        return std::nullopt;
    tabella_.MoveFirst();
    std::vector<QVariant> valori;
    for (int campo = 0; campo < Campi(); ++campo)
        valori.push_back(tabella_.Fields(campo + 1).Value());
    return valori;
}

void RigaDatiGenerali::Scrivi(const std::vector<std::optional<QVariant>>& valori, bool nuova) {
    if (nuova) {
        tabella_.AddNew();
    } else {
        // The single row is the first one, so moving there before Edit replaces a search by key;
        // it needs a table that has a row.
        tabella_.MoveFirst();
        tabella_.Edit();
    }
    try {
        // An element without a value leaves its field alone, while a null QVariant, as an emptied
        // box gives, stores Null.
        for (size_t i = 0; i < valori.size(); ++i)
            if (valori[i])
                tabella_.Fields(static_cast<int>(i) + 1).SetValue(*valori[i]);
        tabella_.Update();
    } catch (const Errore&) {
        // Ends the pending AddNew or Edit before the error goes on to the caller.
        tabella_.CancelUpdate();
        throw;
    }
}

void ApplicaImpostazioniLavoro(StatoProgramma& stato, bool ridotta, const QString& tolleranza) {
    stato.ModoCalcolo = QString::fromLatin1(ridotta ? ModoRidotta : ModoInclinata);
    // Only the tolerance depends on this check; the mode above is replaced in every case.
    if (TolleranzaValida(tolleranza))
        stato.Tolleranza = static_cast<float>(Val(tolleranza));
}

} // namespace gravo
