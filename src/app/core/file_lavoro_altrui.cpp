/*
 * Decides whether this account may make files under a job's name, and words the refusal.
 * ProprietarioFileDelLavoro gives the verdict and NomeDelLavoro tells whether a chosen file falls
 * under the rule. VerificaFileDelLavoro joins verdict and text in one throw, for commands that
 * name the file themselves, and must come before their work.
 */
#include "app/core/file_lavoro_altrui.h"

#include "app/core/file_lavoro.h"
#include "platform/errore.h"
#include "platform/file/proprietario_file.h"
#include "platform/percorso.h"

#include <QFileInfo>
#include <QStringList>

namespace gravo {

namespace {
constexpr long ErroreAccessoFile = 75;
} // namespace

std::optional<QString> ProprietarioFileDelLavoro(const QString& percorsoLavoro) {
    if (percorsoLavoro.isEmpty())
        return std::nullopt;
    return ProprietarioCheSarebbeTrattenuto(percorsoLavoro);
}

bool NomeDelLavoro(const QString& file, const QString& percorsoLavoro) {
    if (percorsoLavoro.isEmpty() || file.isEmpty())
        return false;
    const QFileInfo scelto(file);
    const QFileInfo lavoro(percorsoLavoro);
    // The database has to be ruled out here, because "x.MDB" would pass the test for "x." below.
    if (!StessoPercorso(scelto.absolutePath(), lavoro.absolutePath()) ||
        StessoPercorso(scelto.absoluteFilePath(), lavoro.absoluteFilePath()))
        return false;
    const QString nome = scelto.fileName();
    const QString base = NomeBaseLavoro(percorsoLavoro);
    const Qt::CaseSensitivity caso = SensibilitaFileSystem();
    // Wider than the list of companions: it also takes in "x.pdf" and "x.dxf.bak2".
    if (nome.startsWith(base + u'.', caso))
        return true;
    // Endings with a dot are settled above, so this adds the two pictures; whole names are
    // compared, which keeps "x_apertura2.bmp" out.
    for (const QString& suffisso : SuffissiFileLavoro())
        if (nome.compare(base + suffisso, caso) == 0)
            return true;
    return false;
}

QString TestoFileDelLavoroAltrui(const QString& percorsoLavoro, const QString& proprietario,
                                 bool nomeChiesto) {
    const QString base = NomeBaseLavoro(percorsoLavoro);
    QStringList nomi;
    for (const char* fine : {".dxf", ".ord", ".out", ".pdf"})
        nomi << base + QString::fromLatin1(fine);
    const QString elenco = nomi.join(QStringLiteral(", ")) + QStringLiteral(" e gli altri");
    // One call with all three texts fills the places in a single pass, so a "%2" inside a file
    // name is not replaced in its turn.
    const QString testo = QString::fromUtf8(TestoFileLavoroAltrui)
                              .arg(QFileInfo(percorsoLavoro).fileName(), proprietario, elenco);
    return testo + (nomeChiesto ? QString::fromUtf8(TestoAltroNome)
                                : QString::fromUtf8(TestoComandoNonEseguito).arg(proprietario));
}

void VerificaFileDelLavoro(const QString& percorsoLavoro) {
    if (const std::optional<QString> proprietario = ProprietarioFileDelLavoro(percorsoLavoro))
        throw Errore(ErroreAccessoFile,
                     TestoFileDelLavoroAltrui(percorsoLavoro, *proprietario, false));
}

} // namespace gravo
