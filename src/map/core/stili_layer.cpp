/*
 * Converts map layer styles to and from rows of the layer table, and decides whether a set of
 * styles may be stored and whether storing it would change anything. A full rewrite checks the
 * list first, then deletes and inserts within one transaction. The comparison doesn't touch the
 * database: it reduces the given styles to what a row would give back, then compares them with
 * rows already read. ScriviRiga, LeggiRiga and ComeMemorizzato therefore have to agree on what is
 * dropped, shortened or left Null; a change to one usually needs the same change in the others.
 */
#include "map/core/stili_layer.h"

#include "map/core/verifica_db_pf.h"
#include "platform/db/database.h"
#include "platform/db/lettura.h"
#include "platform/db/recordset.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"

#include <QSet>
#include <QVariant>
#include <algorithm>

namespace gravo {

namespace {

// These limits are compared with QString::size(), which counts UTF-16 units, so a character
// outside the basic plane counts as two. A name of exactly 50 units passes, one of 51 does not.
constexpr int LunghezzaLayer = LunghezzaNomeLayer;
constexpr int LunghezzaGruppo = 20;
constexpr int LunghezzaPercorso = 250;
constexpr int LunghezzaCampoEtichette = 20;
constexpr int LunghezzaFont = 50;

QString Tabella() {
    return QString::fromLatin1(TabellaPFLayer);
}

// The key as the table compares it: letter case aside for the ASCII letters only.
QString ChiaveConfronto(const QString& nome) {
    // Only the ASCII part is folded: "Strade" and "STRADE" give the same key, while "CITTÀ"
    // becomes "cittÀ" and stays apart from "città".
    QString chiave = nome;
    for (QChar& c : chiave)
        if (c.unicode() < 128)
            c = c.toLower();
    return chiave;
}

QString Problema(const StileLayer& stile, const QString& perche) {
    // Both texts go in with a single arg call, so a layer name that itself contains "%2" is shown
    // as it is and not replaced by the reason.
    return QStringLiteral("Il layer \"%1\" non si può memorizzare: %2.").arg(stile.layer, perche);
}

template <class T> QVariant Valore(const std::optional<T>& valore) {
    // An absent value becomes an invalid QVariant, which counts as null, so Opzionale turns it
    // back into an absent value.
    return valore ? QVariant::fromValue(*valore) : QVariant();
}

template <class T> std::optional<T> Opzionale(const QVariant& valore) {
    // The null test has to come first: value<T>() on a null variant gives a default such as 0 or
    // false, which would look like a stored value.
    if (valore.isNull())
        return std::nullopt;
    return valore.value<T>();
}

StileLayer LeggiRiga(const db::Recordset& rs) {
    const auto campo = [&rs](const char* nome) {
        return rs.Fields(QString::fromLatin1(nome)).Value();
    };
    StileLayer stile;
    stile.layer = campo("Layer").toString();
    stile.gruppo = campo("Nome").toString();
    stile.percorso = campo("Percorso").toString();
    const QVariant stato = campo("Stato");
    // A Null state reads as visible, the same default as StileLayer::visibile.
    stile.visibile = stato.isNull() || stato.toBool();
    stile.colore = Opzionale<std::int32_t>(campo("Symbol_Color"));
    stile.stile = Opzionale<int>(campo("Symbol_Style"));
    stile.dimensione = Opzionale<double>(campo("Symbol_Size"));
    stile.contorno = Opzionale<bool>(campo("Symbol_Outline"));
    stile.coloreContorno = Opzionale<std::int32_t>(campo("Symbol_OutlineColor"));
    // LabelField alone decides whether the row has labels. Once it is set, a Null in the other
    // label columns reads as false, 0 or empty text, except the height, which stays absent.
    if (!campo("LabelField").isNull()) {
        EtichetteLayer etichette;
        etichette.campo = campo("LabelField").toString();
        etichette.attive = campo("LabelStato").toBool();
        etichette.colore = campo("LabelColor").value<std::int32_t>();
        etichette.font = campo("LabelFont").toString();
        etichette.altezza = Opzionale<double>(campo("LabelHeight"));
        etichette.allineamentoOrizzontale = campo("LabelHorzAlignment").toInt();
        etichette.allineamentoVerticale = campo("LabelVertAlignment").toInt();
        stile.etichette = etichette;
    }
    return stile;
}

void ScriviRiga(db::Recordset& rs, const StileLayer& stile) {
    const auto imposta = [&rs](const char* nome, const QVariant& valore) {
        rs.Fields(QString::fromLatin1(nome)).SetValue(valore);
    };
    rs.AddNew();
    imposta("Layer", stile.layer);
    imposta("Nome", stile.gruppo);
    // An empty path is stored as Null and reads back as empty text, so it compares equal
    // afterwards.
    imposta("Percorso", stile.percorso.isEmpty() ? QVariant() : QVariant(stile.percorso));
    imposta("Stato", stile.visibile);
    imposta("Symbol_Color", Valore(stile.colore));
    imposta("Symbol_Style", Valore(stile.stile));
    // The shape type is not stored, and rows read back carry 0. A style taken from the table and
    // written again without setting tipoForma first would lose its size and outline here.
    if (ConservaDimensione(stile.tipoForma))
        imposta("Symbol_Size", Valore(stile.dimensione));
    if (ConservaContorno(stile.tipoForma)) {
        imposta("Symbol_Outline", Valore(stile.contorno));
        imposta("Symbol_OutlineColor", Valore(stile.coloreContorno));
    }
    // A field name or a font too long for its column leaves the labels or the font to their
    // defaults rather than the layer unstored.
    const auto& e = stile.etichette;
    if (e && e->campo.size() <= LunghezzaCampoEtichette) {
        imposta("LabelField", e->campo);
        imposta("LabelStato", e->attive);
        imposta("LabelColor", e->colore);
        const bool font = !e->font.isEmpty() && e->font.size() <= LunghezzaFont;
        imposta("LabelFont", font ? QVariant(e->font) : QVariant());
        imposta("LabelHeight", Valore(e->altezza));
        imposta("LabelHorzAlignment", e->allineamentoOrizzontale);
        imposta("LabelVertAlignment", e->allineamentoVerticale);
    }
    rs.Update();
}

} // namespace

bool ConservaDimensione(int tipoForma) {
    // With ConservaContorno this gives points (21) both size and outline, lines (22) the size
    // only, polygons (23) the outline only, and any other type, 0 included, neither.
    return tipoForma == FormaPunti || tipoForma == FormaLinee;
}

bool ConservaContorno(int tipoForma) {
    return tipoForma == FormaPunti || tipoForma == FormaPoligoni;
}

namespace {

// Why one layer cannot be stored beside the names already taken (which it then joins); empty
// when it can.
QString ProblemaStile(const StileLayer& s, QSet<QString>& nomi) {
    if (s.layer.isEmpty())
        return QStringLiteral("Un layer senza nome non si può memorizzare.");
    if (s.layer.size() > LunghezzaLayer)
        return Problema(s, QStringLiteral("il nome supera i %1 caratteri").arg(LunghezzaLayer));
    if (s.gruppo.isEmpty())
        return Problema(s, QStringLiteral("manca il gruppo (Base o Sfondo)"));
    if (s.gruppo.size() > LunghezzaGruppo)
        return Problema(s, QStringLiteral("il gruppo supera i %1 caratteri").arg(LunghezzaGruppo));
    if (s.percorso.size() > LunghezzaPercorso)
        return Problema(s,
                        QStringLiteral("il percorso supera i %1 caratteri").arg(LunghezzaPercorso));
    const QString chiave = ChiaveConfronto(s.layer);
    if (nomi.contains(chiave))
        return Problema(s, QStringLiteral("un altro layer della mappa ha lo stesso nome"));
    // The name is taken only after the other checks pass, so a refused layer does not block a
    // later one. If "Strade" has no group and a valid "strade" follows, the second is accepted; of
    // two valid ones, the first wins.
    nomi.insert(chiave);
    return {};
}

} // namespace

QString ControllaStiliLayer(const std::vector<StileLayer>& stili) {
    QSet<QString> nomi;
    for (const StileLayer& s : stili)
        if (QString problema = ProblemaStile(s, nomi); !problema.isEmpty())
            return problema;
    return {};
}

std::vector<StileLayer> StiliMemorizzabili(const std::vector<StileLayer>& stili,
                                           QStringList& problemi) {
    QSet<QString> nomi;
    std::vector<StileLayer> memorizzabili;
    for (const StileLayer& s : stili) {
        const QString problema = ProblemaStile(s, nomi);
        if (problema.isEmpty())
            memorizzabili.push_back(s);
        else
            problemi.append(problema);
    }
    return memorizzabili;
}

void RiscriviPFLayer(db::Database& archivio, const std::vector<StileLayer>& stili) {
    // The check runs before the transaction opens, so a refused list leaves the table untouched.
    // An empty list passes and empties the table.
    const QString problema = ControllaStiliLayer(stili);
    if (!problema.isEmpty())
        throw Errore(5, problema);
    db::Transazione transazione(archivio);
    archivio.Execute(QStringLiteral("DELETE FROM ") + Tabella());
    db::Recordset rs = archivio.OpenRecordset(Tabella());
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    for (const StileLayer& stile : stili)
        ScriviRiga(rs, stile);
    rs.Close();
    transazione.Commit();
}

std::vector<StileLayer> LeggiStiliPFLayer(db::Database& archivio) {
    db::Lettura lettura(archivio);
    db::Recordset rs = archivio.OpenRecordset(Tabella());
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    std::vector<StileLayer> stili;
    for (; !rs.Eof(); rs.MoveNext())
        stili.push_back(LeggiRiga(rs));
    return stili;
}

namespace {

std::optional<double> Singola(const std::optional<double>& valore) {
    if (!valore)
        return std::nullopt;
    // Passing through float gives the value a single-precision column returns: 0.1 becomes about
    // 0.10000000149. Without this, an unchanged size of 0.1 would always look different from its
    // stored row.
    return static_cast<double>(static_cast<float>(*valore));
}

// A layer as a row of the table would read back.
StileLayer ComeMemorizzato(StileLayer s) {
    if (!ConservaDimensione(s.tipoForma))
        s.dimensione.reset();
    if (!ConservaContorno(s.tipoForma)) {
        s.contorno.reset();
        s.coloreContorno.reset();
    }
    s.dimensione = Singola(s.dimensione);
    // Rows read back have shape type 0 and the equality covers this field, so it must be cleared,
    // but only after the tests above have used it.
    s.tipoForma = 0;
    // Mirrors ScriviRiga: a field name over 20 drops the labels altogether, while a font over 50
    // is only emptied.
    if (s.etichette && s.etichette->campo.size() > LunghezzaCampoEtichette)
        s.etichette.reset();
    if (s.etichette) {
        if (s.etichette->font.size() > LunghezzaFont)
            s.etichette->font.clear();
        s.etichette->altezza = Singola(s.etichette->altezza);
    }
    return s;
}

std::vector<StileLayer> PerNome(std::vector<StileLayer> stili) {
    // The vectors are compared position by position, so both sides are put in the same order
    // first. Case is ignored for the ordering only; the equality that follows compares names
    // exactly, so "strade" against "Strade" counts as a change.
    std::stable_sort(stili.begin(), stili.end(), [](const StileLayer& a, const StileLayer& b) {
        return ChiaveConfronto(a.layer) < ChiaveConfronto(b.layer);
    });
    return stili;
}

} // namespace

bool StiliDaMemorizzare(const std::vector<StileLayer>& stili,
                        const std::vector<StileLayer>& memorizzati) {
    QStringList problemi;
    std::vector<StileLayer> nuovi;
    for (const StileLayer& s : StiliMemorizzabili(stili, problemi))
        nuovi.push_back(ComeMemorizzato(s));
    // A single layer that cannot be stored is enough for true, even when the remaining ones match
    // the rows.
    return !problemi.isEmpty() || PerNome(nuovi) != PerNome(memorizzati);
}

std::vector<StileLayer> LeggiSfondiPFLayer(db::Database& archivio) {
    db::Lettura lettura(archivio);
    db::Recordset rs = archivio.OpenRecordset(Tabella());
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    std::vector<StileLayer> sfondi;
    // The group is tested before the row is converted, and the match is exact, letter case
    // included.
    for (; !rs.Eof(); rs.MoveNext())
        if (rs.Fields(QStringLiteral("Nome")).Value().toString() == QLatin1String(GruppoSfondo))
            sfondi.push_back(LeggiRiga(rs));
    return sfondi;
}

std::optional<StileLayer> CercaStileLayer(db::Database& archivio, const QString& layer) {
    db::Recordset rs = archivio.OpenRecordset(Tabella());
    // Seek searches the current index, so the index is chosen first; NoMatch must be tested before
    // the row is read, since without a match there is no found row to convert.
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    rs.Seek(QStringLiteral("="), layer);
    if (rs.NoMatch())
        return std::nullopt;
    return LeggiRiga(rs);
}

} // namespace gravo
