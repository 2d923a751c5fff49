// Writing a version-3 set into a job. Everything is read before the job is made, so a set
// that cannot be read leaves nothing behind; the job is built under a temporary name so that
// a failure while writing leaves nothing either.
#include "compute/core/conversione_versione3.h"

#include "app/core/file_lavoro.h"
#include "app/core/schema_lavoro.h"
#include "compute/core/dati_versione3.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/db/esclusiva_lavoro.h"
#include "platform/db/riscrittura_lavoro.h"
#include "platform/db/transazione.h"
#include "platform/errore.h"
#include "platform/file/cartella_comando.h"
#include "platform/file/scrittura_file.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gravo {
namespace {

const QString Primario = QStringLiteral("PrimaryKey");

db::Recordset Tabella(const db::Database& lavoro, const char* nome) {
    db::Recordset rs = lavoro.OpenRecordset(QString::fromLatin1(nome));
    rs.SetIndex(Primario);
    return rs;
}

void Poni(db::Recordset& rs, const char* campo, const QVariant& valore) {
    rs.Fields(QString::fromLatin1(campo)).SetValue(valore);
}

// Runs the writing of one table group in a transaction of its own; a failure names the file
// of the set it came from.
template <typename Lavoro>
void Gruppo(db::Database& db, const QString& file, const char* stato,
            const std::function<void(const QString&)>& avviso, Lavoro&& lavoro) {
    if (avviso)
        avviso(QString::fromLatin1(stato));
    try {
        db::Transazione transazione(db);
        lavoro();
        transazione.Commit();
    } catch (const Errore& e) {
        if (e.descrizione().startsWith(file))
            throw;
        throw Errore(e.numero(), file + QStringLiteral(": ") + e.descrizione());
    }
}

void ScriviFuoriCentro(db::Database& db, const LavoroV3& v3) {
    db::Recordset rs = Tabella(db, "Fuori_centro");
    for (const EstremoFuoriCentro& e : v3.FuoriCentro) {
        rs.Edit();
        Poni(rs, "Comune", e.Comune.trimmed());
        Poni(rs, "Foglio", static_cast<int>(CInt(Val(e.Foglio))));
        Poni(rs, "Trig", e.Trig.trimmed());
        Poni(rs, "PF", e.PF.trimmed());
        Poni(rs, "X Trig", e.TestoXTrig.trimmed());
        Poni(rs, "X PF", e.TestoXPF.trimmed());
        Poni(rs, "Y Trig", e.TestoYTrig.trimmed());
        Poni(rs, "Y PF", e.TestoYPF.trimmed());
        Poni(rs, "Hz PF", e.TestoHzPF.trimmed());
        Poni(rs, "Hz Trig", e.TestoHzTrig.trimmed());
        Poni(rs, "Distanza dal PF", e.TestoDistanzaPF.trimmed());
        rs.Update();
        rs.MoveNext();
    }
}

template <typename T> void PoniLetture(db::Recordset& rs, const T& s) {
    Poni(rs, "H_Strum", s.H_Strum.trimmed());
    Poni(rs, "I_H_Prisma", s.I_H_Prisma.trimmed());
    Poni(rs, "I_Distanza", s.I_Distanza.trimmed());
    Poni(rs, "I_Zh/Disl", s.I_ZhDisl.trimmed());
    Poni(rs, "I_Azimut", s.I_Azimut.trimmed());
    Poni(rs, "A_H_Prisma", s.A_H_Prisma.trimmed());
    Poni(rs, "A_Distanza", s.A_Distanza.trimmed());
    Poni(rs, "A_Zh/Disl", s.A_ZhDisl.trimmed());
    Poni(rs, "A_Azimut", s.A_Azimut.trimmed());
}

// A new job's traverse tables are empty: the stations and vertices take keys 1, 2, ...
void ScriviPoligonale(db::Database& db, const LavoroV3& v3) {
    db::Recordset rs = Tabella(db, "Poligonale");
    for (const StazionePoligonale& s : v3.Stazioni) {
        rs.AddNew();
        Poni(rs, "Vertice", s.Vertice);
        PoniLetture(rs, s);
        rs.Update();
    }
}

void ScriviIsolati(db::Database& db, const LavoroV3& v3) {
    db::Recordset rs = Tabella(db, "Vertici_isolati");
    for (const VerticeIsolato& v : v3.Isolati) {
        rs.AddNew();
        Poni(rs, "Lanciato_da", v.Lanciato_da);
        Poni(rs, "Vertice", v.Vertice);
        PoniLetture(rs, v);
        rs.Update();
    }
}

void ScriviPunti(db::Database& db, const char* tabella, const std::vector<RigaPuntoV3>& righe) {
    db::Recordset rs = Tabella(db, tabella);
    for (const RigaPuntoV3& riga : righe) {
        rs.AddNew();
        rs.Fields(0).SetValue(riga.Chiave);
        for (int i = 0; i < riga.campi.size(); ++i)
            rs.Fields(i + 1).SetValue(riga.campi.at(i));
        rs.Update();
    }
}

void ScriviDatiGenerali(db::Database& db, const DatiGeneraliV3& dati) {
    db::Recordset rs = Tabella(db, TabellaDatiGenerali);
    rs.Edit();
    Poni(rs, "Descrizione", dati.Descrizione);
    Poni(rs, "Descrizionee", dati.Descrizionee);
    Poni(rs, "Note", dati.Note);
    Poni(rs, "Data", dati.Data);
    Poni(rs, "Relazione", dati.Relazione);
    rs.Update();
}

void ScriviRelazionePregeo(db::Database& db, const QString& testo) {
    db::Recordset rs = Tabella(db, "Relazione_PREGEO");
    rs.Edit();
    Poni(rs, "Relazione", testo);
    rs.Update();
}

void ScriviVerifica(db::Database& db, const VerificaSuperficiV3& verifica) {
    db::Recordset rs = Tabella(db, "Verifica_superfici");
    if (rs.Eof())
        rs.AddNew();
    else
        rs.Edit();
    Poni(rs, "Scala", static_cast<qlonglong>(verifica.Scala));
    Poni(rs, "Particelle", verifica.Particelle);
    rs.Update();
}

void ScriviDati(db::Database& db, const DatiVersione3& dati, const QString& base,
                const std::function<void(const QString&)>& stato) {
    auto file = [&base](const char* estensione) {
        return QFileInfo(base + QLatin1String(estensione)).fileName();
    };
    if (dati.lavoro) {
        const LavoroV3& v3 = *dati.lavoro;
        Gruppo(db, file(".grv"), StatoFuoriCentroV3, stato, [&] { ScriviFuoriCentro(db, v3); });
        Gruppo(db, file(".grv"), StatoPoligonaleV3, stato, [&] { ScriviPoligonale(db, v3); });
        if (v3.NumIsolati > 0)
            Gruppo(db, file(".grv"), StatoIsolatiV3, stato, [&] { ScriviIsolati(db, v3); });
    }
    if (dati.letture)
        Gruppo(db, file(".dat"), StatoLettureV3, stato,
               [&] { ScriviPunti(db, "Punti_battuti", *dati.letture); });
    if (dati.datiGenerali)
        Gruppo(db, file(".rel"), StatoRelazioneV3, stato,
               [&] { ScriviDatiGenerali(db, *dati.datiGenerali); });
    if (dati.relazionePregeo)
        Gruppo(db, file(".lib"), StatoPregeoV3, stato,
               [&] { ScriviRelazionePregeo(db, *dati.relazionePregeo); });
    if (dati.coordinate)
        Gruppo(db, file(".rtd"), StatoCoordinateV3, stato,
               [&] { ScriviPunti(db, "Coordinate_punti", *dati.coordinate); });
    if (dati.verifica)
        Gruppo(db, file(".rtf"), StatoVerificaV3, stato,
               [&] { ScriviVerifica(db, *dati.verifica); });
}

} // namespace

