/*
 * Adapts one numbered row of the tie-in table to the record comparison: texts and values are
 * converted by the box rules, and the row is read and written through a recordset shared with the
 * caller. Reading and writing each seek the row again, since the shared recordset may have moved
 * in between.
 */
#include "editors/core/riga_fuori_centro.h"

#include "editors/core/fuori_centro_numeri.h"
#include "platform/db/recordset.h"
#include "platform/errore.h"

namespace gravo {

RigaFuoriCentro::RigaFuoriCentro(db::Database& lavoro, db::Recordset& tabella, int riga,
                                 QStringList nomi)
    : lavoro_(lavoro), tabella_(tabella), riga_(riga), nomi_(std::move(nomi)) {
    Q_ASSERT(nomi_.size() == Campi());
}

int RigaFuoriCentro::Campi() const {
    // Boxes count from 0, so a last box of 10 gives 11 fields.
    return UltimaCasellaFuoriCentro + 1;
}

QString RigaFuoriCentro::TestoDaValore(int campo, const QVariant& valore) const {
    return TestoDaCampoFuoriCentro(campo, valore);
}

QVariant RigaFuoriCentro::ValoreDaTesto(int campo, const QString& testo) const {
    return ValoreDaCasellaFuoriCentro(campo, testo);
}

RigaMemorizzata RigaFuoriCentro::Leggi() {
    tabella_.Seek(QStringLiteral("="), riga_);
    if (tabella_.NoMatch())
        return std::nullopt;
    std::vector<QVariant> valori;
    for (int campo = 0; campo < Campi(); ++campo)
        valori.push_back(tabella_.Fields(campo + 1).Value());
    return valori;
}

void RigaFuoriCentro::Scrivi(const std::vector<std::optional<QVariant>>& valori,
                             [[maybe_unused]] bool nuova) {
    // Ricreabile() is false, so a write is expected only for a row that already exists.
    Q_ASSERT(!nuova);
    tabella_.Seek(QStringLiteral("="), riga_);
    tabella_.Edit();
    try {
        // An empty optional leaves its field untouched; an optional holding a Null value is still
        // written.
        for (size_t i = 0; i < valori.size(); ++i)
            if (valori[i])
                tabella_.Fields(static_cast<int>(i) + 1).SetValue(*valori[i]);
        tabella_.Update();
    } catch (...) {
        // Drops the pending edit before passing the error on, as the caller goes on using the
        // recordset.
        tabella_.CancelUpdate();
        throw;
    }
}

} // namespace gravo
