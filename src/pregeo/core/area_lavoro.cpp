#include "pregeo/core/area_lavoro.h"

#include "app/core/copia_griglia.h"
#include "map/core/verifica_db_pf.h"
#include "platform/db/database.h"
#include "platform/db/errore_db.h"
#include "platform/db/nomi_sql.h"
#include "platform/db/recordset.h"
#include "platform/db/transazione.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "pregeo/core/griglia_libretto.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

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

// Whole millimetres in doubles: a national-grid north (5 000 000 m) is beyond the 32 bits of a
// Long, and a double holds every whole number up to 2^53 exactly.
constexpr CampoSchema CampiPuntiSchema[] = {
    TestoPieno("Punto", 20),
    CampoSchema::Numero("X", dbDouble),
    CampoSchema::Numero("Y", dbDouble),
    CampoSchema::Numero("Z", dbDouble),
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

bool CampoIntero(db::TipoCampo tipo) {
    return tipo == db::dbByte || tipo == db::dbInteger || tipo == db::dbLong;
}

// A job made by an earlier version holds the sketch's millimetres in integers of 32 bits,
// which no national-grid north fits (5 000 000 m is 5 000 000 000 mm): its table, when it has
// just the four fields, is made again as today's. A table of other fields is left as it is.
bool PuntiSchemaInInteri(db::Database& lavoro) {
    const SchemaTabella& schema = Schemi[1];
    const db::DefinizioneTabella tabella = lavoro.TableDefs().Item(schema.Nome()).Definizione();
    if (tabella.campi.size() != schema.campi.size())
        return false;
    bool interi = false;
    for (std::size_t i = 0; i < schema.campi.size(); ++i) {
        const db::DefinizioneCampo& campo = tabella.campi[i];
        if (campo.nome.compare(QLatin1String(schema.campi[i].nome), Qt::CaseInsensitive) != 0)
            return false;
        interi = interi || (i > 0 && CampoIntero(campo.tipo));
    }
    return interi;
}

// The earlier version's table made again as today's, with every row it held in its order.
void AggiornaPuntiSchema(db::Database& lavoro) {
    if (!PuntiSchemaInInteri(lavoro))
        return;
    const SchemaTabella& schema = Schemi[1];
    std::vector<std::array<QVariant, 4>> righe;
    {
        db::Istruzione lettura =
            lavoro.Prepara(QStringLiteral("SELECT Punto, X, Y, Z FROM %1 ORDER BY rowid")
                               .arg(db::NomeSql(schema.Nome())));
        while (lettura.Passo())
            righe.push_back(
                {lettura.Colonna(0), lettura.Colonna(1), lettura.Colonna(2), lettura.Colonna(3)});
    }
    lavoro.TableDefs().Delete(schema.Nome());
    CreaTabellaSchema(lavoro, schema);
    InserimentoArea inserimento(lavoro, TabellaPuntiSchema);
    for (const auto& riga : righe)
        inserimento.Aggiungi({riga[0], riga[1], riga[2], riga[3]});
}

// Whether every table is there as today's: the workspace then opens on reading alone, with
// no write lock to wait for and nothing to refuse on a job this user may only read.
bool AreaLavoroAggiornata(db::Database& lavoro) {
    for (const SchemaTabella& schema : Schemi)
        if (!HaTabella(lavoro, schema.Nome()))
            return false;
    return HaTabella(lavoro, QString::fromLatin1(TabellaLayerPregeo)) &&
           !PuntiSchemaInInteri(lavoro);
}

} // namespace

std::span<const SchemaTabella> SchemiAreaLavoro() {
    return Schemi;
}