QString BaseSetV3(const QString& fileScelto) {
    const QFileInfo info(fileScelto);
    const qsizetype cartella = fileScelto.size() - info.fileName().size();
    return fileScelto.left(cartella) + info.fileName().section(u'.', 0, 0);
}

void ConvertiVersione3(const QString& percorsoBase, const QString& percorsoLavoro, float tolleranza,
                       const QString& modoCalcolo,
                       const std::function<void(const QString&)>& stato) {
    // The job replaced is held by the engine's lock from here to the end of its write: no
    // program writes it in between, and a journal beside it is played back first.
    const db::EsclusivaLavoro esclusiva(percorsoLavoro);
    if (!esclusiva.Presa() && esclusiva.esito() != db::EsclusivaLavoro::Esito::Assente)
        throw Errore(75, esclusiva.TestoRifiuto(QStringLiteral("sostituito")));
    const DatiVersione3 dati = LeggiDatiVersione3(percorsoBase);
    // The new job is made apart; an existing job is then written in its own file (it keeps its
    // name, file, rights and owner, whoever keeps it open), a new one takes its name whole.
    const CartellaComando cartella;
    const QString provvisorio = cartella.file(QStringLiteral("conversione.mdb"));
    {
        db::Database db = CreaLavoroVuoto(provvisorio, tolleranza, modoCalcolo);
        ScriviDati(db, dati, percorsoBase, stato);
        db.Close();
    }
    if (esclusiva.Presa())
        db::RiscriviLavoro(esclusiva, provvisorio);
    else
        db::CopyDatabase(provvisorio, percorsoLavoro);
}

} // namespace gravo
