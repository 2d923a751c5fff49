#include "app/core/riga_dati_generali.h"

#include "app/core/controllo_campo.h"
#include "app/core/stato_programma.h"
#include "app/core/testi_numerici.h"
#include "app/core/testo_campo.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {

namespace {

bool Numero(const QString& tag) {
    return tag.startsWith(u'D', Qt::CaseInsensitive);
}

} // namespace

QStringList LeggiDatiGenerali(db::Recordset& tabella, const QStringList& tag,
                              const SeparatoriDecimali& separatori) {
    QStringList testi;
    const bool vuota = tabella.Eof() && tabella.Bof();
    if (!vuota)
        tabella.MoveFirst();
    for (qsizetype i = 0; i < tag.size(); ++i) {
        if (vuota) {
            testi.append(QString());
            continue;
        }
        const QString testo =
            TestoCampo(tabella.Fields(static_cast<int>(i) + 1).Value(), separatori);
        testi.append(Numero(tag[i]) ? NormalizzaNumero(testo) : testo);
    }
    return testi;
}

void ScriviDatiGenerali(db::Database& lavoro, db::Recordset& tabella, const QStringList& testi,
                        const QStringList& tag, const SeparatoriDecimali& separatori) {
    Q_ASSERT(testi.size() == tag.size());
    // The row's reads and its write under one lock, with one write to disk.
    db::Transazione transazione(lavoro);
    if (tabella.Eof() && tabella.Bof()) {
        tabella.AddNew();
    } else {
        tabella.MoveFirst();
        tabella.Edit();
    }
    try {
        for (qsizetype i = 0; i < testi.size(); ++i) {
            const QString& testo = testi[i];
            QVariant valore;
            if (!testo.isEmpty())
                valore = Numero(tag[i]) ? NumeroLocale(testo, separatori) : testo;
            tabella.Fields(static_cast<int>(i) + 1).SetValue(valore);
        }
        tabella.Update();
    } catch (const Errore&) {
        tabella.CancelUpdate();
        throw;
    }
    transazione.Commit();
    tabella.MoveFirst();
}

void ApplicaImpostazioniLavoro(StatoProgramma& stato, bool ridotta, const QString& tolleranza) {
    stato.ModoCalcolo = QString::fromLatin1(ridotta ? ModoRidotta : ModoInclinata);
    if (TolleranzaValida(tolleranza))
        stato.Tolleranza = static_cast<float>(Val(tolleranza));
}

} // namespace gravo
