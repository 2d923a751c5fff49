// Moving, seeking and writing on a table-type recordset.
#include "platform/db/cursore_tabella.h"

#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "platform/db/metadati.h"
#include "platform/db/nomi_sql.h"

#include <algorithm>
#include <climits>

namespace gravo::db {

namespace {

// The shapes of the stored definition just read, shared by every recordset opened on it; new
// ones for a definition read outside the store.
std::shared_ptr<FormeTabella> FormeCondivise(Connessione& connessione, const QString& tabella) {
    Connessione::DefinizioniLette& lette = connessione.Definizioni();
    // Lower case makes one entry of "Clienti" and "CLIENTI", so both recordsets share the same
    // prepared shapes.
    const QString chiave = tabella.toLower();
    if (!lette.tabelle.contains(chiave))
        return std::make_shared<FormeTabella>();
    std::shared_ptr<FormeTabella>& forme = lette.forme[chiave];
    if (!forme)
        forme = std::make_shared<FormeTabella>();
    return forme;
}

} // namespace

std::shared_ptr<CursoreTabella> CursoreTabella::Apri(std::shared_ptr<Connessione> connessione,
                                                     const QString& tabella) {
    // The definition is loaded before the shapes are looked up, because FormeCondivise shares them
    // only for a table it finds among the stored definitions. Both calls use connessione, so it is
    // moved away only afterwards.
    DefinizioneTabella definizione = CaricaTabellaMemorizzata(*connessione, tabella);
    std::shared_ptr<FormeTabella> forme = FormeCondivise(*connessione, tabella);
    auto cursore = std::make_shared<CursoreTabella>(Privato(), std::move(connessione),
                                                    std::move(definizione), std::move(forme));
    cursore->CreaCampi(cursore->tabella_.campi);
    // Primo rather than MoveFirst: an empty table must open with both ends set, not with an error.
    cursore->Primo(false);
    return cursore;
}

CursoreTabella::CursoreTabella(Privato, std::shared_ptr<Connessione> connessione,
                               DefinizioneTabella tabella, std::shared_ptr<FormeTabella> forme)
    : connessione_(std::move(connessione)), tabella_(std::move(tabella)), forme_(std::move(forme)) {
    // An empty selezione marks shapes nobody has filled yet. colonneSql follows the order of
    // tabella_.campi, so a field's position finds its quoted name, and the rowid comes first in
    // the SELECT: field i is read from column i + 1.
    if (forme_->selezione.isEmpty()) { // the first recordset on this definition
        forme_->tabellaSql = NomeSql(tabella_.nome);
        for (const DefinizioneCampo& campo : tabella_.campi)
            forme_->colonneSql << NomeSql(campo.nome);
        forme_->selezione =
            QStringLiteral("SELECT rowid, %1 FROM %2")
                .arg(forme_->colonneSql.join(QStringLiteral(", ")), forme_->tabellaSql);
    }
    // Keeps the positions of the primary key's fields, which VerificaModifica checks for Null
    // before a write.
    for (const DefinizioneIndice& indice : tabella_.indici) {
        if (!indice.primario)
            continue;
        for (const QString& nome : indice.campi) {
            for (int i = 0; i < static_cast<int>(tabella_.campi.size()); ++i) {
                if (tabella_.campi.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
                    campiPrimari_.push_back(i);
            }
        }
    }
    const auto campi = static_cast<qsizetype>(tabella_.campi.size());
    // Vai writes into both lists by index, so they need their full size before the first move.
    grezzi_.resize(campi);
    valori_.resize(campi);
}

// Returns the statement kept under this shape, and calls genera only the first time the shape is
// seen. Whatever changes the SQL text must therefore be part of forma, or a later call would run
// the wrong statement; values that change from call to call belong in placeholders. The statement
// itself stays in the connection's cache, which finalizes it on closing.
template <class Genera>
const CursoreTabella::Preparata& CursoreTabella::Forma(const std::string& forma, Genera genera) {
    auto trovata = forme_->preparate.find(forma);
    if (trovata == forme_->preparate.end()) {
        TestoSql istruzione = genera();
        trovata = forme_->preparate
                      .emplace(forma, Preparata{connessione_->Preparata(istruzione.sql),
                                                std::move(istruzione.valori)})
                      .first;
    }
    return trovata->second;
}

// The connection may have closed since the statement was prepared: Handle() then refuses.
Istruzione CursoreTabella::Usa(const Preparata& preparata) const {
    return Istruzione(connessione_->Handle(), preparata.stmt, false);
}

// The rowid closes the order so that no two records are equal in it. Without it, a move beyond the
// current key would skip the other records with the same index values. With no index chosen, the
// rowid is the whole order.
QStringList CursoreTabella::ColonneOrdine() const {
    QStringList colonne;
    for (int campo : campiIndice_)
        colonne << forme_->colonneSql.at(campo);
    colonne << QStringLiteral("rowid");
    return colonne;
}

// Builds the key column by column as ColonneOrdine lists them, the rowid last; the two must change
// together. It takes the raw values rather than the converted ones, because the comparison runs
// against what the table stores.
void CursoreTabella::LeggiChiaveCorrente() {
    chiave_.clear();
    for (int campo : campiIndice_)
        chiave_ << grezzi_.at(campo);
    chiave_ << rowid_;
}

// Tells CondizioneChiave whether the columns may hold Null. The rowid cannot, and VerificaModifica
// refuses Null in a primary key; any other index may have it.
bool CursoreTabella::IndiceSenzaNull() const {
    return indice_ < 0 || tabella_.indici.at(indice_).primario;
}

// The shape names the kind of move ('P' first or last, 'K' beyond the current record's key,
// 'S' a Seek), the index, the comparison, the direction and which key values are Null.
const CursoreTabella::Preparata& CursoreTabella::Movimento(char tipo, const QVariantList* chiave,
                                                           Confronto confronto, bool indietro) {
    const char verso = indietro ? 'D' : 'A';
    std::string forma{tipo, verso, static_cast<char>('0' + static_cast<int>(confronto))};
    forma += std::to_string(indice_);
    if (chiave != nullptr) {
        // Null is part of the shape because an SQL comparison with Null is never true, so such a
        // key needs a different condition. On index 2, a key of 5, Null and rowid 9 ends the shape
        // with "2VNV".
        for (const QVariant& valore : *chiave)
            forma += valore.isNull() ? 'N' : 'V';
    }
    return Forma(forma, [&] {
        std::vector<bool> nulli;
        if (chiave != nullptr) {
            for (const QVariant& valore : *chiave)
                nulli.push_back(valore.isNull());
        }
        QStringList ordine = ColonneOrdine();
        // Taken before DESC is appended, since the condition needs the bare names. Only as many
        // columns as the key has values are compared: a Seek with one value on an index of two
        // fields tests the first field, while the ordering still uses both and the rowid.
        const QStringList colonne = ordine.mid(0, static_cast<qsizetype>(nulli.size()));
        if (indietro) {
            for (QString& colonna : ordine)
                colonna += QStringLiteral(" DESC");
        }
        Condizione condizione;
        if (!nulli.empty())
            condizione = CondizioneChiave(colonne, nulli, confronto, IndiceSenzaNull());
        QString sql = forme_->selezione;
        if (!condizione.sql.isEmpty())
            sql += QStringLiteral(" WHERE ") + condizione.sql;
        sql += QStringLiteral(" ORDER BY ") + ordine.join(QStringLiteral(", ")) +
               QStringLiteral(" LIMIT 1");
        return TestoSql{sql, std::move(condizione.valori)};
    });
}

// Placeholder i + 1 takes the value whose position is in preparata.valori[i]. An UPDATE that
// assigns fields 1 and 3 has valori {1, 3}, so its first placeholder takes valori.at(1) and its
// second valori.at(3). A key value may also be used by several placeholders. appoggi_ grows to the
// largest statement bound and is reused.
void CursoreTabella::Lega(Istruzione& istruzione, const Preparata& preparata,
                          const QVariantList& valori) {
    const std::size_t quanti = preparata.valori.size();
    if (appoggi_.size() < quanti)
        appoggi_.resize(quanti);
    for (std::size_t i = 0; i < quanti; ++i)
        istruzione.Lega(static_cast<int>(i) + 1, valori.at(preparata.valori[i]), appoggi_[i]);
}

// Every change of current record goes through here. When no row is found, the old record, its
// rowid and the flags stay untouched, and the caller decides what that means: an end reached, no
// match, or a deleted record.
bool CursoreTabella::Vai(const Preparata& preparata, const QVariantList& valori) {
    Istruzione query = Usa(preparata);
    Lega(query, preparata, valori);
    if (!query.Passo())
        return false;
    rowid_ = query.Intero(0);
    for (int i = 0; i < static_cast<int>(tabella_.campi.size()); ++i) {
        // The raw value is kept for the key of the next move, the converted one for the reader.
        grezzi_[i] = query.Colonna(i + 1);
        valori_[i] = ValoreLetto(tabella_.campi[static_cast<size_t>(i)].tipo, grezzi_.at(i));
    }
    bof_ = false;
    eof_ = false;
    cancellato_ = false;
    return true;
}

void CursoreTabella::Vuoto() {
    bof_ = true;
    eof_ = true;
}

// Goes to the first record in the current order, or the last when indietro is true, and drops a
// pending AddNew or Edit. The comparison passed is only a filler, as there is no key to compare.
bool CursoreTabella::Primo(bool indietro) {
    modifica_ = Modifica::Nessuna;
    if (Vai(Movimento('P', nullptr, Confronto::Uguale, indietro), {}))
        return true;
    Vuoto();
    return false;
}

// The record after (or before) the current one in index order.
bool CursoreTabella::Oltre(Confronto confronto, bool indietro) {
    // The neighbour is found by key, not by counting rows, so the move still works after the
    // current record was deleted or others were inserted around it. With two records of index
    // value 5 and rowids 3 and 8, moving on from (5, 3) reaches (5, 8).
    LeggiChiaveCorrente();
    return Vai(Movimento('K', &chiave_, confronto, indietro), chiave_);
}

void CursoreTabella::MoveFirst() {
    VerificaAperto();
    if (!Primo(false))
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
}

void CursoreTabella::MoveLast() {
    VerificaAperto();
    if (!Primo(true))
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
}

// Passing the last record sets eof_ without an error; only a further MoveNext throws. The last
// record's key remains in memory, but RichiediCorrente no longer lets it be read.
void CursoreTabella::MoveNext() {
    VerificaAperto();
    if (eof_)
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
    modifica_ = Modifica::Nessuna;
    if (bof_) { // before the first record
        // If the table has become empty meanwhile, bof_ stays true and eof_ joins it, the same
        // state Vuoto sets.
        eof_ = !Vai(Movimento('P', nullptr, Confronto::Uguale, false), {});
        return;
    }
    if (!Oltre(Confronto::Maggiore, false))
        eof_ = true;
}

void CursoreTabella::MovePrevious() {
    VerificaAperto();
    if (bof_)
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
    modifica_ = Modifica::Nessuna;
    // A failed Seek also leaves eof_ set, so MovePrevious after it goes to the last record in
    // index order.
    if (eof_) { // after the last record
        bof_ = !Vai(Movimento('P', nullptr, Confronto::Uguale, true), {});
        return;
    }
    if (!Oltre(Confronto::Minore, true))
        bof_ = true;
}

bool CursoreTabella::Eof() const {
    VerificaAperto();
    return eof_;
}

bool CursoreTabella::Bof() const {
    VerificaAperto();
    return bof_;
}

long CursoreTabella::RecordCount() const {
    VerificaAperto();
    // The count is queried at each call, so it follows rows added or deleted since the recordset
    // was opened.
    Istruzione conta =
        connessione_->Prepara(QStringLiteral("SELECT count(*) FROM ") + forme_->tabellaSql);
    conta.Passo();
    return static_cast<long>(conta.Intero(0));
}

QString CursoreTabella::Indice() const {
    VerificaAperto();
    return indice_ < 0 ? QString() : tabella_.indici.at(indice_).nome;
}

// An empty name goes back to rowid order. An unknown one throws before anything is changed, so the
// index and the position stay as they were. After a change the cursor stands on the first record
// of the new order.
void CursoreTabella::ImpostaIndice(const QString& nome) {
    VerificaAperto();
    int trovato = -1;
    for (int i = 0; i < static_cast<int>(tabella_.indici.size()); ++i) {
        if (tabella_.indici.at(i).nome.compare(nome, Qt::CaseInsensitive) == 0)
            trovato = i;
    }
    if (trovato < 0 && !nome.isEmpty())
        throw ErroreDb(ErroreDb::IndiceNonTrovato, nome);
    indice_ = trovato;
    campiIndice_.clear();
    campiRicerca_.clear();
    if (indice_ >= 0) {
        for (const QString& campo : tabella_.indici.at(indice_).campi) {
            campiIndice_.push_back(Posizione(campo));
            campiRicerca_.push_back(tabella_.campi.at(campiIndice_.back()));
            campiRicerca_.back().dimensione = INT_MAX; // a key longer than the field is not found
        }
    }
    Primo(false);
}

// Goes to the first record in index order that meets the comparison. The key may have fewer values
// than the index has fields, but not more and not none. A wrong operator or key size is refused
// before the position or a pending edit is touched.
void CursoreTabella::Seek(const QString& confronto, const QVariantList& chiave) {
    VerificaAperto();
    if (indice_ < 0)
        throw ErroreDb(ErroreDb::SenzaIndiceCorrente);
    Confronto modo = Confronto::Uguale;
    if (confronto == QLatin1String(">="))
        modo = Confronto::MaggioreUguale;
    else if (confronto == QLatin1String(">"))
        modo = Confronto::Maggiore;
    else if (confronto != QLatin1String("="))
        throw ErroreDb(ErroreDb::ArgomentoNonValido, confronto);
    if (chiave.isEmpty() || chiave.size() > static_cast<qsizetype>(campiIndice_.size()))
        throw ErroreDb(ErroreDb::ArgomentoNonValido, QString::number(chiave.size()));

    chiave_.clear();
    // Each value is converted to its index field's type first, so that the comparison is made
    // between like values.
    for (int i = 0; i < chiave.size(); ++i)
        chiave_ << ConvertiValore(campiRicerca_.at(static_cast<size_t>(i)), chiave.at(i));
    modifica_ = Modifica::Nessuna;
    noMatch_ = !Vai(Movimento('S', &chiave_, modo, false), chiave_);
    if (noMatch_) {
        // Leaves no current record after a failed search: reading, Edit and Delete then refuse
        // with NessunRecordCorrente.
        bof_ = false;
        eof_ = true;
    }
}

bool CursoreTabella::NoMatch() const {
    VerificaAperto();
    return noMatch_;
}

void CursoreTabella::RichiediCorrente() const {
    if (bof_ || eof_)
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
    // A deleted record is not an end of the table: the cursor still has a position, and can move
    // on from it, but nothing there to read or change.
    if (cancellato_)
        throw ErroreDb(ErroreDb::RecordEliminato);
}

// Reads the current record again by its rowid, whatever the index; false when the row is gone. The
// {0} binds the only placeholder to the only value, the rowid.
bool CursoreTabella::RileggiCorrente() {
    const Preparata& rileggi = Forma("R", [this] {
        return TestoSql{forme_->selezione + QStringLiteral(" WHERE rowid = ?"), {0}};
    });
    return Vai(rileggi, {rowid_});
}

// Needs no current record, so it works on an empty table too. Fields never assigned are left out
// of the INSERT and take the column's default, and a counter gets its number from the database.
void CursoreTabella::AddNew() {
    VerificaAperto();
    buffer_.fill(QVariant(), static_cast<qsizetype>(tabella_.campi.size()));
    assegnati_.assign(tabella_.campi.size(), false);
    modifica_ = Modifica::Aggiunta;
}

void CursoreTabella::Edit() {
    VerificaAperto();
    RichiediCorrente();
    // The buffer must start from what the table holds now, as the values in memory date from the
    // last move.
    if (!RileggiCorrente()) {
        cancellato_ = true;
        throw ErroreDb(ErroreDb::RecordEliminato);
    }
    buffer_ = valori_;
    assegnati_.assign(tabella_.campi.size(), false);
    modifica_ = Modifica::Modifica;
}

// Runs before any SQL. An empty string is refused only in a text field assigned now, so an old one
// already stored does not block an Edit of other fields; Null is not an empty string here.
void CursoreTabella::VerificaModifica() const {
    for (int i = 0; i < static_cast<int>(tabella_.campi.size()); ++i) {
        const DefinizioneCampo& campo = tabella_.campi[static_cast<size_t>(i)];
        if (!assegnati_[static_cast<size_t>(i)] || !campo.testuale() || campo.vuotoAmmesso)
            continue;
        const QVariant& valore = buffer_.at(i);
        if (!valore.isNull() && valore.toString().isEmpty())
            throw ErroreDb(ErroreDb::StringaVuota, campo.nome);
    }
    for (int i : campiPrimari_) {
        // A new record must have every key field set, as one left alone is still Null in the
        // buffer. An Edit is checked only for the key fields it assigns. A counter is exempt,
        // since ImpostaValore never lets it be filled.
        const bool controlla =
            modifica_ == Modifica::Aggiunta || assegnati_[static_cast<size_t>(i)];
        if (!tabella_.campi.at(i).contatore() && controlla && buffer_.at(i).isNull())
            throw ErroreDb(ErroreDb::ChiaveNull);
    }
}

// The shape of a write: its kind and which fields it assigns.
std::string CursoreTabella::Assegnati(char tipo) const {
    // With four fields, an Edit assigning the second and the fourth gives "U0101". Each
    // combination of fields gets its own statement, prepared once.
    std::string forma(1, tipo);
    for (bool assegnato : assegnati_)
        forma += assegnato ? '1' : '0';
    return forma;
}

void CursoreTabella::Inserisci() {
    const Preparata& inserimento = Forma(Assegnati('I'), [this] {
        TestoSql istruzione;
        QStringList colonne;
        QStringList segnaposti;
        for (int i = 0; i < static_cast<int>(tabella_.campi.size()); ++i) {
            if (!assegnati_[static_cast<size_t>(i)])
                continue;
            colonne << forme_->colonneSql.at(i);
            segnaposti << QStringLiteral("?");
            istruzione.valori.push_back(i);
        }
        // SQL has no INSERT with an empty column list, so a record with nothing assigned needs the
        // DEFAULT VALUES form.
        istruzione.sql =
            colonne.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(forme_->tabellaSql)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(forme_->tabellaSql, colonne.join(QStringLiteral(", ")),
                           segnaposti.join(QStringLiteral(", ")));
        return istruzione;
    });
    Istruzione istruzione = Usa(inserimento);
    Lega(istruzione, inserimento, buffer_);
    istruzione.Esegui();
}

void CursoreTabella::Aggiorna() {
    // Without an assigned field the SET list would be empty, which is not valid SQL; the Update
    // then succeeds without writing.
    if (std::find(assegnati_.begin(), assegnati_.end(), true) == assegnati_.end())
        return;
    const Preparata& aggiornamento = Forma(Assegnati('U'), [this] {
        TestoSql istruzione;
        QStringList assegnazioni;
        for (int i = 0; i < static_cast<int>(tabella_.campi.size()); ++i) {
            if (!assegnati_[static_cast<size_t>(i)])
                continue;
            assegnazioni << forme_->colonneSql.at(i) + QStringLiteral(" = ?");
            istruzione.valori.push_back(i);
        }
        istruzione.sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                             .arg(forme_->tabellaSql, assegnazioni.join(QStringLiteral(", ")));
        return istruzione;
    });
    {
        Istruzione istruzione = Usa(aggiornamento);
        Lega(istruzione, aggiornamento, buffer_);
        // The rowid is not among preparata.valori, so Lega leaves its placeholder out. It comes
        // after the fields: with two assigned, it is the third.
        istruzione.Lega(static_cast<int>(aggiornamento.valori.size()) + 1, rowid_);
        istruzione.Esegui();
    }
    // SQLite counts a matched row even when its values do not change, so zero means that the row
    // no longer exists.
    if (connessione_->RigheModificate() == 0) {
        cancellato_ = true;
        throw ErroreDb(ErroreDb::RecordEliminato);
    }
    RileggiCorrente(); // the key may have changed: the record keeps its place by its new key
}

// The mode is cleared only once the write has succeeded. If a check or the engine refuses it, the
// buffer and the mode remain, so the caller can correct a field and call Update again, or give up
// with CancelUpdate.
void CursoreTabella::Update() {
    VerificaAperto();
    if (modifica_ == Modifica::Nessuna)
        throw ErroreDb(ErroreDb::UpdateSenzaAddNewEdit);
    VerificaModifica();
    if (modifica_ == Modifica::Aggiunta)
        Inserisci(); // as in DAO, the current record stays the one before AddNew
    else
        Aggiorna();
    modifica_ = Modifica::Nessuna;
}

void CursoreTabella::CancelUpdate() {
    VerificaAperto();
    if (modifica_ == Modifica::Nessuna)
        throw ErroreDb(ErroreDb::UpdateSenzaAddNewEdit);
    // The buffer needs no clearing: Valore ignores it in this mode, and the next AddNew or Edit
    // fills it anew.
    modifica_ = Modifica::Nessuna;
}

void CursoreTabella::Delete() {
    VerificaAperto();
    RichiediCorrente();
    modifica_ = Modifica::Nessuna;
    const Preparata& elimina = Forma("D", [this] {
        return TestoSql{QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(forme_->tabellaSql),
                        {0}};
    });
    {
        Istruzione istruzione = Usa(elimina);
        istruzione.Lega(1, rowid_);
        istruzione.Esegui();
    }
    // Read before another write on this connection replaces the count.
    const bool eliminato = connessione_->RigheModificate() > 0;
    cancellato_ = true; // the position stays, so MoveNext goes on from here
    if (!eliminato)
        throw ErroreDb(ErroreDb::RecordEliminato);
}

int CursoreTabella::EditMode() const {
    VerificaAperto();
    return static_cast<int>(modifica_);
}

QVariant CursoreTabella::Valore(int posizione) const {
    VerificaAperto();
    // During an AddNew or Edit the fields show the pending values. This comes before
    // RichiediCorrente, because a new record can be read back even where there is no current one.
    if (modifica_ != Modifica::Nessuna)
        return buffer_.at(posizione);
    RichiediCorrente();
    return valori_.at(posizione);
}

void CursoreTabella::ImpostaValore(int posizione, const QVariant& valore) {
    VerificaAperto();
    if (modifica_ == Modifica::Nessuna)
        throw ErroreDb(ErroreDb::UpdateSenzaAddNewEdit);
    const DefinizioneCampo& campo = tabella_.campi.at(posizione);
    if (campo.contatore())
        throw ErroreDb(ErroreDb::CampoNonAggiornabile, campo.nome);
    // Converting here puts a failure at the assignment, not at Update. The flag is what brings the
    // field into the INSERT or UPDATE, even when the value equals the old one.
    buffer_[posizione] = ConvertiValore(campo, valore);
    assegnati_[posizione] = true;
}

} // namespace gravo::db
