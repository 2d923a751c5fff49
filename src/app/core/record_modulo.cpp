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
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/numeri_runtime.h"

namespace gravo {

namespace {

QString ParteData(const QString& testo, bool soloAnno) {
    const auto data = LeggiData(testo);
    if (!data)
        return testo;
    return data->toString(soloAnno ? QStringLiteral("yyyy") : QStringLiteral("yyyyMMdd"));
}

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
    return testo;
}

// Positions the form's table on the record of the key; false when there is none.
bool CercaChiave(db::Recordset& tabella, const QString& chiave) {
    tabella.Seek(QStringLiteral("="), chiave);
    return !tabella.NoMatch();
}

} // namespace

QString CostruisciChiave(int ultimoCampoChiave, const ModuloDati& modulo) {
    QString chiave;
    for (int i = 0; i <= ultimoCampoChiave; ++i) {
        const QString testo = modulo.Testo(i);
        if (testo.isEmpty())
            return {};
        chiave += ParteChiave(testo, TagCampo(modulo.Tag(i)), modulo.MaxLength(i));
    }
    return chiave.toUpper();
}

void LeggiRecord(StatoProgramma& stato, int tabella, int ultimoCampo, int ultimoCampoChiave,
                 ModuloDati& modulo) {
    const QString chiave = CostruisciChiave(ultimoCampoChiave, modulo);
    if (chiave.isEmpty())
        return;
    modulo.AbilitaMemorizza(true);
    db::Recordset& rs = TabellaModulo(stato, tabella);
    if (!CercaChiave(rs, chiave)) {
        for (int i = ultimoCampoChiave + 1; i <= ultimoCampo; ++i)
            modulo.ImpostaTesto(i, QString());
        modulo.AbilitaElimina(false);
        return;
    }
    for (int i = 0; i <= ultimoCampo; ++i) {
        const db::Field& campo = rs.Fields(i + 1);
        QString testo = TestoCampo(campo.Value(), stato.Separatori);
        if (!testo.isEmpty() && Decimale(campo.Type()))
            FormattaMigliaia(testo);
        modulo.ImpostaTesto(i, testo);
    }
    modulo.AbilitaElimina(true);
    ControllaCampi(stato, ultimoCampo, modulo);
}

void ScriviRecord(StatoProgramma& stato, Interazione& interazione, int tabella, int ultimoCampo,
                  int ultimoCampoChiave, ModuloDati& modulo) {
    const QString chiave = CostruisciChiave(ultimoCampoChiave, modulo);
    if (chiave.isEmpty()) {
        interazione.beep();
    } else {
        // The key looked up and the record written under one lock: another copy cannot add the
        // same key in between, and the save costs one write to disk.
        db::Recordset& rs = TabellaModulo(stato, tabella);
        db::Transazione transazione(*DatabaseTabella(stato, tabella));
        if (CercaChiave(rs, chiave))
            rs.Edit();
        else
            rs.AddNew();
        try {
            rs.Fields(0).SetValue(chiave.toUpper());
            for (int i = 0; i <= ultimoCampo; ++i) {
                db::Field& campo = rs.Fields(i + 1);
                campo.SetValue(ValoreDaCasella(modulo.Testo(i), campo.Type(),
                                               i <= ultimoCampoChiave, stato.Separatori));
            }
            rs.Update();
        } catch (const Errore&) {
            // A refused value leaves no half-written record pending on the form's table.
            rs.CancelUpdate();
            throw;
        }
        transazione.Commit();
    }
    modulo.FuocoPrimaCasella();
}

void CancellaRecord(StatoProgramma& stato, Interazione& interazione, int tabella, int ultimoCampo,
                    int ultimoCampoChiave, ModuloDati& modulo) {
    const QString chiave = CostruisciChiave(ultimoCampoChiave, modulo);
    if (chiave.isEmpty() || !CercaChiave(TabellaModulo(stato, tabella), chiave)) {
        interazione.beep();
        return;
    }
    TabellaModulo(stato, tabella).Delete();
    for (int i = 0; i <= ultimoCampo; ++i)
        modulo.ImpostaTesto(i, QString());
    modulo.AbilitaElimina(false);
    modulo.FuocoPrimaCasella();
}

} // namespace gravo
