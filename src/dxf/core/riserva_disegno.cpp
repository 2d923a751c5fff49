#include "dxf/core/riserva_disegno.h"

#include "dxf/core/scrittori_dxf.h"
#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/temporanei_file.h"
#include "platform/file/turno_file.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gravo {

namespace {

namespace T = testi_riserva;

constexpr auto CodiceCommento = "999";
constexpr auto Firma = "Gravo";

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

QString NomeRiserva(const QString& percorso, int numero) {
    return percorso + QStringLiteral(".bak") + (numero > 1 ? QString::number(numero) : QString());
}

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

// A file that nobody may write: the user made it read-only. A write to it the system would
// refuse; a rename over it the system allows, and the program refuses it in its stead.
bool SolaLettura(const QString& percorso) {
    constexpr QFileDevice::Permissions Scrittura =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const QFileInfo file(percorso);
    return file.isFile() && (file.permissions() & Scrittura) == 0;
}

void VerificaNonSolaLettura(const QString& file, const QString& disegno) {
    if (SolaLettura(file))
        throw Errore(75, U(T::SolaLettura).arg(Nativo(file), Nativo(disegno)));
}

// Every backup of the drawing put right, before one is chosen: a backup that a killed
// replacement left as a second name of the drawing would otherwise pass for the user's drawing
// once a CAD program saved it, and its earlier backup would never go back.
void RiprendiRiserve(const QString& disegno, const QString& percorso) {
    for (int numero = 1;; ++numero) {
        const QString riserva = NomeRiserva(percorso, numero);
        if (!QFileInfo::exists(riserva) && !QFileInfo(riserva).isSymLink() &&
            Accantonati(riserva).isEmpty())
            return;
        try {
            RiprendiRiserva(disegno, riserva);
        } catch (const Errore& e) {
            throw Errore(e.numero(), U(T::RiservaImpossibile).arg(Nativo(riserva)) +
                                         QStringLiteral("\n") + e.descrizione());
        }
    }
}

// A replacement, or its put-back, killed before the drawing it replaced was back: finished
// first, at the backup that holds that drawing with its own earlier backup set aside. Where
// there was no earlier backup nothing is set aside: the drawing replaced is the backup that the
// replacement chose, as the same choice finds it now (the backups before it are as they were),
// when it is a plain file of the program's that the companions in place followed; it simply
// goes back. Whether a drawing went back.
bool CompletaRipristini(const QString& disegno, const QString& percorso,
                        const CompagniDisegno& compagni) {
    QString riserva;
    try {
        for (int numero = 1;; ++numero) {
            riserva = NomeRiserva(percorso, numero);
            if (!QFileInfo::exists(riserva) && !QFileInfo(riserva).isSymLink() &&
                Accantonati(riserva).isEmpty())
                break;
            if (CompletaRipristino(disegno, riserva))
                return true;
        }
        riserva = PercorsoRiserva(percorso);
        const QFileInfo voce(riserva);
        if (compagni.accompagnato && voce.isFile() && !voce.isSymLink() &&
            DisegnoDelProgramma(riserva) && compagni.accompagnato(riserva)) {
            RimettiRiserva(disegno, riserva);
            return true;
        }
    } catch (const Errore& e) {
        throw Errore(e.numero(), U(T::RipristinoImpossibile).arg(Nativo(riserva)) +
                                     QStringLiteral("\n") + e.descrizione());
    }
    return false;
}

// The first backup of `percorso` from the number `da` on that a replacement may take: a free
// name (nothing there, not even a link that leads nowhere), or a drawing of the program's that no
// other account keeps. Whatever else stands at a name is passed over unopened and kept.
QString RiservaDa(const QString& percorso, int da) {
    for (int numero = da;; ++numero) {
        const QString riserva = NomeRiserva(percorso, numero);
        if (!VoceEsiste(riserva) ||
            (DisegnoDelProgramma(riserva) && !ProprietarioCheTrattiene(riserva)))
            return riserva;
    }
}

// The backup after `tenuta`, chosen as PercorsoRiserva chooses, `tenuta` kept.
QString RiservaDopo(const QString& percorso, const QString& tenuta) {
    int numero = 1;
    while (NomeRiserva(percorso, numero) != tenuta)
        ++numero;
    return RiservaDa(percorso, numero + 1);
}

// Another account's link is not followed by the writer; it is refused here rather than
// replaced by a plain file.
void VerificaNonCollegamentoAltrui(const QString& file, const QString& disegno) {
    if (!QFileInfo(file).isSymLink())
        return;
    const QString utente = AltroProprietario(file);
    if (!utente.isEmpty())
        throw Errore(75, U(T::CollegamentoAltrui).arg(Nativo(file), utente, Nativo(disegno)));
}

QString MotivoRiservaSaltata(const QString& riserva) {
    if (QFileInfo(riserva).isDir() && !QFileInfo(riserva).isSymLink())
        return U(T::MotivoCartella);
    if (const std::optional<QString> utente = ProprietarioCheTrattiene(riserva))
        return U(T::MotivoAltroUtente).arg(*utente);
    // Skipped only where it may hold the drawing an interrupted export did not put back.
    if (DisegnoDelProgramma(riserva))
        return U(T::MotivoRiservaConservata);
    return U(T::MotivoDisegnoUtente);
}

} // namespace

