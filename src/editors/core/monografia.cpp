/*
 * Sorts a sketch file by the end of its name and builds the path of the bitmap kept beside the
 * job.
 */
#include "editors/core/monografia.h"

#include "app/core/file_lavoro.h"

namespace gravo {

GenereSchizzo GenereSchizzoFile(const QString& percorso) {
    // Lower case lets "A.DWG" and "a.dwg" give the same kind.
    const QString fine = percorso.right(4).toLower();
    if (fine == QLatin1String(".dwg") || fine == QLatin1String(".dxf"))
        return GenereSchizzo::Disegno;
    if (fine == QLatin1String(".tif") || fine == QLatin1String(".bmp") ||
        fine == QLatin1String(".jpg"))
        return GenereSchizzo::Immagine;
    return GenereSchizzo::Shapefile;
}

QString FileMonografia(const QString& percorsoLavoro, const QString& quale) {
    return FileCompagno(percorsoLavoro, u'_' + quale + QStringLiteral(".bmp"));
}

} // namespace gravo
