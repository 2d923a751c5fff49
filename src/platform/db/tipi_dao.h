// DAO's field types and attributes, and the rules by which a value becomes the value of a
// field: what the old engine checked on every assignment and the program relies on.
//
// Values travel as QVariant: a null QVariant is Null, distinct from the empty text. A value
// given to a field is converted to the field's type or refused:
// - Text(n) refuses a text longer than n characters (3163); Memo takes any length.
// - Byte (0..255), Integer (16-bit), Long (32-bit) take whole numbers and numeric texts; a
//   fraction is rounded half to even, as the old runtime did; out of range is 3349.
// - Single is rounded to float; Double and Currency (rounded to 4 decimals) take numbers.
// - A numeric text may use "." or "," as its decimal point, with blanks around it; anything
//   else, the empty text included, is refused with 3421.
// - Boolean takes numbers (not 0 = true), true/false and vero/falso texts.
// - Date takes QDateTime, QDate, and texts "yyyy-mm-dd[ hh:mm[:ss]]" or "dd/mm/yyyy[ ...]".
// - LongBinary takes bytes.
// Read back, a field gives bool, int, double, float (Single), QDateTime, QString or
// QByteArray by its type.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace gravo::db {

// DAO type numbers; they are stored in the database file and must not change.
enum TipoCampo : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Field attributes (DAO numbers). Only dbAutoIncrField changes behaviour: a counter.
enum AttributoCampo : long {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
};

enum TipoRecordset : int {
    dbOpenTable = 1,
    dbOpenSnapshot = 4,
};

// What a Field carries besides its value.
struct DefinizioneCampo {
    QString nome;
    TipoCampo tipo = dbText;
    int dimensione = 0;
    long attributi = 0;
    bool vuotoAmmesso = false;

    bool contatore() const { return (attributi & dbAutoIncrField) != 0; }
    bool testuale() const { return tipo == dbText || tipo == dbMemo; }
};

struct DefinizioneIndice {
    QString nome;
    bool primario = false;
    bool unico = false;
    QStringList campi;
    QString nomeSqlite; // empty when the index is the counter itself (the row id)
};

struct DefinizioneTabella {
    QString nome;
    std::vector<DefinizioneCampo> campi;
    std::vector<DefinizioneIndice> indici;
};

// Table definitions read from a file, by name in lower case, with the version of its schema
// they were read at: for a connection to a copy of the same bytes (Database::AdottaDefinizioni).
struct DefinizioniFile {
    QHash<QString, DefinizioneTabella> tabelle;
    qint64 schema = -1;
};

// The size DAO reports for a type: bytes for fixed types, 0 for Memo and LongBinary, and the
// given size (255 when none is given) for Text.
int DimensioneTipo(TipoCampo tipo, int dimensioneRichiesta);

bool TipoValido(int tipo);

// The value a field stores for `valore`, or ErroreDb 3163, 3349 or 3421.
QVariant ConvertiValore(const DefinizioneCampo& campo, const QVariant& valore);

// A stored SQLite value (as read, by storage class) in the QVariant type of the field's type.
// Never fails: a value that does not fit the type is given back as it was stored.
QVariant ValoreLetto(TipoCampo tipo, const QVariant& grezzo);

// The declared SQLite type of a column for a field, and back (for tables written by others).
QString TipoDichiarato(const DefinizioneCampo& campo);
DefinizioneCampo DaTipoDichiarato(const QString& nome, const QString& dichiarato);

} // namespace gravo::db
