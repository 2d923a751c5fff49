/*
 * Turns the text of a layer's file into features. InterpretaSorgente settles the kind and path,
 * LeggiSorgente sends drawings to the reader it is given and shapefiles to LeggiShapefile. A
 * shapefile is first checked on its raw bytes, then opened with shapelib, and its shapes and table
 * rows are joined by record number. The refusals made here go through TemaNonLeggibile, which
 * throws, so no partial layer is returned.
 */
#include "platform/modello_mappa/sorgente_layer.h"

#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/modello_mappa/chiusure_shapelib.h"
#include "platform/testo/codifica_1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <memory>
#include <shapefil.h>

namespace gravo {

namespace {

// The Z and M variants fall in with the plain kinds, because PartiOggetto takes only X and Y. The
// default branch needs no return: TemaNonLeggibile does not come back.
TipoForma TipoDaShapelib(int tipo, const QString& percorso) {
    switch (tipo) {
    case SHPT_POINT:
    case SHPT_POINTZ:
    case SHPT_POINTM:
    case SHPT_MULTIPOINT:
    case SHPT_MULTIPOINTZ:
    case SHPT_MULTIPOINTM:
        return TipoForma::Punto;
    case SHPT_ARC:
    case SHPT_ARCZ:
    case SHPT_ARCM:
        return TipoForma::Linea;
    case SHPT_POLYGON:
    case SHPT_POLYGONZ:
    case SHPT_POLYGONM:
        return TipoForma::Poligono;
    default:
        TemaNonLeggibile(percorso, QStringLiteral("il tipo di forma %1 non è un tipo che la mappa "
                                                  "disegna (punti, linee, poligoni).")
                                       .arg(tipo));
    }
}

// Each vertex of a point or multipoint becomes a part of its own, while lines and polygons are cut
// at the part starts that shapelib gives.
std::vector<std::vector<QPointF>> PartiOggetto(const SHPObject& o, TipoForma tipo) {
    std::vector<std::vector<QPointF>> parti;
    if (tipo == TipoForma::Punto) {
        for (int i = 0; i < o.nVertices; ++i)
            parti.push_back({QPointF(o.padfX[i], o.padfY[i])});
        return parti;
    }
    // A shape with vertices but no part table counts as one part that spans them all; with no
    // vertices either, it has none.
    const int numeroParti = std::max(o.nParts, o.nVertices > 0 ? 1 : 0);
    for (int p = 0; p < numeroParti; ++p) {
        const int inizio = o.nParts > 0 ? o.panPartStart[p] : 0;
        // A part ends where the next starts, and the last at the vertex count: starts 0 and 5 with
        // 9 vertices give 0 to 4 and 5 to 8.
        const int fine = p + 1 < o.nParts ? o.panPartStart[p + 1] : o.nVertices;
        std::vector<QPointF> parte;
        // The part starts come from the file, so the range is held within the vertex arrays; a
        // start past the end gives an empty part.
        for (int i = std::max(inizio, 0); i < std::min(fine, o.nVertices); ++i)
            parte.emplace_back(o.padfX[i], o.padfY[i]);
        parti.push_back(std::move(parte));
    }
    return parti;
}

// The table's text values are Windows-1252 unless its code page says UTF-8.
bool TabellaUtf8(DBFHandle dbf) {
    // A null code page is read as empty text, which matches nothing below and so means
    // Windows-1252.
    const char* pagina = DBFGetCodePage(dbf);
    const QByteArray testo = QByteArray(pagina ? pagina : "").toUpper();
    return testo.contains("UTF-8") || testo.contains("UTF8") || testo == "LDID/0";
}

// The companion of a shapefile's .shp with another extension, in either case as shapelib
// looks for it; empty when there is none.
QString Compagno(const QString& percorsoShp, const char* estensione) {
    // Takes for granted that the path ends in a dot and three letters: "dati/strade.shp" leaves
    // "dati/strade".
    const QString base = percorsoShp.left(percorsoShp.size() - 4);
    for (const QString& e :
         {QString::fromLatin1(estensione), QString::fromLatin1(estensione).toUpper()})
        if (QFileInfo::exists(base + e))
            return base + e;
    return {};
}

// The first `byte` bytes of a file (all of them when negative), and its size.
QByteArray Inizio(const QString& percorso, qint64 byte, qint64& dimensione) {
    QFile file;
    if (!ApriFileNormale(file, percorso, QIODevice::ReadOnly, Collegamento::Segui))
        TemaNonLeggibile(percorso, QStringLiteral("il file non si può aprire."));
    // The size of the whole file, even when only its header is read, since the caller compares it
    // with declared lengths and record ends.
    dimensione = file.size();
    return byte < 0 ? file.readAll() : file.read(byte);
}

// A shapefile's header (the same for .shp and .shx): its code and the length it declares, in
// 16-bit words. The length is read unsigned: read signed, a length with its top bit set would
// pass as negative, and shapelib, which drops that bit, would size its index to the rest of it
// (a file of a few hundred bytes could make it allocate a gigabyte).
void ControllaIntestazione(const QByteArray& byte, qint64 dimensione, const QString& percorso) {
    // The size test comes first, so that the reads at bytes 0 and 24 fall inside the array.
    if (byte.size() < 100 || qFromBigEndian<qint32>(byte.constData()) != 9994)
        TemaNonLeggibile(percorso, QStringLiteral("non è uno shapefile."));
    // Widened to 64 bits before doubling, which would overflow 32 bits: 0x80000000 words are
    // 4294967296 bytes, not 0. A file longer than it declares passes.
    const qint64 dichiarata = 2 * qint64{qFromBigEndian<quint32>(byte.constData() + 24)};
    if (dichiarata > dimensione)
        TemaNonLeggibile(percorso,
                         QStringLiteral("il file è troncato: dichiara %1 byte e ne ha %2.")
                             .arg(dichiarata)
                             .arg(dimensione));
}

// Every record that the index lists must lie inside the .shp, and the attribute table must
// hold the rows its header counts: a file cut short or one that is no shapefile is refused
// before anything is read from it, rather than give a part of its shapes in silence.
void ControllaShapefile(const QString& percorsoShp) {
    qint64 dimensioneShp = 0;
    const QByteArray intestazione = Inizio(percorsoShp, 100, dimensioneShp);
    ControllaIntestazione(intestazione, dimensioneShp, percorsoShp);
    const QString percorsoShx = Compagno(percorsoShp, ".shx");
    if (percorsoShx.isEmpty())
        return; // SHPOpen says that the index is missing
    qint64 dimensioneShx = 0;
    const QByteArray shx = Inizio(percorsoShx, -1, dimensioneShx);
    ControllaIntestazione(shx, shx.size(), percorsoShx);
    // After the 100-byte header the index is a run of 8-byte entries, so a remainder means that
    // the last one is cut.
    if ((shx.size() - 100) % 8 != 0)
        TemaNonLeggibile(percorsoShx,
                         QStringLiteral("l'indice ha una lunghezza che non è di record "
                                        "interi: è troncato."));
    const qsizetype record = (shx.size() - 100) / 8;
    for (qsizetype i = 0; i < record; ++i) {
        const char* voce = shx.constData() + 100 + 8 * i;
        const qint64 inizio = 2 * qint64{qFromBigEndian<qint32>(voce)};
        const qint64 lunghezza = 2 * qint64{qFromBigEndian<qint32>(voce + 4)};
        // An entry gives offset and content length in 16-bit words, and 8 bytes of record header
        // come before the content. Offset 50 and length 10 mean bytes 100 to 128, so the .shp must
        // have at least 128. Negative values, read signed, are refused here too.
        if (inizio < 100 || lunghezza < 0 || inizio + 8 + lunghezza > dimensioneShp)
            TemaNonLeggibile(percorsoShp,
                             QStringLiteral("il file è troncato: la forma %1 delle %2 elencate "
                                            "nell'indice va oltre la sua fine.")
                                 .arg(i + 1)
                                 .arg(record));
    }
    const QString percorsoDbf = Compagno(percorsoShp, ".dbf");
    if (percorsoDbf.isEmpty())
        return;
    QFile dbf;
    if (!ApriFileNormale(dbf, percorsoDbf, QIODevice::ReadOnly, Collegamento::Segui))
        TemaNonLeggibile(percorsoDbf, QStringLiteral("il file non si può aprire."));
    const QByteArray testa = dbf.read(12);
    // The table's header is little-endian, unlike the shapefile's fields above: row count at byte
    // 4, header length at 8, row length at 10. Here -1 marks a header shorter than 12 bytes.
    const qint64 righe =
        testa.size() == 12 ? qFromLittleEndian<quint32>(testa.constData() + 4) : -1;
    // A header of 97 bytes and 10 rows of 30 need 397 bytes; the product is taken in 64 bits.
    const qint64 lunghezza = righe < 0
                                 ? 0
                                 : qFromLittleEndian<quint16>(testa.constData() + 8) +
                                       righe * qFromLittleEndian<quint16>(testa.constData() + 10);
    if (righe < 0 || lunghezza > dbf.size())
        TemaNonLeggibile(percorsoDbf, QStringLiteral("la tabella è troncata: dichiara %1 righe.")
                                          .arg(std::max<qint64>(righe, 0)));
}

// Gives one value per field in the order of CampiTabella, or an empty list when there is no table
// or it has fewer rows than there are shapes. Callers cannot count on the list being as long as
// the field names.
QVariantList Attributi(DBFHandle dbf, int record, bool utf8) {
    QVariantList valori;
    if (!dbf || record >= DBFGetRecordCount(dbf))
        return valori;
    for (int c = 0; c < DBFGetFieldCount(dbf); ++c) {
        if (DBFIsAttributeNULL(dbf, record, c)) {
            // The null holds the field's place, since attributes are found by position.
            valori.append(QVariant());
            continue;
        }
        switch (DBFGetFieldInfo(dbf, c, nullptr, nullptr, nullptr)) {
        case FTInteger:
            valori.append(DBFReadIntegerAttribute(dbf, record, c));
            break;
        case FTDouble:
            valori.append(DBFReadDoubleAttribute(dbf, record, c));
            break;
        default: {
            // Copied at once, because shapelib returns a buffer of its own that the next read may
            // overwrite. The blanks that pad a text to its field's width are trimmed after
            // decoding.
            const QByteArray byte(DBFReadStringAttribute(dbf, record, c));
            valori.append((utf8 ? QString::fromUtf8(byte) : Da1252(byte)).trimmed());
        }
        }
    }
    return valori;
}

QStringList CampiTabella(DBFHandle dbf) {
    QStringList campi;
    if (!dbf)
        return campi;
    for (int c = 0; c < DBFGetFieldCount(dbf); ++c) {
        // Zero-filled, with a byte beyond the longest name, so the text is terminated.
        char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(dbf, c, nome, nullptr, nullptr);
        campi.append(QString::fromLatin1(nome));
    }
    return campi;
}

} // namespace

void TemaNonLeggibile(const QString& percorso, const QString& motivo) {
    // Both texts go in one arg call, so a "%2" inside the path is not taken for a placeholder.
    throw Errore(75, QStringLiteral("Il file %1 non si può leggere come tema della mappa: %2")
                         .arg(QDir::toNativeSeparators(percorso), motivo));
}

// The drawing suffixes are tried first, in any letter case: "pianta.dwg[cadline]" gives the path
// "pianta.dwg" and the name "pianta.dwg[CADLine]". Anything else is a shapefile: "strade" gives
// the path "strade.shp" and the name "strade".
SorgenteLayer InterpretaSorgente(const QString& file) {
    for (const auto& [suffisso, genere] :
         {std::pair{SuffissoLineeDisegno, GenereSorgente::LineeDisegno},
          std::pair{SuffissoTestiDisegno, GenereSorgente::TestiDisegno}}) {
        const QString s = QString::fromLatin1(suffisso);
        if (file.endsWith(s, Qt::CaseInsensitive)) {
            const QString disegno = file.left(file.size() - s.size());
            return {genere, disegno, QFileInfo(disegno).fileName() + s};
        }
    }
    QString percorso = file;
    if (QFileInfo(file).suffix().isEmpty())
        percorso += QStringLiteral(".shp");
    return {GenereSorgente::Shapefile, percorso, QFileInfo(percorso).completeBaseName()};
}

DatiLayer LeggiSorgente(const SorgenteLayer& sorgente, const LettoreDisegni* disegni) {
    if (sorgente.genere == GenereSorgente::Shapefile)
        return LeggiShapefile(sorgente.percorso);
    // The reader may be null as long as the source is a shapefile.
    if (!disegni)
        TemaNonLeggibile(sorgente.percorso,
                         QStringLiteral("la mappa non ha un lettore di disegni."));
    return sorgente.genere == GenereSorgente::LineeDisegno ? disegni->LeggiLinee(sorgente.percorso)
                                                           : disegni->LeggiTesti(sorgente.percorso);
}

DatiLayer LeggiShapefile(const QString& percorsoShp) {
    if (!QFileInfo::exists(percorsoShp))
        TemaNonLeggibile(percorsoShp, QStringLiteral("il file non esiste."));
    // Must come before SHPOpen, which sizes its index by what the header says.
    ControllaShapefile(percorsoShp);
    const QByteArray nome = QFile::encodeName(percorsoShp);
    std::unique_ptr<SHPInfo, ChiudiShp> shp(SHPOpen(nome.constData(), "rb"));
    if (!shp)
        TemaNonLeggibile(percorsoShp, QStringLiteral("non è uno shapefile, o manca il suo indice "
                                                     ".shx."));
    int numero = 0;
    int tipoShp = 0;
    SHPGetInfo(shp.get(), &numero, &tipoShp, nullptr, nullptr);
    const TipoForma tipo = TipoDaShapelib(tipoShp, percorsoShp);
    // The attribute table is optional: without it the features have no attributes.
    std::unique_ptr<DBFInfo, ChiudiDbf> dbf(DBFOpen(nome.constData(), "rb"));
    // With no table the handle is null; CampiTabella and Attributi accept that and return empty
    // lists.
    const bool utf8 = dbf && TabellaUtf8(dbf.get());
    DatiLayer dati(tipo, CampiTabella(dbf.get()));
    for (int i = 0; i < numero; ++i) {
        std::unique_ptr<SHPObject, DistruggiOggetto> oggetto(SHPReadObject(shp.get(), i));
        ElementoMappa elemento;
        // A null or unreadable shape is still added, without parts, so that features keep step
        // with the record numbers and their table rows.
        if (oggetto && oggetto->nSHPType != SHPT_NULL)
            elemento.parti = PartiOggetto(*oggetto, tipo);
        elemento.attributi = Attributi(dbf.get(), i, utf8);
        dati.Aggiungi(std::move(elemento));
    }
    return dati;
}

} // namespace gravo
