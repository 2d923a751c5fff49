// The backup of a drawing the program replaces (the job drawing of the survey exports, the
// mesh builder's linee.dxf): the old drawing is copied aside before the new one is put in
// place, and a backup that holds the user's own drawing is never overwritten.
//
// Every drawing the program writes opens with the comment pair of ScriviFirmaDXF; a CAD
// program saving the file leaves the comment out, so a drawing without it is the user's work.
// The backups are <drawing>.bak, <drawing>.bak2, <drawing>.bak3...: the old drawing goes to
// the first of them that is free or holds a drawing of the program that this account may
// replace, so the user's drawings stay in theirs, two exports in a row keep them, and a backup
// another account left in a folder where only a file's owner may replace it is passed over
// rather than stopping every export.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace gravo {

class ScritturaTesto;

// The most a drawing the program writes (a survey, the contours and their scripts, a section's
// sheet) may hold: far above the largest job's, far below a file that only fills the disk. A
// copy of an earlier drawing kept aside stops there.
inline constexpr qint64 MassimoDisegnoDxf = qint64{512} << 20;

namespace testi_riserva {
inline constexpr auto RiservaImpossibile =
    "Impossibile conservare il disegno precedente in %1: il disegno non \u00E8 stato sostituito";
inline constexpr auto RipristinoImpossibile =
    "Il disegno precedente non \u00E8 stato rimesso al suo posto: \u00E8 conservato in %1";
inline constexpr auto DisegnoOccupato =
    "Il disegno %1 \u00E8 in corso di sostituzione da parte di un'altra esportazione (di "
    "un'altra copia del programma o di un altro utente): il disegno non \u00E8 stato "
    "sostituito. Riprovare tra qualche istante.";
inline constexpr auto SolaLettura =
    "Il file %1 \u00E8 di sola lettura: il disegno %2 non \u00E8 stato sostituito. Togliere "
    "al file l'attributo di sola lettura per poterlo sostituire.";
inline constexpr auto CollegamentoAltrui =
    "Il file %1 \u00E8 un collegamento simbolico dell'utente %2, che il programma non segue: il "
    "disegno %3 non \u00E8 stato sostituito. Eliminare il collegamento, o chiedere all'utente %2 "
    "di eliminarlo, per esportare il disegno al suo posto.";
inline constexpr auto RiservaAltrove = "Il disegno precedente \u00E8 stato conservato in %1, "
                                       "perch\u00E9 %2 %3.";
// %1 where the drawing went; %2 what stands at <drawing>.bak (VoceNonApribile).
inline constexpr auto RiservaAltroveVoce =
    "Il disegno precedente \u00E8 stato conservato in %1. %2";
inline constexpr auto MotivoCartella = "\u00E8 una cartella";
inline constexpr auto MotivoAltroUtente =
    "appartiene all'utente %1 e in questa cartella solo lui pu\u00F2 sostituirlo";
inline constexpr auto MotivoDisegnoUtente =
    "contiene un disegno che non \u00E8 stato creato dal programma";
inline constexpr auto MotivoRiservaConservata =
    "potrebbe contenere il disegno che un'esportazione interrotta non ha rimesso al suo posto";
} // namespace testi_riserva

// The comment pair that marks a drawing as the program's own; the first pair of the file.
void ScriviFirmaDXF(ScritturaTesto& canale);

// Whether the file at `percorso` opens with the program's mark.
bool DisegnoDelProgramma(const QString& percorso);

// The backup that the drawing at `percorso` would go to now.
QString PercorsoRiserva(const QString& percorso);

// Keeps the drawing at `percorso` as its backup and puts the new drawing of `canale` in place;
// returns the backup's path, empty when there was no drawing. One replacement of a drawing at
// a time: the turn of `percorso` (TurnoFile) is held from before the drawing and its backups
// are looked at to the last rename, waited for a few seconds, then refused (Errore 75,
// DisegnoOccupato). What a replacement killed midway left is put right first
// (RiprendiRiserva). A drawing at `percorso` that is a symbolic link of this account's is
// written through: the file it leads to is replaced and the link stays; its backup is still
// <percorso>.bak. A drawing or a chosen backup that nobody may write (made read-only) is
// refused, naming it (Errore 75, SolaLettura), before anything is replaced. Then runs `dopo` (the
// companion files that must agree with the drawing): when it throws, the old drawing and the backup
// are put back as they were (or the new drawing removed when there was none) and the error goes on.
// When the backup cannot be made nothing is replaced: the Errore keeps its number (61 for a
// full disk) and its text follows RiservaImpossibile. The new drawing goes through
// ScritturaFile, completed before the backup is made (ConfermaConRiserva).
QString SostituisciDisegno(ScritturaTesto& canale, const QString& percorso,
                           const std::function<void()>& dopo = {});

// The files put in place with a drawing, in its turn (the survey's point index).
struct CompagniDisegno {
    // Puts them in place once the drawing is: SostituisciDisegno's `dopo`.
    std::function<void()> metti;
    // The files `metti` replaces: each refused as the drawing is, before anything is replaced.
    QStringList file;
    // Whether the drawing now at the path is one whose companions never followed it (the
    // drawing names an index that is not there). With a backup's earlier backup set aside
    // beside it, that is a replacement or its put-back killed before its end: the drawing it
    // replaced, kept as the backup, goes back first, and the earlier backup back to the backup
    // (CompletaRipristino), so that the drawing kept now as the backup is that one, not the
    // failed one.
    std::function<bool()> incompiuto;
    // Whether the drawing at the given path is the one the companions now in place were put
    // with. Where there was no earlier backup to set aside, nothing beside the backup tells a
    // killed replacement or put-back: a backup of the program's that the companions in place
    // followed, beside a drawing they did not follow, is the drawing replaced, and goes back to
    // the drawing's name before anything else (the failed drawing is dropped). Where no backup
    // is that drawing, the drawing in place may be the user's last export whose index went
    // (nothing tells the two apart): the backup is kept, and the drawing in place goes to the
    // next backup's name, which the user is told (AvvisoRiserva).
    std::function<bool(const QString& disegno)> accompagnato;
};

// SostituisciDisegno with its companions. A drawing or a companion that is another account's
// symbolic link is refused (Errore 75, CollegamentoAltrui): it is not followed, and putting a
// plain file in its place would undo that account's arrangement unseen. A read-only file that
// a link of this account's leads to is refused naming the file and the link.
QString SostituisciDisegno(ScritturaTesto& canale, const QString& percorso,
                           const CompagniDisegno& compagni);

// What the user is told after a replacement whose backup `riserva` is not <percorso>.bak: where
// the drawing replaced went, and why not to <percorso>.bak; empty otherwise.
QString AvvisoRiserva(const QString& percorso, const QString& riserva);

} // namespace gravo