void ScriviFirmaDXF(ScritturaTesto& canale) {
    ScriviCoppiaDXF(QString::fromLatin1(CodiceCommento), QString::fromLatin1(Firma), canale);
}

// Opened as a regular file only, never waited on, through no link of another account's: what
// else stands at a drawing's name is no drawing of the program's.
bool DisegnoDelProgramma(const QString& percorso) {
    QFile file;
    if (!ApriFileNormale(file, percorso, QIODevice::ReadOnly, Collegamento::SoloProprio))
        return false;
    return file.readLine(64).trimmed() == CodiceCommento && file.readLine(64).trimmed() == Firma;
}

QString PercorsoRiserva(const QString& percorso) {
    return RiservaDa(percorso, 1);
}

QString SostituisciDisegno(ScritturaTesto& canale, const QString& percorso,
                           const std::function<void()>& dopo) {
    return SostituisciDisegno(canale, percorso, CompagniDisegno{dopo, {}, {}, {}});
}

QString SostituisciDisegno(ScritturaTesto& canale, const QString& percorso,
                           const CompagniDisegno& compagni) {
    ScritturaFile& nuovo = canale.file();
    // Made whole before the turn, so that another copy waits for renames alone.
    nuovo.completa();
    const TurnoFile turno(percorso, U(T::DisegnoOccupato));
    VerificaNonCollegamentoAltrui(nuovo.percorso(), percorso);
    for (const QString& compagno : compagni.file)
        VerificaNonCollegamentoAltrui(compagno, percorso);
    // A drawing its companions do not follow, and nothing to put back: the drawing in place may
    // be an interrupted export's, with the drawing it replaced in the backup, or the user's last
    // export, whose index the user removed. Nothing on the disk tells which, so both are kept.
    const bool conservaRiserva = compagni.incompiuto && compagni.incompiuto() &&
                                 !CompletaRipristini(nuovo.percorso(), percorso, compagni);
    RiprendiRiserve(nuovo.percorso(), percorso);
    // The file that would be replaced is named, and the link that leads to it where it is not
    // the drawing's own path.
    VerificaNonSolaLettura(nuovo.percorso(), percorso);
    for (const QString& compagno : compagni.file)
        VerificaNonSolaLettura(compagno, percorso);
    // A name that leads nowhere is no drawing: the new one simply takes it.
    if (!QFileInfo::exists(percorso)) {
        ConfermaConRiserva(canale.file(), {}, {}, compagni.metti);
        return {};
    }
    QString riserva = PercorsoRiserva(percorso);
    if (conservaRiserva && QFileInfo(riserva).isFile() && DisegnoDelProgramma(riserva))
        riserva = RiservaDopo(percorso, riserva);
    VerificaNonSolaLettura(riserva, percorso);
    ConfermaConRiserva(
        canale.file(), riserva, QString::fromUtf8(T::RiservaImpossibile).arg(Nativo(riserva)),
        compagni.metti, QString::fromUtf8(T::RipristinoImpossibile).arg(Nativo(riserva)),
        MassimoDisegnoDxf);
    return riserva;
}

QString AvvisoRiserva(const QString& percorso, const QString& riserva) {
    const QString prima = NomeRiserva(percorso, 1);
    if (riserva.isEmpty() || riserva == prima)
        return {};
    // No file of the kind a backup is: the words say what stands there and who can remove it.
    const QFileInfo voce(prima);
    if (!voce.isDir() || voce.isSymLink())
        if (const QString cosa = VoceNonApribile(prima, Collegamento::SoloProprio); !cosa.isEmpty())
            return U(T::RiservaAltroveVoce).arg(Nativo(riserva), cosa);
    return U(T::RiservaAltrove).arg(Nativo(riserva), Nativo(prima), MotivoRiservaSaltata(prima));
}

} // namespace gravo
