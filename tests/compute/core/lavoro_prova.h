// A job database for the traverse tests: the job tables the computations read, with their
// fields in order, and helpers that add rows as the editors and the instrument readers store
// them (survey numbers as text; an empty text stored as Null, a field nobody wrote).
#pragma once

#include "platform/db/database.h"
#include "platform/db/db_engine.h"
#include "platform/db/table_def.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace gravo::prova {

namespace dettaglio {

// A table keyed by a counter (or by a 32-character text); a field size of 0 is an Integer.
inline void Tabella(db::Database& lavoro, const QString& nome, bool chiaveTesto,
                    std::initializer_list<std::pair<const char*, int>> campi) {
    db::TableDef tabella = lavoro.CreateTableDef(nome);
    db::Field chiave = chiaveTesto ? tabella.CreateField(QStringLiteral("Chiave"), db::dbText, 32)
                                   : tabella.CreateField(QStringLiteral("Chiave"), db::dbLong);
    if (!chiaveTesto) {
        chiave.SetAttributes(db::dbAutoIncrField);
    }
    tabella.Fields().Append(chiave);
    for (const auto& [nomeCampo, dimensione] : campi) {
        const QString n = QString::fromLatin1(nomeCampo);
        db::Field f = dimensione == 0 ? tabella.CreateField(n, db::dbInteger)
                                      : tabella.CreateField(n, db::dbText, dimensione);
        if (dimensione != 0) {
            f.SetAllowZeroLength(true);
        }
        tabella.Fields().Append(f);
    }
    db::Index primario = tabella.CreateIndex(QStringLiteral("PrimaryKey"));
    primario.SetPrimary(true);
    primario.Fields().Append(primario.CreateField(QStringLiteral("Chiave")));
    tabella.Indexes().Append(primario);
    lavoro.TableDefs().Append(tabella);
}

inline void Imposta(db::Recordset& rs, int posizione, const QString& valore) {
    rs.Fields(posizione).SetValue(valore.isEmpty() ? QVariant() : QVariant(valore));
}

inline void Imposta(db::Recordset& rs, int primo, const QStringList& valori) {
    for (int k = 0; k < valori.size(); ++k) {
        Imposta(rs, primo + k, valori[k]);
    }
}

} // namespace dettaglio

// Station and point names in 16 characters each, upper case: the readings' key.
inline QString ChiavePunto(const QString& stazione, const QString& punto) {
    return (stazione.leftJustified(16, u' ', true) + punto.leftJustified(16, u' ', true)).toUpper();
}

// The job database at `percorso` with "Fuori_centro" (rows 1 and 2, empty), "Poligonale",
// "Vertici_isolati", "Punti_battuti" and "Coordinate_punti", fields in their order.
inline db::Database CreaLavoroProva(const QString& percorso) {
    using dettaglio::Tabella;
    db::Database lavoro = db::CreateDatabase(percorso);
    Tabella(lavoro, QStringLiteral("Fuori_centro"), false,
            {{"Comune", 25},
             {"Foglio", 0},
             {"Trig", 25},
             {"PF", 25},
             {"X Trig", 14},
             {"X PF", 14},
             {"Y Trig", 14},
             {"Y PF", 14},
             {"Hz PF", 14},
             {"Hz Trig", 14},
             {"Distanza dal PF", 14}});
    Tabella(lavoro, QStringLiteral("Poligonale"), false,
            {{"Vertice", 16},
             {"H_Strum", 14},
             {"I_H_Prisma", 14},
             {"I_Distanza", 14},
             {"I_Zh/Disl", 14},
             {"I_Azimut", 14},
             {"A_H_Prisma", 14},
             {"A_Distanza", 14},
             {"A_Zh/Disl", 14},
             {"A_Azimut", 14}});
    Tabella(lavoro, QStringLiteral("Vertici_isolati"), false,
            {{"Lanciato_da", 16},
             {"A_H_Prisma", 14},
             {"A_Distanza", 14},
             {"A_Zh/Disl", 14},
             {"A_Azimut", 14},
             {"Vertice", 16},
             {"H_Strum", 14},
             {"I_H_Prisma", 14},
             {"I_Distanza", 14},
             {"I_Zh/Disl", 14},
             {"I_Azimut", 14}});
    Tabella(lavoro, QStringLiteral("Punti_battuti"), true,
            {{"Vertice", 16},
             {"Punto", 16},
             {"Descrizione", 40},
             {"H_Prisma", 14},
             {"Distanza", 14},
             {"Zh/Disl", 14},
             {"Azimut", 14}});
    Tabella(lavoro, QStringLiteral("Coordinate_punti"), true,
            {{"Vertice", 16},
             {"Punto", 16},
             {"Coordinata_X", 14},
             {"Coordinata_Y", 14},
             {"Correzione", 14}});
    db::Recordset rs = lavoro.OpenRecordset(QStringLiteral("Fuori_centro"));
    for (int i = 0; i < 2; ++i) {
        rs.AddNew();
        rs.Update();
    }
    rs.Close();
    return lavoro;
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

// A row of "Coordinate_punti" (an empty point: the station's own row).
inline void AggiungiCoordinata(db::Database& lavoro, const QString& stazione,
                               const QString& punto = {}) {
    db::Recordset rs = lavoro.OpenRecordset(QStringLiteral("Coordinate_punti"));
    rs.AddNew();
    rs.Fields(0).SetValue(ChiavePunto(stazione, punto));
    rs.Fields(1).SetValue(stazione);
    rs.Fields(2).SetValue(punto);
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

} // namespace gravo::prova
