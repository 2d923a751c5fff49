// Moving, seeking and writing on a table-type recordset.
#include "platform/db/cursore_tabella.h"

#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"
#include "platform/db/metadati.h"
#include "platform/db/nomi_sql.h"

#include <climits>

namespace gravo::db {

std::shared_ptr<CursoreTabella> CursoreTabella::Apri(std::shared_ptr<Connessione> connessione,
                                                     const QString& tabella) {
    DefinizioneTabella definizione = CaricaTabella(*connessione, tabella);
    auto cursore =
        std::make_shared<CursoreTabella>(Privato(), std::move(connessione), std::move(definizione));
    cursore->CreaCampi(cursore->tabella_.campi);
    cursore->Primo(false);
    return cursore;
}

CursoreTabella::CursoreTabella(Privato, std::shared_ptr<Connessione> connessione,
                               DefinizioneTabella tabella)
    : connessione_(std::move(connessione)), tabella_(std::move(tabella)) {
    QStringList colonne{QStringLiteral("rowid")};
    for (const DefinizioneCampo& campo : tabella_.campi)
        colonne << NomeSql(campo.nome);
    selezione_ = QStringLiteral("SELECT %1 FROM %2")
                     .arg(colonne.join(QStringLiteral(", ")), NomeSql(tabella_.nome));
}

QStringList CursoreTabella::ColonneOrdine() const {
    QStringList colonne;
    for (int campo : campiIndice_)
        colonne << NomeSql(tabella_.campi.at(campo).nome);
    colonne << QStringLiteral("rowid");
    return colonne;
}

QVariantList CursoreTabella::ChiaveCorrente() const {
    QVariantList chiave;
    for (int campo : campiIndice_)
        chiave << grezzi_.at(campo);
    chiave << rowid_;
    return chiave;
}

bool CursoreTabella::IndiceSenzaNull() const {
    return indice_ < 0 || tabella_.indici.at(indice_).primario;
}

bool CursoreTabella::Vai(const QString& condizione, const QVariantList& parametri, bool indietro) {
    QStringList ordine = ColonneOrdine();
    if (indietro) {
        for (QString& colonna : ordine)
            colonna += QStringLiteral(" DESC");
    }
    QString sql = selezione_;
    if (!condizione.isEmpty())
        sql += QStringLiteral(" WHERE ") + condizione;
    sql += QStringLiteral(" ORDER BY ") + ordine.join(QStringLiteral(", ")) +
           QStringLiteral(" LIMIT 1");
    Istruzione query = connessione_->Prepara(sql);
    query.Lega(parametri);
    if (!query.Passo())
        return false;
    rowid_ = query.Intero(0);
    grezzi_.clear();
    valori_.clear();
    for (int i = 0; i < static_cast<int>(tabella_.campi.size()); ++i) {
        grezzi_ << query.Colonna(i + 1);
        valori_ << ValoreLetto(tabella_.campi.at(i).tipo, grezzi_.last());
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

bool CursoreTabella::Primo(bool indietro) {
    modifica_ = Modifica::Nessuna;
    if (Vai({}, {}, indietro))
        return true;
    Vuoto();
    return false;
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

void CursoreTabella::MoveNext() {
    VerificaAperto();
    if (eof_)
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
    modifica_ = Modifica::Nessuna;
    if (bof_) { // before the first record
        eof_ = !Vai({}, {}, false);
        return;
    }
    QVariantList parametri;
    const QString condizione = CondizioneChiave(ColonneOrdine(), ChiaveCorrente(),
                                                Confronto::Maggiore, IndiceSenzaNull(), parametri);
    if (!Vai(condizione, parametri, false))
        eof_ = true;
}

void CursoreTabella::MovePrevious() {
    VerificaAperto();
    if (bof_)
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
    modifica_ = Modifica::Nessuna;
    if (eof_) { // after the last record
        bof_ = !Vai({}, {}, true);
        return;
    }
    QVariantList parametri;
    const QString condizione = CondizioneChiave(ColonneOrdine(), ChiaveCorrente(),
                                                Confronto::Minore, IndiceSenzaNull(), parametri);
    if (!Vai(condizione, parametri, true))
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
    Istruzione conta = connessione_->Prepara(
        QStringLiteral("SELECT count(*) FROM %1").arg(NomeSql(tabella_.nome)));
    conta.Passo();
    return static_cast<long>(conta.Intero(0));
}

QString CursoreTabella::Indice() const {
    VerificaAperto();
    return indice_ < 0 ? QString() : tabella_.indici.at(indice_).nome;
}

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
    if (indice_ >= 0) {
        for (const QString& campo : tabella_.indici.at(indice_).campi)
            campiIndice_.push_back(Posizione(campo));
    }
    Primo(false);
}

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

    QStringList colonne;
    QVariantList valori;
    for (int i = 0; i < chiave.size(); ++i) {
        DefinizioneCampo campo = tabella_.campi.at(campiIndice_.at(i));
        campo.dimensione = INT_MAX; // a key longer than the field is simply not found
        colonne << NomeSql(campo.nome);
        valori << ConvertiValore(campo, chiave.at(i));
    }
    modifica_ = Modifica::Nessuna;
    QVariantList parametri;
    const QString condizione =
        CondizioneChiave(colonne, valori, modo, IndiceSenzaNull(), parametri);
    noMatch_ = !Vai(condizione, parametri, false);
    if (noMatch_) {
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
    if (cancellato_)
        throw ErroreDb(ErroreDb::RecordEliminato);
}

bool CursoreTabella::RileggiCorrente() {
    return Vai(QStringLiteral("rowid = ?"), {rowid_}, false);
}

void CursoreTabella::AddNew() {
    VerificaAperto();
    buffer_ = QVariantList(static_cast<qsizetype>(tabella_.campi.size()));
    assegnati_.assign(tabella_.campi.size(), false);
    modifica_ = Modifica::Aggiunta;
}

void CursoreTabella::Edit() {
    VerificaAperto();
    RichiediCorrente();
    if (!RileggiCorrente()) {
        cancellato_ = true;
        throw ErroreDb(ErroreDb::RecordEliminato);
    }
    buffer_ = valori_;
    assegnati_.assign(tabella_.campi.size(), false);
    modifica_ = Modifica::Modifica;
}

void CursoreTabella::VerificaModifica() const {
    for (int i = 0; i < static_cast<int>(tabella_.campi.size()); ++i) {
        const DefinizioneCampo& campo = tabella_.campi.at(i);
        const QVariant& valore = buffer_.at(i);
        if (assegnati_.at(i) && campo.testuale() && !campo.vuotoAmmesso && !valore.isNull() &&
            valore.toString().isEmpty())
            throw ErroreDb(ErroreDb::StringaVuota, campo.nome);
    }
    for (const DefinizioneIndice& indice : tabella_.indici) {
        if (!indice.primario)
            continue;
        for (const QString& nome : indice.campi) {
            const int i = Posizione(nome);
            const bool controlla = modifica_ == Modifica::Aggiunta || assegnati_.at(i);
            if (!tabella_.campi.at(i).contatore() && controlla && buffer_.at(i).isNull())
                throw ErroreDb(ErroreDb::ChiaveNull);
        }
    }
}

void CursoreTabella::Inserisci() {
    QStringList colonne;
    QStringList segnaposti;
    QVariantList valori;
    for (int i = 0; i < static_cast<int>(tabella_.campi.size()); ++i) {
        if (!assegnati_.at(i))
            continue;
        colonne << NomeSql(tabella_.campi.at(i).nome);
        segnaposti << QStringLiteral("?");
        valori << buffer_.at(i);
    }
    const QString tabella = NomeSql(tabella_.nome);
    connessione_->Esegui(colonne.isEmpty()
                             ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabella)
                             : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(tabella, colonne.join(QStringLiteral(", ")),
                                        segnaposti.join(QStringLiteral(", "))),
                         valori);
}

void CursoreTabella::Aggiorna() {
    QStringList assegnazioni;
    QVariantList valori;
    for (int i = 0; i < static_cast<int>(tabella_.campi.size()); ++i) {
        if (!assegnati_.at(i))
            continue;
        assegnazioni << NomeSql(tabella_.campi.at(i).nome) + QStringLiteral(" = ?");
        valori << buffer_.at(i);
    }
    if (assegnazioni.isEmpty())
        return;
    valori << rowid_;
    connessione_->Esegui(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                             .arg(NomeSql(tabella_.nome), assegnazioni.join(QStringLiteral(", "))),
                         valori);
    if (connessione_->RigheModificate() == 0) {
        cancellato_ = true;
        throw ErroreDb(ErroreDb::RecordEliminato);
    }
    RileggiCorrente(); // the key may have changed: the record keeps its place by its new key
}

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
    modifica_ = Modifica::Nessuna;
}

void CursoreTabella::Delete() {
    VerificaAperto();
    RichiediCorrente();
    modifica_ = Modifica::Nessuna;
    connessione_->Esegui(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(NomeSql(tabella_.nome)), {rowid_});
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
    buffer_[posizione] = ConvertiValore(campo, valore);
    assegnati_[posizione] = true;
}

} // namespace gravo::db
