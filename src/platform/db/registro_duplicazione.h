// The record of a duplicate over an existing job, which makes the job's database and its companions
// (the listing, the drawing...) those of one job whatever the moment of a kill.
//
// The job's database takes the copy in one journaled write of the engine, whole or not at all, in
// its own file; the companions take the copy's by renames, after it. A kill between the two would
// leave the copy's rows beside the replaced job's listing and drawing, and a later export would
// draw one job's points from the other's listing. So before the database is written the steps are
// noted beside the job, and the next holder of the job alone finishes them where the database holds
// the copy, or drops the copy's companions where it still holds the job as it was. Which of the two
// the database holds, the engine says: its copy into a database moves the schema's version of that
// database one step past what it was, so the record keeps the version the job had before its write.
//
// The job's folder may be shared with other accounts, so a record found there is outside input: it
// is read only as a regular file of one name, within a bound, and each name in it must be a plain
// name of the folder, one of the job's companions or a temporary of one ("<companion>.XXXXXX.tmp"),
// and each file is acted on only while it is the very file noted (its device and number), through a
// descriptor of the folder; a user's file is never touched.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace gravo::db {

class EsclusivaLavoro;

// A companion of the copy under its temporary name, whole and forced to disk, open at `descrittore`
// since its making (the file noted is that one, whatever stands at its name), and the name it
// takes; `sostituisce`: the name holds a file of the replaced job that the question named, which
// the copy replaces (otherwise the name is taken only where it is free).
struct CompagnoCopiato {
    QString temporaneo;
    QString finale;
    bool sostituisce = false;
    int descrittore = -1;
};

// The record's path beside the job `lavoro`: "<lavoro>.duplicazione".
QString RegistroDuplicazione(const QString& lavoro);

// Notes, whole and forced to disk, the steps of a duplicate over `lavoro`, held by `esclusiva`,
// before its database is written: the schema's version of the job as it is now, the copy's
// companions and the files of the replaced job that go (`rimossi`, as they are now). Throws the
// writer's Errore (61 on a full disk), with nothing left.
void ScriviRegistroDuplicazione(const EsclusivaLavoro& esclusiva, const QString& lavoro,
                                const std::vector<CompagnoCopiato>& compagni,
                                const QStringList& rimossi);

// Removes the record once its steps are done, or once the write of the database has failed.
void ChiudiRegistroDuplicazione(const QString& lavoro);

// What a duplicate over `lavoro` killed while it ran left, put right by the holder of the job alone
// (`esclusiva`, whose opening played back an interrupted write of the database): where the database
// holds the copy, the copy's companions take their names and the replaced job's files that the
// record names go; where it holds the job as it was, the copy's companions go. `compagni`: the
// names the job's companions may have (paths beside `lavoro`). False when there is no record.
// Throws Errore 75 naming the record when it is not one the program wrote (nothing is done then),
// or naming the file whose step fails (the record stays for the next holder).
bool RiprendiDuplicazione(const EsclusivaLavoro& esclusiva, const QString& lavoro,
                          const QStringList& compagni);

} // namespace gravo::db
