// The opening pages of the printed traverse: the cover page ("RILIEVO" with the job's two
// description lines, its date and notes) and the job's technical report text ("RELAZIONE"),
// both from the job's general data.
#pragma once

#include <QString>

namespace gravo::db {
class Database;
}

namespace gravo {

class Interazione;
class LavoroStampa;
struct PagineRapporto;

// The printed fields of the job's general-data row, for the cover and the report text; a Null
// field gives the empty text.
struct DatiCopertina {
    QString DescrizioneLavoro;
    QString DescrizioneLavoro2;
    QString NoteLavoro;
    QString DataLavoro; // "dd/mm/yy", empty without a date
    QString Relazione;  // the technical report text
};

// The first row of "Dati_generali" in key order; a job without the row gives empty texts.
DatiCopertina CaricaDatiGenerali(const db::Database& lavoro);

// "Rif. - " and the job's name in upper case, then " -": the reference of the cover and of the
// report pages.
QString RiferimentoLavoro(const QString& nomeLavoro);

// One cover page, ended by a page break. It carries no page number and does not count.
void StampaCopertina(LavoroStampa& lavoro, const DatiCopertina& dati, const QString& nomeLavoro);

// Position 1 of the option string ("X") lays out the cover page, position 2 the report text:
// as many numbered pages as the justified text needs, the title "RELAZIONE" on the first one.
// An empty report text gives no report page.
void StampaRelazione(LavoroStampa& lavoro, const QString& opzioni, const DatiCopertina& dati,
                     PagineRapporto& pagine, Interazione& interazione);

// The option string's position (from 1) holds "X".
bool OpzioneScelta(const QString& opzioni, int posizione);

} // namespace gravo
