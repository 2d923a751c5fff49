/*
 * Loads, saves and deletes one record of a form's table, found by the key that CostruisciChiave
 * joins from the key boxes. Loading seeks the key, copies the fields into the boxes and keeps the
 * stored values in a RecordCaricato. Saving hands those values, the current texts and a RigaChiave
 * to MemorizzaConfrontando, which reads and writes the row through the RigaRecord interface. The
 * same RecordCaricato must therefore go from the load to the save. All of this works on the form's
 * shared table, whose current position each seek moves.
 */
#include "app/core/record_modulo.h"

#include "app/core/controllo_campo.h"
#include "app/core/formatta_migliaia.h"
#include "app/core/modulo_dati.h"
#include "app/core/stato_programma.h"
#include "app/core/strumenti_testo.h"
#include "app/core/tabelle_modulo.h"
#include "app/core/tag_campo.h"
#include "app/core/testi_numerici.h"
#include "app/core/testo_campo.h"
#include "app/core/testo_data.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {

namespace {

// A text that LeggiData does not take as a date goes into the key unchanged, whatever its length.
QString ParteData(const QString& testo, bool soloAnno) {
    const auto data = LeggiData(testo);
    if (!data)
        return testo;
    return data->toString(soloAnno ? QStringLiteral("yyyy") : QStringLiteral("yyyyMMdd"));
}

// With a width of 4, the text "ab" gives "ab" and two blanks, the number 12 gives two blanks and
// "12", and 12345 keeps only "2345". A date ignores the width.
QString ParteChiave(const QString& testo, const TagCampo& tag, int larghezza) {
    switch (tag.Tipo().unicode()) {
    case u'T':
        return ParteData(testo, tag.SoloAnno());
    case u'A':
        return testo.leftJustified(larghezza, u' ', true);
    default:
        return Str(Val(testo)).rightJustified(larghezza, u' ').right(larghezza);
    }
}

bool Decimale(db::TipoCampo tipo) {
    return tipo == db::dbCurrency || tipo == db::dbSingle || tipo == db::dbDouble;
}

// What field f of the record takes from box i's text. An empty text in a field that is not
// text stores Null: the engine refuses the empty text there, and an optional number or date
// left blank must not stop the whole record from being saved.
QVariant ValoreDaCasella(QString testo, db::TipoCampo tipo, bool chiave,
                         const SeparatoriDecimali& separatori) {
    const bool testuale = tipo == db::dbText || tipo == db::dbMemo;
    if (!testuale && testo.isEmpty())
        return QVariant();
    if (Decimale(tipo))
        DecimaleLocale(testo, separatori);
    else if (tipo == db::dbInteger || tipo == db::dbLong)
        TogliSpazi(testo);
    else if (chiave && tipo == db::dbText)
        testo = testo.toUpper();
    // Still a text, even for a number or a date: the helpers above only rewrite it in place, which
    // is why testo is taken by value.
    return testo;
}

// Positions the form's table on the record of the key; false when there is none.
bool CercaChiave(db::Recordset& tabella, const QString& chiave) {
    tabella.Seek(QStringLiteral("="), chiave);
    return !tabella.NoMatch();
}

QString TestoDaCampo(const db::Field& campo, const QVariant& valore,
                     const SeparatoriDecimali& separatori) {
    QString testo = TestoCampo(valore, separatori);
    if (!testo.isEmpty() && Decimale(campo.Type()))
        FormattaMigliaia(testo);
    return testo;
}

// The record of a key as a record form saves it: boxes K + 1 to N compared, the key's fields
// written as the key boxes hold them.
class RigaChiave : public RigaRecord {
public:
    // Keeps references to the state, its table and the form, so it must not outlive them;
    // ScriviRecord makes one for a single save.
    RigaChiave(StatoProgramma& stato, int tabella, int ultimoCampo, int ultimoCampoChiave,
               const ModuloDati& modulo, QString chiave)
        : stato_(stato), rs_(TabellaModulo(stato, tabella)),
          lavoro_(*DatabaseTabella(stato, tabella)), ultimoCampo_(ultimoCampo),
          ultimoCampoChiave_(ultimoCampoChiave), modulo_(modulo), chiave_(std::move(chiave)) {}