void VerificaDBpregeo8(db::Database& lavoro) {
    if (AreaLavoroAggiornata(lavoro))
        return;
    db::Transazione transazione(lavoro);
    AssicuraTabella(lavoro, Schemi[0]);
    AssicuraTabella(lavoro, Schemi[1]);
    AggiornaPuntiSchema(lavoro);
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

std::optional<QString> TestoLibrettoArea(const ModelloGriglia& lavori,
                                         std::optional<qint64> origine) {
    if (lavori.Rows() <= lavori.FixedRows())
        return std::nullopt;
    return TestoAreaLibretto(RigheDelLibretto(lavori), origine);
}

std::optional<qint64> RipristinaLibrettoArea(ModelloGriglia& lavori,
                                             const std::optional<QString>& testo) {
    std::optional<qint64> origine;
    MettiLibrettoInGriglia(lavori, testo ? RigheAreaLibretto(*testo, &origine)
                                         : std::vector<RigaLibretto>{});
    return origine;
}

namespace {

const SchemaTabella& SchemaArea(const char* tabella) {
    return *std::find_if(std::begin(Schemi), std::end(Schemi), [tabella](const SchemaTabella& s) {
        return std::strcmp(s.nome, tabella) == 0;
    });
}

// The rows a refill writes in one statement: enough that SQLite's work per statement counts
// for little, few enough that the statement's parameters stay well within SQLite's limit.
constexpr std::size_t RigheBlocco = 50;

// An INSERT of every described field, for `righe` rows in one statement.
db::Istruzione PreparaInserimento(db::Database& lavoro, const SchemaTabella& schema,
                                  std::size_t righe = 1) {
    QStringList campi;
    QStringList segnaposti;
    for (const CampoSchema& campo : schema.campi) {
        campi << db::NomeSql(QString::fromLatin1(campo.nome));
        segnaposti << QStringLiteral("?");
    }
    const QString riga = QStringLiteral("(%1)").arg(segnaposti.join(QStringLiteral(", ")));
    QStringList righeValori;
    for (std::size_t r = 0; r < righe; ++r)
        righeValori << riga;
    return lavoro.Prepara(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                              .arg(db::NomeSql(schema.Nome()), campi.join(QStringLiteral(", ")),
                                   righeValori.join(QStringLiteral(", "))));
}

// Whether a field of this type holds the whole number as it is: a 32-bit integer one within
// its range, a double one up to 2^53, the whole numbers a double holds exactly.
bool InteroTenuto(db::TipoCampo tipo, qint64 intero) {
    if (tipo == db::dbLong)
        return intero >= std::numeric_limits<qint32>::min() &&
               intero <= std::numeric_limits<qint32>::max();
    return tipo == db::dbDouble && intero >= -(qint64{1} << 53) && intero <= (qint64{1} << 53);
}

// The definitions of the described fields as the job's table holds them (the insert was
// prepared, so every one is there).
std::vector<db::DefinizioneCampo> CampiDelLavoro(db::Database& lavoro,
                                                 const SchemaTabella& schema) {
    const db::DefinizioneTabella tabella = lavoro.TableDefs().Item(schema.Nome()).Definizione();
    std::vector<db::DefinizioneCampo> campi;
    for (const CampoSchema& campo : schema.campi)
        for (const db::DefinizioneCampo& definizione : tabella.campi)
            if (definizione.nome.compare(QLatin1String(campo.nome), Qt::CaseInsensitive) == 0)
                campi.push_back(definizione);
    return campi;
}

} // namespace

InserimentoArea::InserimentoArea(db::Database& lavoro, const char* tabella)
    : lavoro_(lavoro), schema_(SchemaArea(tabella)),
      istruzione_(PreparaInserimento(lavoro, schema_)) {
    campi_ = CampiDelLavoro(lavoro, schema_);
    testi_.resize(campi_.size());
}

void InserimentoArea::Controlla(const db::DefinizioneCampo& campo,
                                const QVariant& tipizzato) const {
    if (campo.testuale() && !campo.vuotoAmmesso && !tipizzato.isNull() &&
        tipizzato.toString().isEmpty())
        throw db::ErroreDb(db::ErroreDb::StringaVuota, campo.nome);
}

void InserimentoArea::Aggiungi(std::initializer_list<QVariant> valori) {
    int indice = 0;
    for (const QVariant& valore : valori) {
        const db::DefinizioneCampo& campo = campi_.at(static_cast<std::size_t>(indice));
        const QVariant tipizzato = db::ConvertiValore(campo, valore);
        Controlla(campo, tipizzato);
        istruzione_.Lega(indice + 1, tipizzato, testi_[static_cast<std::size_t>(indice)]);
        ++indice;
    }
    istruzione_.Esegui();
}

void InserimentoArea::Tieni(std::size_t campo, const Valore& valore) {
    const db::DefinizioneCampo& definizione = campi_.at(campo);
    const std::size_t indice = righeTenute_ * campi_.size() + campo;
    Cella& cella = celle_[indice];
    const QString* testo = valore.testo();
    if (testo != nullptr && definizione.testuale() &&
        (definizione.tipo != db::dbText || testo->size() <= definizione.dimensione)) {
        if (testo->isEmpty() && !definizione.vuotoAmmesso)
            throw db::ErroreDb(db::ErroreDb::StringaVuota, definizione.nome);
        // Copied now: the text may be lent from a buffer that the next row fills again.
        db::Utf8In(*testo, testiBlocco_[indice]);
        cella.tipo = Cella::Tipo::Utf8;
    } else if (testo == nullptr && InteroTenuto(definizione.tipo, valore.intero())) {
        // A double column stores the bound integer as its exact double (SQLite's affinity).
        cella.intero = valore.intero();
        cella.tipo = Cella::Tipo::Intero;
    } else {
        cella.convertito = db::ConvertiValore(
            definizione, testo != nullptr ? QVariant(*testo) : QVariant(valore.intero()));
        Controlla(definizione, cella.convertito);
        cella.tipo = Cella::Tipo::Convertito;
    }
}

void InserimentoArea::Lega(db::Istruzione& istruzione, int primo, std::size_t cella) {
    const Cella& c = celle_[cella];
    switch (c.tipo) {
    case Cella::Tipo::Intero:
        istruzione.LegaIntero(primo, c.intero);
        break;
    case Cella::Tipo::Utf8:
        istruzione.LegaUtf8(primo, testiBlocco_[cella]);
        break;
    case Cella::Tipo::Convertito:
        istruzione.Lega(primo, c.convertito, testiBlocco_[cella]);
        break;
    }
}

void InserimentoArea::AggiungiInBlocco(std::initializer_list<Valore> valori) {
    if (celle_.empty()) {
        celle_.resize(RigheBlocco * campi_.size());
        testiBlocco_.resize(celle_.size());
    }
    std::size_t campo = 0;
    for (const Valore& valore : valori)
        Tieni(campo++, valore);
    if (++righeTenute_ == RigheBlocco)
        ScriviBlocco();
}

void InserimentoArea::ScriviBlocco() {
    if (!blocco_)
        blocco_.emplace(PreparaInserimento(lavoro_, schema_, RigheBlocco));
    for (std::size_t cella = 0; cella < celle_.size(); ++cella)
        Lega(*blocco_, static_cast<int>(cella) + 1, cella);
    blocco_->Esegui();
    righeTenute_ = 0;
}

void InserimentoArea::Completa() {
    // The rows of a block not yet full, one by one.
    const std::size_t n = campi_.size();
    for (std::size_t riga = 0; riga < righeTenute_; ++riga) {
        for (std::size_t campo = 0; campo < n; ++campo)
            Lega(istruzione_, static_cast<int>(campo) + 1, riga * n + campo);
        istruzione_.Esegui();
    }
    righeTenute_ = 0;
}

void MemTavEnt(InserimentoArea& tavola, const QString& tipo, const QString& layer, qint32 colore,
               double x, double y, double z, float angolo, float dimensione, qint16 stile,
               const QString& tag) {
    tavola.Aggiungi({tipo, layer, colore, x, y, z, angolo, dimensione, stile, tag});
}

} // namespace gravo
