// The radiated points: every reading of the job's table "Punti_battuti" taken from a traverse
// station or an isolated vertex, reduced to distance, azimuth, coordinates and elevation from
// its station's computed position, orientation and elevation.
//
// Readings whose description holds "#" are left out. Points whose description begins with
// "PF" (any case) also go to the file PUNTI of the program folder.
#pragma once

#include "compute/core/contesto_calcolo.h"
#include "compute/core/stato_poligonale.h"

#include <QStringList>
#include <vector>

namespace gravo::db {
class Database;
}

namespace gravo {

// What a station or vertex gives its readings.
struct StazioneBattuti {
    QString nome;
    double x = 0.0;
    double y = 0.0;
    double correzione = 0.0; // circle correction, gon: azimuth = reading + correction
    double quota = 0.0;
    double altezzaStrumento = 0.0;
};

// One reading as stored (through NormalizzaNumero) and as computed.
struct PuntoBattuto {
    QString Punto;
    QString Descrizione;
    QString H_Prisma;
    QString Distanza;
    QString ZhDisl;
    QString Azimut;

    // False for a reading the field book lists as stored but cannot compute (a zenith angle
    // of 0, or none, in mode "I"): it gives no coordinates and stays out of the file PUNTI.
    bool calcolato = true;
    double distanza = 0.0; // reduced (horizontal)
    double azimut = 0.0;   // corrected, 0 to 400
    double x = 0.0;
    double y = 0.0;
    double quota = 0.0;
};

struct BloccoPuntiBattuti {
    StazioneBattuti stazione;
    std::vector<PuntoBattuto> punti;
};

// Where the stations' positions come from: the computed traverse (ModoStazioni "S"), or the
// station rows of the readings table, which hold a station's known X, Y, circle correction,
// elevation and instrument height (ModoStazioni "N", the field book). A station whose row
// holds no instrument height takes the traverse's.
enum class OrigineStazioni { Calcolate, Letture };

// Computes one reading from its station. false when it cannot be computed (a zenith angle of
// 0 in mode "I").
bool CalcolaPuntoBattuto(const StazioneBattuti& stazione, bool modoI, PuntoBattuto& punto);

// The blocks of the traverse stations 1 to N, then of the isolated vertices, with their
// computed readings. None when the readings table is empty. A reading that cannot be computed
// is an Errore naming it and its station. With the stations of the readings table (the field
// book), every other station of the table follows in key order (StazioniDaiPuntiBattuti),
// and a reading that cannot be computed is kept, marked not computed.
std::vector<BloccoPuntiBattuti>
RaccogliPuntiBattuti(const StatoPoligonale& stato, const ContestoCalcolo& contesto,
                     OrigineStazioni origine = OrigineStazioni::Calcolate);

// Every station of the readings table once, in key order, however many.
QStringList StazioniDaiPuntiBattuti(const db::Database& lavoro);

// Rewrites the file PUNTI: one line per point whose description begins with "PF", any case.
void ScriviFilePunti(const std::vector<BloccoPuntiBattuti>& blocchi, const QString& percorso);

// The radiated points of a computed traverse: the blocks of the result listing (when the
// context has one) and the file PUNTI at `percorsoPunti`, rewritten in every case.
void ElencoPuntiBattuti(const StatoPoligonale& stato, const ContestoCalcolo& contesto,
                        const QString& percorsoPunti);

} // namespace gravo
