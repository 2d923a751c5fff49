// The files of a job. A job is one database file; the files that go with it are named from the
// job's base name, the database's file name without its last extension: the result listing
// ".out", the point index ".ord", the drawing ".dxf", the compaction backup ".BAK" and the two
// monograph pictures "_apertura.bmp" and "_chiusura.bmp". Every subsystem names them through
// this one rule. The names are matched literally, never through a pattern built from a name
// the user typed.
#pragma once

#include "platform/file/apertura_file.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace gravo {

// The endings that follow the base name, in the order the questions list them.
const QStringList& SuffissiFileLavoro();

// "C:\Lavori\rilievo.2024.MDB" gives "rilievo.2024"; a name without extension is its own base.
QString NomeBaseLavoro(const QString& percorsoLavoro);
// The database's folder and base name: the stem of every companion file's path.
QString PercorsoBaseLavoro(const QString& percorsoLavoro);
// A companion file of the job: PercorsoBaseLavoro followed by the ending.
QString FileCompagno(const QString& percorsoLavoro, const QString& suffisso);
// The compaction backup: the base path followed by ".BAK".
QString FileCopiaRiserva(const QString& percorsoLavoro);
// Where a report of the job is proposed to be printed into a PDF: the base path followed by
// ".pdf"; empty when no job is open.
QString FilePdfLavoro(const QString& percorsoLavoro);

// The job's files that exist: the database first, then its companions, each once.
QStringList FileDelLavoro(const QString& percorsoLavoro);
// The backups that the drawing's exports left of the job's drawing (".dxf.bak", ".dxf.bak2"...),
// those that exist, by their names in the folder matched literally.
QStringList RiserveDisegno(const QString& percorsoLavoro);

// The journals that the database engine keeps beside an open database, those that exist: beside
// the database's own file, where a symbolic link leads (db::PercorsoDelMotore). They are part
// of that file: a journal left behind would be read into a new database of the same name, and
// one removed from beside the file that stays would leave an interrupted write half done.
QStringList GiornaliDatabase(const QString& percorsoDatabase);

// The file that a symbolic link to the job leads to, where the engine keeps the database and its
// journals: the maintenance commands work on it, the link staying the job's name (the delete
// removes both). Empty for a job that is no link, or a link that leads to no file.
QStringList FileDelCollegamento(const QString& percorsoLavoro);

// Whether two paths name the same job's files: the same folder (as the file system resolves
// it) and the same base name.
bool StessaBaseLavoro(const QString& percorsoLavoro, const QString& altroLavoro);

// The name that a file of the job (one that FileDelLavoro or GiornaliDatabase lists) takes in
// another job: the database becomes the other database, a journal the other database's journal
// beside its own file, a companion the other base name with the same ending.
QString FileCorrispondente(const QString& file, const QString& percorsoLavoro,
                           const QString& altroLavoro);

// What stands at `percorso` now, as IdentitaFile (apertura_file.h) tells it: of the entry itself
// (a link is not followed); nullopt where nothing does.
std::optional<IdentitaFile> IdentitaVoce(const QString& percorso);

// A file that a question named, as it was when the question was asked: what IdentitaVoce says,
// and the moment the file was made where the file system keeps it (a file removed and made
// again may get the same number).
struct FileVisto {
    QString percorso;
    IdentitaFile identita;
    long long nascita = 0; // nanoseconds, 0 where unknown
};
// The files listed, each with what stands at its name now (a name where nothing stands is left
// out).
QList<FileVisto> Identifica(const QStringList& file);
// Of `visti`, the names that still hold the file they held, in their order: only those may a
// command remove or replace once its question is answered.
QStringList AncoraComeVisti(const QList<FileVisto>& visti);
// Of `ora`, the names that came after `visti` were seen: a name not among them, or one that now
// holds another file.
QStringList ComparsiDopo(const QList<FileVisto>& visti, const QStringList& ora);

// A typed job name: ".MDB" is added when none of its last four characters is a "."; the rest
// stays as typed.
QString ConEstensioneLavoro(const QString& nome);

} // namespace gravo
