#include "pregeo/core/area_lavoro.h"

#include "app/core/copia_griglia.h"
#include "map/core/verifica_db_pf.h"
#include "platform/db/database.h"
#include "platform/db/nomi_sql.h"
#include "platform/db/recordset.h"
#include "platform/db/transazione.h"
#include "platform/modello_griglia/modello_griglia.h"

#include <algorithm>
#include <cstring>

namespace gravo {

namespace {

using db::dbDouble;
using db::dbInteger;
using db::dbLong;
using db::dbSingle;

// Texts that never take the empty text.
constexpr CampoSchema TestoPieno(const char* nome, int dimensione) {
    return {nome, db::dbText, dimensione, false, false};
}

constexpr CampoSchema CampiAreaLavoro[] = {
    CampoSchema::Memo("Libretto"),
    CampoSchema::Memo("Elaborazione"),
    CampoSchema::Memo("Coordinate"),
    CampoSchema::Memo("Letture"),
};

constexpr CampoSchema CampiPuntiSchema[] = {
    TestoPieno("Punto", 20),
    CampoSchema::Numero("X", dbLong),
    CampoSchema::Numero("Y", dbLong),
    CampoSchema::Numero("Z", dbLong),
};

constexpr CampoSchema CampiEntitaSchema[] = {
    TestoPieno("Tipo", 50),
    TestoPieno("Layer", 50),
    CampoSchema::Numero("Colore", dbLong),
    CampoSchema::Numero("X", dbDouble),
    CampoSchema::Numero("Y", dbDouble),
    CampoSchema::Numero("Z", dbDouble),
    CampoSchema::Numero("Angle", dbSingle),
    CampoSchema::Numero("Size", dbSingle),
    CampoSchema::Numero("Style", dbInteger),
    CampoSchema::Memo("Tag"),
};

constexpr SchemaTabella Schemi[] = {
    {TabellaAreaLavoro, CampiAreaLavoro, false},
    {TabellaPuntiSchema, CampiPuntiSchema, false},
    {TabellaEntitaSchema, CampiEntitaSchema, false},
};

QVariant Valore(const std::optional<QString>& testo) {
    return testo ? QVariant(*testo) : QVariant();
}

std::optional<QString> Testo(const db::Recordset& rs, const char* campo) {
    const QVariant valore = rs.Fields(QString::fromLatin1(campo)).Value();
    if (valore.isNull())
        return std::nullopt;
    return valore.toString();
}

void AssicuraTabella(db::Database& lavoro, const SchemaTabella& schema) {
    if (!HaTabella(lavoro, schema.Nome()))
        CreaTabellaSchema(lavoro, schema);
}

} // namespace

std::span<const SchemaTabella> SchemiAreaLavoro() {
    return Schemi;
}

void VerificaDBpregeo8(db::Database& lavoro) {
    db::Transazione transazione(lavoro);
    AssicuraTabella(lavoro, Schemi[0]);
    AssicuraTabella(lavoro, Schemi[1]);
    const QString layer = QString::fromLatin1(TabellaLayerPregeo);
    if (!HaTabella(lavoro, layer))
        CreaTabellaStiliLayer(lavoro, layer);
    AssicuraTabella(lavoro, Schemi[2]);
    transazione.Commit();
}

void TogliArch2(db::Database& archivio) {
    const QString nome = QString::fromLatin1(TabellaArch2);
    if (HaTabella(archivio, nome))
        archivio.TableDefs().Delete(nome);
}

void ScritturaAreaLavoro(db::Database& lavoro, const AreaLavoro& area) {
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(TabellaAreaLavoro));
    if (rs.Eof()) {
        rs.AddNew();
    } else {
        rs.MoveFirst();
        rs.Edit();
    }
    rs.Fields(QStringLiteral("Libretto")).SetValue(Valore(area.libretto));
    rs.Fields(QStringLiteral("Elaborazione")).SetValue(Valore(area.elaborazione));
    rs.Fields(QStringLiteral("Coordinate")).SetValue(Valore(area.coordinate));
    rs.Fields(QStringLiteral("Letture")).SetValue(Valore(area.letture));
    rs.Update();
    rs.Close();
}

std::optional<AreaLavoro> LetturaAreaLavoro(db::Database& lavoro) {
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(TabellaAreaLavoro));
    if (rs.Eof())
        return std::nullopt;
    rs.MoveFirst();
    AreaLavoro area{Testo(rs, "Libretto"), Testo(rs, "Elaborazione"), Testo(rs, "Coordinate"),
                    Testo(rs, "Letture")};
    rs.Close();
    return area;
}

std::optional<QString> TestoGrigliaArea(ModelloGriglia& griglia) {
    if (griglia.Rows() <= griglia.FixedRows())
        return std::nullopt;
    const int riga = griglia.Row();
    const int colonna = griglia.Col();
    QString testo =
        CopiaGriglia(griglia, griglia.FixedRows(), griglia.Rows() - 1, 0, griglia.Cols() - 1);
    griglia.setRow(riga);
    griglia.setCol(colonna);
    return testo;
}

void RipristinaGrigliaArea(ModelloGriglia& griglia, const std::optional<QString>& testo) {
    const int fisse = griglia.FixedRows();
    griglia.setRows(fisse + 1);
    for (int c = 0; c < griglia.Cols(); ++c)
        griglia.setTextMatrix(fisse, c, QString());
    if (!testo)
        return;
    QStringList voci = VociIncolla(*testo);
    if (voci.isEmpty())
        return;
    for (QString& voce : voci) {
        voce.chop(1); // the paste rule's blank
        griglia.AddItem(voce);
    }
    griglia.RemoveItem(fisse); // the empty row the grid kept meanwhile
    griglia.setRow(fisse);
}

db::Istruzione PreparaInserimentoArea(db::Database& lavoro, const char* tabella) {
    const SchemaTabella* schema =
        std::find_if(std::begin(Schemi), std::end(Schemi), [tabella](const SchemaTabella& s) {
            return std::strcmp(s.nome, tabella) == 0;
        });
    QStringList campi;
    QStringList segnaposti;
    for (const CampoSchema& campo : schema->campi) {
        campi << db::NomeSql(QString::fromLatin1(campo.nome));
        segnaposti << QStringLiteral("?");
    }
    return lavoro.Prepara(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(db::NomeSql(schema->Nome()), campi.join(QStringLiteral(", ")),
                                   segnaposti.join(QStringLiteral(", "))));
}

InserimentoEntita::InserimentoEntita(db::Database& lavoro)
    : istruzione_(PreparaInserimentoArea(lavoro, TabellaEntitaSchema)) {}

void MemTavEnt(InserimentoEntita& tavola, const QString& tipo, const QString& layer, qint32 colore,
               double x, double y, double z, float angolo, float dimensione, qint16 stile,
               const QString& tag) {
    db::Istruzione& ins = tavola.istruzione_;
    ins.Lega(1, tipo, tavola.tipo_);
    ins.Lega(2, layer, tavola.layer_);
    ins.Lega(3, colore);
    ins.Lega(4, x);
    ins.Lega(5, y);
    ins.Lega(6, z);
    // Stored as the single-precision value widened, as the field's type keeps it.
    ins.Lega(7, static_cast<double>(angolo));
    ins.Lega(8, static_cast<double>(dimensione));
    ins.Lega(9, stile);
    ins.Lega(10, tag, tavola.tag_);
    ins.Esegui();
}

} // namespace gravo
