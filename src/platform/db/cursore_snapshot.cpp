// Reading a query whole and walking its rows.
#include "platform/db/cursore_snapshot.h"

#include "platform/db/connessione.h"
#include "platform/db/errore_db.h"

namespace gravo::db {

namespace {

// A computed column has no declared type: the first stored value tells what it holds.
DefinizioneCampo DaValore(const QString& nome, const std::vector<QVariantList>& righe, int i) {
    // dbMemo stands when every row is Null, when there are no rows, and when the first value found
    // is text.
    DefinizioneCampo campo;
    campo.nome = nome;
    campo.vuotoAmmesso = true;
    campo.tipo = dbMemo;
    for (const QVariantList& riga : righe) {
        const QVariant& valore = riga.at(i);
        if (valore.isNull())
            continue;
        if (valore.typeId() == QMetaType::LongLong)
            campo.tipo = dbLong;
        else if (valore.typeId() == QMetaType::Double)
            campo.tipo = dbDouble;
        else if (valore.typeId() == QMetaType::QByteArray)
            campo.tipo = dbLongBinary;
        // Later rows are not consulted: the values Null, 3, 2.5 give dbLong, because 3 is the
        // first that is not Null.
        break;
    }
    campo.dimensione = DimensioneTipo(campo.tipo, 0);
    return campo;
}

} // namespace

std::shared_ptr<CursoreSnapshot> CursoreSnapshot::Apri(Connessione& connessione, const QString& sql,
                                                       const QVariantList& parametri) {
    Istruzione query = connessione.PreparaUnica(sql);
    query.Lega(parametri);
    std::vector<QVariantList> righe;
    // Every row is read before any type is settled, since a computed column may hold Null in its
    // first rows.
    while (query.Passo()) {
        QVariantList riga;
        for (int i = 0; i < query.Colonne(); ++i)
            riga << query.Colonna(i);
        righe.push_back(std::move(riga));
    }
    std::vector<DefinizioneCampo> campi;
    for (int i = 0; i < query.Colonne(); ++i) {
        const QString dichiarato = query.TipoColonna(i);
        campi.push_back(dichiarato.isEmpty() ? DaValore(query.NomeColonna(i), righe, i)
                                             : DaTipoDichiarato(query.NomeColonna(i), dichiarato));
    }
    // The conversion waits until campi is complete: DaValore judges the stored type, which
    // ValoreLetto could already have changed.
    for (QVariantList& riga : righe) {
        for (int i = 0; i < riga.size(); ++i)
            riga[i] = ValoreLetto(campi.at(i).tipo, riga.at(i));
    }
    // Privato lets make_shared reach a public constructor while only this class can name the tag,
    // so a snapshot is made here and gets its Fields straight after.
    auto cursore = std::make_shared<CursoreSnapshot>(Privato(), sql, std::move(righe));
    cursore->CreaCampi(campi);
    return cursore;
}

CursoreSnapshot::CursoreSnapshot(Privato, QString sql, std::vector<QVariantList> righe)
    : sql_(std::move(sql)), righe_(std::move(righe)) {}

void CursoreSnapshot::MoveFirst() {
    VerificaAperto();
    if (righe_.empty())
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
    corrente_ = 0;
}

void CursoreSnapshot::MoveLast() {
    VerificaAperto();
    if (righe_.empty())
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
    corrente_ = static_cast<long>(righe_.size()) - 1;
}

// Stepping off the last row is allowed, and only the next call fails: with 3 rows, corrente_ goes
// from 2 to 3, where Eof() is true and another MoveNext throws. From -1 it returns to row 0.
void CursoreSnapshot::MoveNext() {
    if (Eof())
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
    ++corrente_;
}

void CursoreSnapshot::MovePrevious() {
    if (Bof())
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
    --corrente_;
}

// With no rows both Eof() and Bof() are true, whatever corrente_ holds, so MoveNext, MovePrevious
// and Valore all refuse. The check for a closed cursor here covers those three as well.
bool CursoreSnapshot::Eof() const {
    VerificaAperto();
    return righe_.empty() || corrente_ >= static_cast<long>(righe_.size());
}

bool CursoreSnapshot::Bof() const {
    VerificaAperto();
    return righe_.empty() || corrente_ < 0;
}

long CursoreSnapshot::RecordCount() const {
    VerificaAperto();
    return static_cast<long>(righe_.size());
}

QVariant CursoreSnapshot::Valore(int posizione) const {
    // This must come before the row is taken, since corrente_ may be -1 or one past the end.
    if (Eof() || Bof())
        throw ErroreDb(ErroreDb::NessunRecordCorrente);
    return righe_.at(static_cast<size_t>(corrente_)).at(posizione);
}

void CursoreSnapshot::ImpostaValore(int, const QVariant&) {
    VerificaAperto();
    throw ErroreDb(ErroreDb::SolaLettura);
}

} // namespace gravo::db
