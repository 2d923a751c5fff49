// Whether this account may remove a file from its folder, asked before a command that must
// remove several files removes any: a folder this account may not write, or a sticky folder
// (where only a file's owner, or the folder's, may remove it) holding another account's file.
#pragma once

#include <QString>

#include <optional>

namespace gravo {

struct FileNonRimovibile {
    QString proprietario; // the file's owner, by account name
    QString motivo;       // why this account may not remove it, to follow a sentence
};

// Nothing when the file may be removed here (or does not exist).
std::optional<FileNonRimovibile> OstacoloRimozione(const QString& file);

// The account name of a file's owner; its number where the system knows no name.
QString ProprietarioFile(const QString& file);
// The name of an account; its number where the system knows no name.
QString NomeAccount(unsigned utente);

} // namespace gravo
