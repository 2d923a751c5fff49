/*
 * Works on folder entries through Qt and the standard library, with failures returned as a bool or
 * an error number, not thrown as filesystem errors.
 */
#include "platform/file/voci_cartella.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace gravo {

namespace {

std::filesystem::path Percorso(const QString& percorso) {
    return std::filesystem::path(percorso.toStdU16String());
}

} // namespace

bool CreaCartella(const QString& percorso) {
    return QDir().mkpath(percorso);
}

int RinominaVoce(const QString& da, const QString& a) {
    std::error_code errore;
    std::filesystem::rename(Percorso(da), Percorso(a), errore);
    return errore.value();
}

int SecondoNome(const QString& esistente, const QString& nuovo) {
    std::error_code errore;
    std::filesystem::create_hard_link(Percorso(esistente), Percorso(nuovo), errore);
    // Compared as a portable condition: Windows reports a taken name with its own number, not
    // EEXIST.
    return errore == std::errc::file_exists ? EEXIST : errore.value();
}

} // namespace gravo
