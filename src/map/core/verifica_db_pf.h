// The layer-style table `PF_LAYER` of the archive: one row per layer of the fiducial-points
// map, keyed by the layer's name, which keeps the look of the map's layers from one opening
// of the window to the next.
#pragma once

class QString;

namespace gravo {

namespace db {
class Database;
}

inline constexpr auto TabellaPFLayer = "PF_LAYER";

// Creates `PF_LAYER`, empty, with its 22 fields and the key "PrimaryKey" on `Layer`, when the
// archive has no table named exactly so; otherwise does nothing. A failure reaches the caller.
void VerificaDB_PF(db::Database& archivio);

// Creates, empty, a layer-style table of that name with the fields of `PF_LAYER` and its key
// "PrimaryKey" on `Layer`: the one description of every map's layer table. Fails as
// TableDefs().Append does (3010 when the name is taken).
void CreaTabellaStiliLayer(db::Database& db, const QString& nome);

} // namespace gravo
