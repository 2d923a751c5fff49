// The upload files made from the job's result listing: a GSI-8 file (one 16-character word per
// value, for the total station) and a GEOSOFT point file. Both read the listing at its fixed
// columns and never the job tables, so they export what the last traverse command listed, in
// either layout.
//
// A value the format cannot hold (more than 8 digits, a negative value in an unsigned GSI word,
// a name longer than 8 characters) refuses the whole export: no cut value is ever written. The
// file is written whole, through a temporary file, so a refusal or a failure leaves an earlier
// export as it was.
#pragma once

#include "platform/errore.h"

#include <QString>
#include <QStringList>

namespace gravo {

class Interazione;
struct StatoProgramma;

namespace testi_esportazione {
inline constexpr auto TitoloScelta = "Indicare il nome di file di uscita";
inline constexpr auto FiltroGeosoft = "Formato GEOSOFT (*.GEO)|*.geo";
inline constexpr auto FiltroGSI = "Formato Leica TPS 1100 (*.GSI)|*.gsi";
inline constexpr auto EstensioneGeosoft = "geo";
inline constexpr auto EstensioneGSI = "gsi";
inline constexpr auto PuntiEsportati = "%1 punti esportati nel file %2";
inline constexpr auto ListatoMancante = "Visualizzazione non effettuata";
inline constexpr auto FuoriCampo =
    "Esportazione non eseguita: %1 del punto %2 (%3) non entra nel formato %4";
inline constexpr auto NomeLungo =
    "Esportazione non eseguita: il nome del punto %1 ha pi\u00F9 di 8 "
    "caratteri, il massimo del formato GSI";
inline constexpr auto ListatoIncompleto =
    "Listato %1 incompleto: finisce alla riga %2 prima della fine del suo blocco";
inline constexpr auto NonNumero = "Listato %1, riga %2: \"%3\" non \u00E8 un numero";
inline constexpr auto ListatoInterrotto =
    "Esportazione non eseguita: il calcolo che ha scritto il listato %1 si \u00E8 interrotto. "
    "Ripetere la visualizzazione della poligonale.";
inline constexpr auto NessunRecord =
    "Esportazione non eseguita: il listato %1 non contiene stazioni n\u00E9 punti da esportare.";
} // namespace testi_esportazione

// A value or a name the format cannot hold: the export is refused with the message that names
// the point.
class RifiutoEsportazione : public Errore {
public:
    explicit RifiutoEsportazione(const QString& testo) : Errore(6, testo) {}
};

// The station a radiated-points heading names ("VERTICE - S1 -   PUNTI BATTUTI"): the text
// between "VERTICE - " and " -   PUNTI BATTUTI" (a name may hold a blank), the first word
// when the marker is missing. Every reader of the listing names its stations so.
QString NomeStazioneIntestazione(const QString& riga);

// The lines of the upload files made from the lines of a listing. `nomeListato` names the
// listing in the messages. A listing that ends inside a block (Errore 62) or holds a text where a
// number belongs (Errore 13) is refused naming its line; RifiutoEsportazione as above, and for
// a listing whose computation stopped half-way or that gives no record at all.
QStringList RigheGSI(const QStringList& listato, const QString& nomeListato);
QStringList RigheGeosoft(const QStringList& listato, const QString& nomeListato);

// The listing file `listato` exported to `uscita` (Windows-1252, CR LF); gives the number of
// points written (stations included). The errors above, and those of reading and writing the
// files.
int EsportaGSI(const QString& listato, const QString& uscita);
int EsportaGeosoft(const QString& listato, const QString& uscita);

// A file name typed without an extension gets the format's (`estensione`, without the dot).
QString ConEstensioneFormato(const QString& percorso, const QString& estensione);

// The menu command "Esporta dati": item 0 "Uscita verso &GEOSOFT", item 1 "Leica TPS 1100".
// Asks for the output file (a cancel exports nothing; a name without an extension gets the
// format's), then exports the open job's listing and says in the status bar how many points
// went to which file: "Visualizzazione non effettuata" when there is none, a refusal's message
// when a value does not fit. A name of the job's (NomeDelLavoro) that this account may not make
// (ProprietarioFileDelLavoro) is refused with a message, nothing written. Other failures reach
// the caller as Errore.
void EsportaListato(const StatoProgramma& stato, Interazione& interazione, int voce);

} // namespace gravo
