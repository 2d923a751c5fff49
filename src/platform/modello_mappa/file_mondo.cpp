/*
 * Finds and reads the world file that lies beside a picture. The candidate names are built from
 * the picture's path alone and tried in order, and the first that is an existing file decides the
 * result: a malformed one throws, with no later candidate tried.
 */
#include "platform/modello_mappa/file_mondo.h"

#include "platform/errore.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFileInfo>

namespace gravo {

namespace {

// For "foto.tif" the names are foto.tfw (twice), foto.TFW, foto.tifw, foto.wld and foto.WLD. An
// extension of fewer than two letters has no short form.
QStringList CandidatiFileMondo(const QString& percorsoImmagine) {
    const QFileInfo immagine(percorsoImmagine);
    const QString base = immagine.path() + u'/' + immagine.completeBaseName() + u'.';
    const QString estensione = immagine.suffix();
    QStringList candidati;
    if (estensione.size() >= 2) {
        const QString breve = QString(estensione.front()) + estensione.back();
        candidati << base + breve + u'w' << base + breve.toLower() + u'w'
                  << base + breve.toUpper() + u'W';
    }
    candidati << base + estensione + u'w' << base + QStringLiteral("wld")
              << base + QStringLiteral("WLD");
    return candidati;
}

} // namespace

std::optional<FileMondo> LeggiFileMondo(const QString& percorsoImmagine) {
    for (const QString& candidato : CandidatiFileMondo(percorsoImmagine)) {
        if (!QFileInfo(candidato).isFile())
            continue;
        FileMondo mondo;
        int letti = 0;
        for (const RigaTesto& riga : LeggiFileTesto(candidato)) {
            const QString testo = riga.testo.trimmed();
            if (testo.isEmpty())
                continue;
            // Tested before the parse, so text after the sixth number is ignored and the index
            // below stays within the six terms.
            if (letti == 6)
                break;
            bool numero = false;
            mondo.termini[static_cast<size_t>(letti++)] = testo.toDouble(&numero);
            if (!numero)
                throw Errore(13, QStringLiteral("File %1, riga %2: \"%3\" non è un numero; il "
                                                "file di georeferenziazione ne vuole sei.")
                                     .arg(QDir::toNativeSeparators(candidato))
                                     .arg(riga.numero)
                                     .arg(testo));
        }
        if (letti < 6)
            throw Errore(13, QStringLiteral("File %1: il file di georeferenziazione ha %2 numeri "
                                            "invece di sei.")
                                 .arg(QDir::toNativeSeparators(candidato))
                                 .arg(letti));
        return mondo;
    }
    return std::nullopt;
}

} // namespace gravo
