// The program state: one instance for the whole run, owned by the application and passed by
// reference. Members keep the names the rest of the program uses for them.
#pragma once

#include "app/core/separatori_decimali.h"
#include "app/core/stati_sottosistemi.h"
#include "platform/db/database.h"
#include "platform/file/blocco_file.h"

#include <QString>
#include <array>
#include <optional>

namespace gravo {

inline constexpr int NumeroTabelle = 31;                // table numbers 0 to 30
inline constexpr int PrimaTabellaArchivio = 21;         // above 20 a number names an archive table
inline constexpr double PiGrecoProgramma = 3.141592654; // pi as every gon/radian conversion uses it

struct StatoProgramma {
    // Program folder: settings file, archive, scratch and exchange files live there.
    QString CartellaProgramma;

    // The archive GRAVO.MDB, open for the whole run but while it is repaired or compacted.
    std::optional<db::Database> DbArchivio;
    // The archive's guard, held with it as a job's is, so that no copy of the program deletes,
    // compacts, repairs or replaces the file while another has it open.
    BloccoFile PresaArchivio;
    // The guard of the open job's file, held while the job is open, so that another copy of the
    // program does not delete or replace it meanwhile; it goes after the database has closed.
    BloccoFile PresaLavoro;
    // The open job's database; none at start-up.
    std::optional<db::Database> DbLavoro;

    // The open job: full path (its code; empty = no job), folder, and name up to the first ".".
    QString PercorsoLavoro;
    QString CartellaLavoro;
    QString NomeLavoro;

    std::array<QString, NumeroTabelle> NomiTabelle;
    // Slot t: the table that the record form working on table number t keeps open.
    std::array<std::optional<db::Recordset>, NumeroTabelle> Tabelle;
    int UltimaTabella = 0;

    // Calculation settings in force: "I" slope distance and zenith, "R" horizontal distance and
    // height difference; tolerance of reciprocal readings in metres (single precision).
    QString ModoCalcolo;
    float Tolleranza = 0.0f;

    QString AttivaPREGEO;
    QString AttivaCAD;
    QString TipoCAD;
    std::array<QString, 5> PercorsiPregeo;

    double PiGreco = 0.0;
    std::array<QString, 7> NomeUtente; // element 0: the user's name printed on reports

    SeparatoriDecimali Separatori;

    // The last page number of the report printed last in this run: a report started without a
    // first-page box (the field book) numbers its pages on from it.
    int NumPagina = 0;

    // Right and bottom edge of the main window in twips: dialogs centre within them.
    float LimiteDestro = 0.0f;
    float LimiteBasso = 0.0f;

    // Values handed to and from modal dialogs and the shared popup menu.
    QString ValoreScambio;
    int TabellaSorgente = 0;

    QString FileGuida;
    int ModoGrafica = 0;

    // Each subsystem's own state for the whole run (the DXF values and fonts, the maps' zoom
    // history...), reached through the subsystem's own accessor.
    StatiSottosistemi Sottosistemi;

    QString FileIni() const;
};

} // namespace gravo
