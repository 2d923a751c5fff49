// Job databases for the tests, made by the program's own job schema: a new job's file (with
// readings given as key -> description), helpers that add rows as the editors and the
// instrument readers store them (survey numbers as text; an empty text stored as Null, a field
// nobody wrote), and a program state with a new job open.
#pragma once

#include "app/core/parametri_programma.h"
#include "app/core/schema_lavoro.h"
#include "app/core/stato_programma.h"
#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "support/cartella_prova.h"
#include "transfer/core/tabella_punti_battuti.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <map>

namespace gravo::prova {

namespace dettaglio {

inline void Imposta(db::Recordset& rs, int posizione, const QString& valore) {
    rs.Fields(posizione).SetValue(valore.isEmpty() ? QVariant() : QVariant(valore));
}

inline void Imposta(db::Recordset& rs, int primo, const QStringList& valori) {
    for (int k = 0; k < valori.size(); ++k) {
        Imposta(rs, primo + k, valori[k]);
    }
}

} // namespace dettaglio

// A new job's database at `percorso`, as the new-job command creates it (tolerance 0.03,
// mode "I"), its tie-in rows 1 and 2 empty, holding the given readings (key -> description).
inline db::Database CreaLavoroProva(const QString& percorso,
                                    const QMap<QString, QString>& letture = {}) {
    db::Database lavoro = db::CreateDatabase(percorso);
    CreaTabelleBase(lavoro, 0.03f, QStringLiteral("I"));
    db::Recordset punti = lavoro.OpenRecordset(QStringLiteral("Punti_battuti"));
    for (auto it = letture.begin(); it != letture.end(); ++it) {
        punti.AddNew();
        punti.Fields(QStringLiteral("Chiave")).SetValue(it.key());
        punti.Fields(QStringLiteral("Descrizione")).SetValue(it.value());
        punti.Update();
    }
    punti.Close();
    return lavoro;
}

// The readings of a job: key -> description.
inline QMap<QString, QString> LetturePunti(db::Database& lavoro) {
    QMap<QString, QString> letture;
    db::Recordset punti = lavoro.OpenRecordset(QStringLiteral("Punti_battuti"));
    for (; !punti.Eof(); punti.MoveNext())
        letture.insert(punti.Fields(QStringLiteral("Chiave")).Value().toString(),
                       punti.Fields(QStringLiteral("Descrizione")).Value().toString());
    return letture;
}

inline QMap<QString, QString> LetturePunti(const QString& percorso) {
    db::Database lavoro = db::OpenDatabase(percorso);
    return LetturePunti(lavoro);
}

// Row `chiave` (1 opening, 2 closing) of "Fuori_centro": names, then the seven survey numbers
// X Trig, X PF, Y Trig, Y PF, Hz PF, Hz Trig, Distanza dal PF.
inline void ScriviFuoriCentro(db::Database& lavoro, int chiave, const QString& pf,
                              const QString& trig, const QStringList& numeri) {
    db::Recordset rs = lavoro.OpenRecordset(QStringLiteral("Fuori_centro"));
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    rs.Seek(QStringLiteral("="), chiave);
    rs.Edit();
    dettaglio::Imposta(rs, 1, QStringLiteral("Comune di prova"));
    rs.Fields(2).SetValue(12);
    dettaglio::Imposta(rs, 3, trig);
    dettaglio::Imposta(rs, 4, pf);
    dettaglio::Imposta(rs, 5, numeri);
    rs.Update();
    rs.Close();
}

// A row of "Poligonale": Vertice, then H_Strum and the readings I_H_Prisma, I_Distanza,
// I_Zh/Disl, I_Azimut, A_H_Prisma, A_Distanza, A_Zh/Disl, A_Azimut.
inline void AggiungiStazione(db::Database& lavoro, const QString& vertice,
                             const QStringList& numeri) {
    db::Recordset rs = lavoro.OpenRecordset(QStringLiteral("Poligonale"));
    rs.AddNew();
    dettaglio::Imposta(rs, 1, vertice);
    dettaglio::Imposta(rs, 2, numeri);
    rs.Update();
    rs.Close();
}

// A row of "Vertici_isolati": Lanciato_da, the readings A_H_Prisma, A_Distanza, A_Zh/Disl,
// A_Azimut, Vertice, H_Strum and the readings I_....
inline void AggiungiVerticeIsolato(db::Database& lavoro, const QString& lanciatoDa,
                                   const QStringList& avanti, const QString& vertice,
                                   const QString& altezza, const QStringList& indietro) {
    db::Recordset rs = lavoro.OpenRecordset(QStringLiteral("Vertici_isolati"));
    rs.AddNew();
    dettaglio::Imposta(rs, 1, lanciatoDa);
    dettaglio::Imposta(rs, 2, avanti);
    dettaglio::Imposta(rs, 6, vertice);
    dettaglio::Imposta(rs, 7, altezza);
    dettaglio::Imposta(rs, 8, indietro);
    rs.Update();
    rs.Close();
}

// A row of "Punti_battuti" under its point key (an empty point: the station's own row), with
// H_Prisma, Distanza, Zh/Disl, Azimut.
inline void AggiungiLettura(db::Database& lavoro, const QString& stazione, const QString& punto,
                            const QString& descrizione, const QStringList& numeri) {
    db::Recordset rs = lavoro.OpenRecordset(QStringLiteral("Punti_battuti"));
    rs.AddNew();
    rs.Fields(0).SetValue(ChiavePunto(stazione, punto));
    rs.Fields(1).SetValue(stazione);
    rs.Fields(2).SetValue(punto);
    rs.Fields(3).SetValue(descrizione);
    dettaglio::Imposta(rs, 4, numeri);
    rs.Update();
    rs.Close();
}

// A row of "Coordinate_punti" (an empty point: the station's own row), with Coordinata_X,
// Coordinata_Y and Correzione from `valori` (those not given left Null).
inline void AggiungiCoordinata(db::Database& lavoro, const QString& stazione,
                               const QString& punto = {}, const QStringList& valori = {}) {
    db::Recordset rs = lavoro.OpenRecordset(QStringLiteral("Coordinate_punti"));
    rs.AddNew();
    rs.Fields(0).SetValue(ChiavePunto(stazione, punto));
    rs.Fields(1).SetValue(stazione);
    rs.Fields(2).SetValue(punto);
    dettaglio::Imposta(rs, 3, valori);
    rs.Update();
    rs.Close();
}

// Rewrites one field of the row with counter `chiave` of a counter-keyed table.
inline void ModificaCampo(db::Database& lavoro, const QString& tabella, int chiave,
                          const QString& campo, const QString& valore) {
    db::Recordset rs = lavoro.OpenRecordset(tabella);
    rs.SetIndex(QStringLiteral("PrimaryKey"));
    rs.Seek(QStringLiteral("="), chiave);
    rs.Edit();
    rs.Fields(campo).SetValue(valore);
    rs.Update();
    rs.Close();
}

// A program state with a new job "LAVORO.mdb" of the given mode open in a test folder of its
// own, as the import commands find it.
struct LavoroProva {
    explicit LavoroProva(const QString& modo) {
        InizializzaStato(stato);
        stato.PercorsoLavoro = cartella.file(QStringLiteral("LAVORO.mdb"));
        stato.CartellaLavoro = cartella.percorso();
        stato.NomeLavoro = QStringLiteral("LAVORO");
        stato.ModoCalcolo = modo;
        stato.DbLavoro = db::CreateDatabase(stato.PercorsoLavoro);
        CreaTabelleBase(*stato.DbLavoro, 0.03f, modo);
    }

    // Every row of the readings table by key.
    std::map<QString, RigaPuntiBattuti> Righe() const {
        std::map<QString, RigaPuntiBattuti> righe;
        db::Recordset rs = stato.DbLavoro->OpenRecordset(QStringLiteral("Punti_battuti"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto campo = [&rs](int i) { return rs.Fields(i).Value().toString(); };
            righe[campo(0)] = {campo(0), campo(1), campo(2), campo(3),
                               campo(4), campo(5), campo(6), campo(7)};
        }
        return righe;
    }

    CartellaProva cartella;
    StatoProgramma stato;
};

} // namespace gravo::prova