    db::Database& Lavoro() override { return lavoro_; }
    int Campi() const override { return ultimoCampo_ - ultimoCampoChiave_; }
    QString NomeCampo(int campo) const override { return modulo_.NomeCasella(Casella(campo)); }
    QString TestoDaValore(int campo, const QVariant& valore) const override {
        return TestoDaCampo(rs_.Fields(Casella(campo) + 1), valore, stato_.Separatori);
    }
    QVariant ValoreDaTesto(int campo, const QString& testo) const override {
        // The false says that these are not key boxes, so their text keeps its letter case.
        return ValoreDaCasella(testo, rs_.Fields(Casella(campo) + 1).Type(), false,
                               stato_.Separatori);
    }
    // Seeks the key at each call instead of relying on the current position, which other users of
    // the same table may have moved. No value means that the row is not there.
    RigaMemorizzata Leggi() override {
        if (!CercaChiave(rs_, chiave_))
            return std::nullopt;
        std::vector<QVariant> valori;
        for (int campo = 0; campo < Campi(); ++campo)
            valori.push_back(rs_.Fields(Casella(campo) + 1).Value());
        return valori;
    }
    void Scrivi(const std::vector<std::optional<QVariant>>& valori, bool nuova) override {
        // Even when the caller expects an existing row, the key is sought again: Edit runs only on
        // the row just found, and a row that has gone is added anew.
        if (nuova || !CercaChiave(rs_, chiave_))
            rs_.AddNew();
        else
            rs_.Edit();
        try {
            rs_.Fields(0).SetValue(chiave_);
            // The key fields are written on an update as well, and text goes in upper case as in
            // the joined key, so that field 0 and the fields it is made from agree.
            for (int i = 0; i <= ultimoCampoChiave_; ++i) {
                db::Field& campo = rs_.Fields(i + 1);
                campo.SetValue(
                    ValoreDaCasella(modulo_.Testo(i), campo.Type(), true, stato_.Separatori));
            }
            // An element without a value leaves its field as stored; an element that holds a null
            // QVariant writes Null.
            for (int campo = 0; campo < Campi(); ++campo)
                if (valori.at(static_cast<size_t>(campo)))
                    rs_.Fields(Casella(campo) + 1).SetValue(*valori[static_cast<size_t>(campo)]);
            rs_.Update();
        } catch (const Errore&) {
            // A refused value leaves no half-written record pending on the form's table.
            rs_.CancelUpdate();
            throw;
        }
    }

private:
    // Maps a field number, counted from 0 over the boxes after the key, to its box: with K = 1,
    // campo 0 is box 2, held in field 3 of the record.
    int Casella(int campo) const { return ultimoCampoChiave_ + 1 + campo; }

    StatoProgramma& stato_;
    db::Recordset& rs_;
    db::Database& lavoro_;
    int ultimoCampo_;
    int ultimoCampoChiave_;
    const ModuloDati& modulo_;
    QString chiave_;
};

} // namespace

QString CostruisciChiave(int ultimoCampoChiave, const ModuloDati& modulo) {
    QString chiave;
    for (int i = 0; i <= ultimoCampoChiave; ++i) {
        const QString testo = modulo.Testo(i);
        // One empty key box voids the whole key; callers take the empty result as "no record" and
        // leave the table alone.
        if (testo.isEmpty())
            return {};
        chiave += ParteChiave(testo, TagCampo(modulo.Tag(i)), modulo.MaxLength(i));
    }
    // A text "ab" of width 4 followed by a number 7 of width 3 gives "AB", four blanks and "7".
    return chiave.toUpper();
}

