// The conversion of a version-3 job set into a new job database.
#pragma once

#include <QString>
#include <functional>

namespace gravo {

// The status texts of the conversion, one for each part of the set as it is written.
inline constexpr auto StatoFuoriCentroV3 = "Conversione dati sulla apertura e chiusura a terra";
inline constexpr auto StatoPoligonaleV3 = "Conversione dati sulla poligonale";
inline constexpr auto StatoIsolatiV3 = "Conversione dati sui vertici isolati";
inline constexpr auto StatoLettureV3 = "Conversione dati sui punti battuti";
inline constexpr auto StatoRelazioneV3 = "Conversione dati sulla relazione";
inline constexpr auto StatoPregeoV3 = "Conversione dati sulla relazione del libretto del pregeo";
inline constexpr auto StatoCoordinateV3 = "Conversione dati sulle coordinate rettangolari";
inline constexpr auto StatoVerificaV3 = "Conversione dati sul modello 51 FTP";

// The base path of a chosen file of a set: its file name cut before its first "." (the folder
// stays whole). The letter case stays as chosen; the files of the set are then found whatever
// their case.
QString BaseSetV3(const QString& fileScelto);

// Reads the whole set named by `percorsoBase` (a missing file is passed over), then builds the
// job `percorsoLavoro` with the tolerance and calculation mode given: the job is made under a
// temporary name beside it, each table group written in a transaction of its own, and put in
// place (replacing a closed job of that name) only when everything was written. A failure
// throws Errore naming the file of the set (and its line or record where one is known) and
// leaves `percorsoLavoro` as it was.
void ConvertiVersione3(const QString& percorsoBase, const QString& percorsoLavoro, float tolleranza,
                       const QString& modoCalcolo,
                       const std::function<void(const QString&)>& stato = {});

} // namespace gravo
