// The layer-style table `PF_LAYER` of the archive: one row per layer of the fiducial-points
// map, keyed by the layer's name, which keeps the look of the map's layers from one opening
// of the window to the next.
#pragma once

namespace gravo {

namespace db {
class Database;
}

inline constexpr auto TabellaPFLayer = "PF_LAYER";

// Creates `PF_LAYER`, empty, with its 22 fields and the key "PrimaryKey" on `Layer`, when the
// archive has no table named exactly so; otherwise does nothing. A failure reaches the caller.
void VerificaDB_PF(db::Database& archivio);

} // namespace gravo
