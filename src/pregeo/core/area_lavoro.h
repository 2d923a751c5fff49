// The field-book workspace's tables in the job database:
// - `Pregeo8_WRK`: the window's four work areas (the book, PREGEO's listing, the listing's
//   points, the points for readings), one row, memo texts or Null;
// - `Pregeo8_ORD`: the points of the survey sketch, in whole millimetres (doubles: a
//   national-grid north is beyond 32 bits of millimetres);
// - `Pregeo8_LAYER`: the layer styles of the workspace's map (the fields of `PF_LAYER`);
// - `Pregeo8_ENT`: the entities of the survey sketch.
// A grid is stored as text: one line per row after the header, cells joined by TAB, every line
// ended by CR LF; a grid with its header row alone, or an empty listing, is Null.
#pragma once

#include "app/core/schema_tabella.h"
#include "platform/db/istruzione.h"

#include <QString>
#include <exception>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace gravo {

class ModelloGriglia;
namespace db {
class Database;
} // namespace db

inline constexpr auto TabellaAreaLavoro = "Pregeo8_WRK";
inline constexpr auto TabellaPuntiSchema = "Pregeo8_ORD";
inline constexpr auto TabellaLayerPregeo = "Pregeo8_LAYER";
inline constexpr auto TabellaEntitaSchema = "Pregeo8_ENT";
// The table of PREGEO's older archive that earlier versions left in GRAVO.MDB.
inline constexpr auto TabellaArch2 = "Arch2";

// The descriptions of `Pregeo8_WRK`, `Pregeo8_ORD` and `Pregeo8_ENT` (`Pregeo8_LAYER` is the
// map's layer table).
std::span<const SchemaTabella> SchemiAreaLavoro();

// Creates, in this order, each of the four tables that the job has under no table named exactly
// so; a table that exists is left as it is, whatever its fields, but for an earlier version's
// `Pregeo8_ORD` of the four fields with integer millimetres, made again with today's doubles
// and every row it held. All or nothing: a failure (a read-only job) reaches the caller with
// no table added or changed. A job that has every table as today's is only read.
void VerificaDBpregeo8(db::Database& lavoro);

// The archive upgrade of start-up: drops the table named exactly "Arch2" when there is one.
void TogliArch2(db::Database& archivio);

// The four work areas as stored.
struct AreaLavoro {
    std::optional<QString> libretto;
    std::optional<QString> elaborazione;
    std::optional<QString> coordinate;
    std::optional<QString> letture;

    bool operator==(const AreaLavoro&) const = default;
};

// Stores the areas into the first row of `Pregeo8_WRK`, added when there is none. A failure
// leaves the stored row as it was.
void ScritturaAreaLavoro(db::Database& lavoro, const AreaLavoro& area);
// The stored areas; none when the table has no row.
std::optional<AreaLavoro> LetturaAreaLavoro(db::Database& lavoro);

// A grid's rows after the header, every column, as stored; Null with the header row alone.
// The grid's current cell is kept.
std::optional<QString> TestoGrigliaArea(ModelloGriglia& griglia);
// The grid cut to its header and filled again from a stored text, one row a line. The paste
// rule adds a blank to every line: it is taken off again, so that what was stored comes back
// as it was. Null (or an empty text) leaves one empty row under the header, as a new grid.
void RipristinaGrigliaArea(ModelloGriglia& griglia, const std::optional<QString>& testo);

// The book grid as the workspace stores it (TestoAreaLibretto: the fields text coded, so that
// a TAB in a record stays in it, and the mark of a record from `agg` with `origine`, the
// archived book whose `agg` holds it), and back, giving that book. A text stored before the
// coding reads the same; Null (or an empty text) leaves one empty row under the header, as a
// new grid.
std::optional<QString> TestoLibrettoArea(const ModelloGriglia& lavori,
                                         std::optional<qint64> origine = std::nullopt);
std::optional<qint64> RipristinaLibrettoArea(ModelloGriglia& lavori,
                                             const std::optional<QString>& testo);

// One INSERT of every field of `Pregeo8_ORD` or `Pregeo8_ENT`, in the order described, prepared
// once for a refill that writes many rows inside the caller's transaction. Every value is typed
// and checked by the field as the job's table holds it (an old job's may be narrower), as a
// recordset would; the texts go through buffers of its own, so that no row allocates.
class InserimentoArea {
public:
    InserimentoArea(db::Database& lavoro, const char* tabella);
    // Rows still held here are dropped only by an error, which undoes the caller's transaction.
    ~InserimentoArea() { Q_ASSERT(righeTenute_ == 0 || std::uncaught_exceptions() > 0); }
    InserimentoArea(const InserimentoArea&) = delete;
    InserimentoArea& operator=(const InserimentoArea&) = delete;
    // Stores one row, its values in the fields' order; ErroreDb for a value the field refuses.
    void Aggiungi(std::initializer_list<QVariant> valori);

    // A value of a row made of texts and whole numbers, given as it is: a text is read only
    // during the call that takes it. Made implicitly, so that a row is written as a list.
    class Valore {
    public:
        Valore(const QString& testo) : testo_(&testo) {}
        Valore(qint64 intero) : intero_(intero) {}
        const QString* testo() const { return testo_; }
        qint64 intero() const { return intero_; }

    private:
        const QString* testo_ = nullptr;
        qint64 intero_ = 0;
    };
    // The same as Aggiungi for a row of texts and whole numbers, for a refill of many rows:
    // the rows are written a block at a time, in one statement, so SQLite's work per statement
    // is paid once for the block. A value that its field takes as it is (a text in a text
    // field, a whole number in a 32-bit integer one it fits, any whole number of up to 2^53 in
    // a double one) is bound with no QVariant; any other goes through the field's conversion
    // as Aggiungi's do (an old job's narrower field still refuses it).
    // The rows of a block not yet full are written by Completa(), which the caller calls
    // before its transaction commits.
    void AggiungiInBlocco(std::initializer_list<Valore> valori);
    void Completa();

private:
    // A value of a kept row, ready to bind.
    struct Cella {
        enum class Tipo { Intero, Utf8, Convertito } tipo = Tipo::Intero;
        qint64 intero = 0;
        QVariant convertito;
    };

    void Controlla(const db::DefinizioneCampo& campo, const QVariant& tipizzato) const;
    void Tieni(std::size_t campo, const Valore& valore);
    void Lega(db::Istruzione& istruzione, int primo, std::size_t cella);
    void ScriviBlocco();

    db::Database& lavoro_;
    const SchemaTabella& schema_;
    std::vector<db::DefinizioneCampo> campi_;
    std::vector<QByteArray> testi_; // outlive the statement that reads them
    db::Istruzione istruzione_;
    // The rows kept for the next block, a cell per field, and the UTF-8 of their texts.
    std::vector<Cella> celle_;
    std::vector<QByteArray> testiBlocco_;
    std::size_t righeTenute_ = 0;
    std::optional<db::Istruzione> blocco_; // prepared for the first full block
};

// Appends one entity to `Pregeo8_ENT`: its fields as the table types them (the angle and size
// in single precision, the style a 16-bit integer).
void MemTavEnt(InserimentoArea& tavola, const QString& tipo, const QString& layer, qint32 colore,
               double x, double y, double z, float angolo, float dimensione, qint16 stile,
               const QString& tag);

} // namespace gravo