void LeggiRecord(StatoProgramma& stato, int tabella, int ultimoCampo, int ultimoCampoChiave,
                 ModuloDati& modulo, RecordCaricato& caricato) {
    const QString chiave = CostruisciChiave(ultimoCampoChiave, modulo);
    if (chiave.isEmpty())
        return;
    // Enabled before the search, since a key that is not in the table can be saved as a new
    // record.
    modulo.AbilitaMemorizza(true);
    db::Recordset& rs = TabellaModulo(stato, tabella);
    // Set before the seek, so that a key not found leaves the key without a row and nothing
    // remains of the record loaded earlier.
    caricato = {chiave, std::nullopt};
    if (!CercaChiave(rs, chiave)) {
        for (int i = ultimoCampoChiave + 1; i <= ultimoCampo; ++i)
            modulo.ImpostaTesto(i, QString());
        modulo.AbilitaElimina(false);
        return;
    }
    std::vector<QVariant> valori;
    for (int i = 0; i <= ultimoCampo; ++i) {
        const db::Field& campo = rs.Fields(i + 1);
        // Only the values after the key are kept, so element 0 belongs to box K + 1, the numbering
        // that RigaChiave uses. The key boxes are still refilled below from the stored record.
        if (i > ultimoCampoChiave)
            valori.push_back(campo.Value());
        modulo.ImpostaTesto(i, TestoDaCampo(campo, campo.Value(), stato.Separatori));
    }
    caricato.riga = std::move(valori);
    modulo.AbilitaElimina(true);
    // Comes last because it checks the texts that the loop has just put into the boxes.
    ControllaCampi(stato, ultimoCampo, modulo);
}

void ScriviRecord(StatoProgramma& stato, Interazione& interazione, int tabella, int ultimoCampo,
                  int ultimoCampoChiave, ModuloDati& modulo, RecordCaricato& caricato) {
    // Built again from the boxes, because the user may have changed the key since the record was
    // loaded.
    const QString chiave = CostruisciChiave(ultimoCampoChiave, modulo);
    if (chiave.isEmpty()) {
        interazione.beep();
        modulo.FuocoPrimaCasella();
        return;
    }
    // A record loaded under another key is, for this key, a new one.
    const RigaMemorizzata letta = caricato.chiave == chiave ? caricato.riga : std::nullopt;
    RigaChiave riga(stato, tabella, ultimoCampo, ultimoCampoChiave, modulo, chiave);
    QStringList testi;
    for (int i = ultimoCampoChiave + 1; i <= ultimoCampo; ++i)
        testi.append(modulo.Testo(i));
    const EsitoConfronto esito = MemorizzaConfrontando(riga, interazione, letta, testi);
    // When nothing was stored, caricato and the texts stay as they were, so a later save still
    // compares with the record first loaded.
    if (esito.memorizzato) {
        caricato = {chiave, esito.riga};
        // Boxes marked in lasciati are refreshed from the stored row; the others keep the text as
        // typed.
        for (int campo = 0; campo < riga.Campi(); ++campo)
            if (esito.lasciati.at(static_cast<size_t>(campo)))
                modulo.ImpostaTesto(
                    ultimoCampoChiave + 1 + campo,
                    riga.TestoDaValore(campo, esito.riga->at(static_cast<size_t>(campo))));
    }
    modulo.FuocoPrimaCasella();
}

void CancellaRecord(StatoProgramma& stato, Interazione& interazione, int tabella, int ultimoCampo,
                    int ultimoCampoChiave, ModuloDati& modulo) {
    const QString chiave = CostruisciChiave(ultimoCampoChiave, modulo);
    // The seek does two jobs: it tells whether the record exists and puts the table on it, which
    // Delete needs. An empty key is never sought.
    if (chiave.isEmpty() || !CercaChiave(TabellaModulo(stato, tabella), chiave)) {
        interazione.beep();
        return;
    }
    TabellaModulo(stato, tabella).Delete();
    // The boxes are emptied only after Delete has returned, so a failure leaves the texts on
    // screen.
    for (int i = 0; i <= ultimoCampo; ++i)
        modulo.ImpostaTesto(i, QString());
    modulo.AbilitaElimina(false);
    modulo.FuocoPrimaCasella();
}

} // namespace gravo
