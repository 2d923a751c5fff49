// The save of a record form that another copy of the program may have saved meanwhile. A form
// loads its row once and keeps it on screen for as long as the user likes; a colleague with the
// same job open may store the same row in between. The save therefore writes only what the user
// changed: each field the user left as loaded keeps what the row holds now, and where the user
// changed a field that the other copy changed too, the user is asked before its value is
// replaced. A row removed meanwhile is said so and made again only on the user's word.
//
// The questions are asked with no lock on the job (a colleague's save would wait on them): the
// row is compared again inside the write's transaction, and a row that changed while the
// questions were open is compared once more, asking only what is new.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace gravo {

class Interazione;
namespace db {
class Database;
}

// The form's fields of a row as stored, in the form's order; none when there is no such row.
using RigaMemorizzata = std::optional<std::vector<QVariant>>;

// How one form's fields meet its row.
class RigaRecord {
public:
    virtual ~RigaRecord() = default;

    virtual db::Database& Lavoro() = 0;
    // The fields compared, in order; the form's key and fixed fields are not among them.
    virtual int Campi() const = 0;
    // The name the user knows the field by (its caption).
    virtual QString NomeCampo(int campo) const = 0;
    // The text the form shows for a stored value, and the value it stores for a text: a field
    // counts as changed by the user when its text stores another value than the loaded one's.
    virtual QString TestoDaValore(int campo, const QVariant& valore) const = 0;
    virtual QVariant ValoreDaTesto(int campo, const QString& testo) const = 0;
    // The row as stored now.
    virtual RigaMemorizzata Leggi() = 0;
    // Writes the row inside the save's transaction: the fields with a value take it, the others
    // keep what is stored; `nuova` adds the row (all fields then have a value).
    virtual void Scrivi(const std::vector<std::optional<QVariant>>& valori, bool nuova) = 0;
    // Whether a row removed meanwhile may be made again by the form (rows the job keeps by
    // number may not).
    virtual bool Ricreabile() const { return true; }
};

struct EsitoConfronto {
    bool memorizzato = false;
    // The row as stored after the save (the form's new loaded row); as read when not saved.
    RigaMemorizzata riga;
    // The fields whose stored value the save left: the other copy's value, which the form
    // should now show.
    std::vector<bool> lasciati;
};

// The question before a field that another copy changed is replaced: the field's name, the
// other copy's value and the form's (each as shown, or "vuoto").
QString DomandaCampoCambiato(const QString& campo, const QString& valoreAltrui,
                             const QString& valoreModulo);
inline constexpr char DomandaRecordEliminato[] =
    "Un'altra copia del programma ha eliminato questi dati dopo che la finestra li ha letti.\r\n"
    "Memorizzarli di nuovo come sono nella finestra? Con No non vengono memorizzati.";
inline constexpr char AvvisoRecordEliminato[] =
    "Un'altra copia del programma ha eliminato questi dati dopo che la finestra li ha letti: "
    "quelli della finestra non sono stati memorizzati.";

// Saves the form's texts (one per field) over the row loaded as `caricata`. A failure of the
// write is thrown and leaves the row as it was.
EsitoConfronto MemorizzaConfrontando(RigaRecord& riga, Interazione& interazione,
                                     const RigaMemorizzata& caricata, const QStringList& testi);

} // namespace gravo
