// A set of files replaced as one, through a journal of its steps.
#include "platform/file/insieme_file.h"

#include "platform/errore.h"
#include "platform/file/apertura_file.h"
#include "platform/file/diritti_file.h"
#include "platform/file/proprietario_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/temporanei_file.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace gravo {

namespace {

constexpr long ErroreAccessoFile = 75;

// A journal holds a line of three names for each file of its set: far below this for any set
// the program writes, far above it for anything endless at its name.
constexpr qint64 MassimoGiornale = qint64{8} << 20;

QString Nativo(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

// The refusal of a file that could not be opened as `collegamento` lets: the words of what
// stands there, or the system's reason.
[[noreturn]] void ErroreApertura(const QString& percorso, Collegamento collegamento, int numero) {
    const QString voce = VoceNonApribile(percorso, collegamento);
    if (!voce.isEmpty())
        throw Errore(ErroreAccessoFile, voce);
    throw Errore(ErroreAccessoFile, QString::fromUtf8(TestoAccessoFile) + Nativo(percorso) +
                                        QStringLiteral(" (%1)").arg(MotivoSistema(numero)));
}

// One step of a replacement, one line of its journal ("new TAB place TAB second name", names
// relative to the first file's folder, UTF-8).
struct PassoInsieme {
    QString nuovo;       // the new file under its temporary name; empty for a file that goes
    QString posto;       // the file's name in the set
    QString accantonato; // the earlier file's second name; empty where there was none
    // The new file, once known for the dead replacement's own: the next write of the file
    // removes a dead writer's temporaries and may give its own file the same name.
    std::shared_ptr<FileTrattenuto> tenuto = std::make_shared<FileTrattenuto>();
};

std::filesystem::path Percorso(const QString& percorso) {
    return std::filesystem::path(percorso.toStdU16String());
}

// The rename's entry reaches the disk before the next step is noted or made.
void Rinomina(const QString& da, const QString& a) {
    std::error_code errore;
    std::filesystem::rename(Percorso(da), Percorso(a), errore);
    if (errore)
        ErroreScrittura(a, MotivoSistema(errore.value()), ErrnoDiscoPieno(errore.value()));
    ForzaCartella(a);
}

void Rimuovi(const QString& percorso) {
    std::error_code errore;
    std::filesystem::remove(Percorso(percorso), errore);
    if (errore)
        ErroreScrittura(percorso, MotivoSistema(errore.value()), false);
}

// A second name of the file at `posto`, or a copy of it where the file system gives none (no
// more than `limite` bytes); empty where it is another account's that gets no second name and
// passes the bound or may not be read: that is its owner's to keep, and is not copied.
QString SecondoNome(const QString& posto, qint64 limite) {
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        const QString nome = NomeAccantonato(posto);
        std::error_code errore;
        std::filesystem::create_hard_link(Percorso(posto), Percorso(nome), errore);
        if (!errore) {
            ForzaCartella(nome);
            return nome;
        }
        if (errore != std::errc::file_exists)
            break;
    }
    std::optional<ScritturaFile> copia;
    return CopiaAccantonata(posto, limite, copia);
}

void ScriviGiornale(const QString& giornale, const std::vector<PassoInsieme>& passi) {
    const QDir cartella = QFileInfo(giornale).absoluteDir();
    const auto relativo = [&cartella](const QString& nome) {
        return nome.isEmpty() ? QString() : cartella.relativeFilePath(nome);
    };
    QString righe;
    for (const PassoInsieme& passo : passi)
        righe += relativo(passo.nuovo) + u'\t' + relativo(passo.posto) + u'\t' +
                 relativo(passo.accantonato) + u'\n';
    ScritturaFile scrittura(giornale);
    scrittura.scrivi(righe.toUtf8());
    scrittura.conferma();
}

// Whether `nome` is one of the names beside the file `posto` that a writer gives its files
// ending with `fine` ("<posto>.XXXXXX<fine>", six hexadecimal digits).
bool NomeDerivato(const QString& nome, const QString& posto, QLatin1StringView fine) {
    constexpr qsizetype Cifre = 6;
    if (nome.size() != posto.size() + 1 + Cifre + fine.size() || !nome.startsWith(posto) ||
        nome[posto.size()] != u'.' || !nome.endsWith(fine))
        return false;
    for (qsizetype i = posto.size() + 1; i < posto.size() + 1 + Cifre; ++i) {
        const char16_t c = nome[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// Whether `nome` is a whole match of `forma`.
bool NomeDellaForma(const QString& nome, const QRegularExpression& forma) {
    const QRegularExpressionMatch trovato = forma.match(nome);
    return trovato.hasMatch() && trovato.capturedStart() == 0 &&
           trovato.capturedLength() == nome.size();
}

// The journal's steps. It is read only as a regular file of its own name, within a bound, and
// each of its lines must be one that ScriviGiornale writes for this set: a file of the set
// once, with its temporary or its second name, plain names of the journal's folder. Anything
// else is no journal of the program's, and nothing of it is acted on.
std::vector<PassoInsieme> LeggiGiornale(const QString& giornale, const QRegularExpression& forma) {
    QFile lettura(giornale);
    if (!ApriFileNormale(lettura, QIODevice::ReadOnly, Collegamento::Rifiuta))
        ErroreApertura(giornale, Collegamento::Rifiuta, errno);
    const std::optional<QByteArray> contenuto = LeggiTuttoEntro(lettura, MassimoGiornale);
    if (!contenuto) {
        if (lettura.error() != QFileDevice::NoError)
            ErroreScrittura(giornale, QString(), false);
        throw Errore(ErroreAccessoFile, QString::fromUtf8(testi_apertura::TroppoGrande)
                                            .arg(Nativo(giornale))
                                            .arg(MassimoGiornale >> 20));
    }
    const QDir cartella = QFileInfo(giornale).absoluteDir();
    const auto assoluto = [&cartella](const QString& nome) {
        return nome.isEmpty() ? QString() : cartella.filePath(nome);
    };
    QStringList righe = QString::fromUtf8(*contenuto).split(u'\n');
    // Every line ends with a line feed: the last piece is the empty rest after it.
    if (!righe.isEmpty() && righe.back().isEmpty())
        righe.pop_back();
    std::vector<PassoInsieme> passi;
    QStringList posti;
    for (qsizetype n = 0; n < righe.size(); ++n) {
        const QStringList nomi = righe[n].split(u'\t');
        const bool valida =
            nomi.size() == 3 && NomeSemplice(nomi[1]) && NomeDellaForma(nomi[1], forma) &&
            !posti.contains(nomi[1]) && !(nomi[0].isEmpty() && nomi[2].isEmpty()) &&
            (nomi[0].isEmpty() || NomeDerivato(nomi[0], nomi[1], QLatin1StringView(".tmp"))) &&
            (nomi[2].isEmpty() || NomeDerivato(nomi[2], nomi[1], QLatin1StringView(".riserva")));
        if (!valida) {
            const QString chi = ChiPuoEliminare(giornale);
            throw Errore(ErroreAccessoFile, QString::fromUtf8(testi_insieme::GiornaleEstraneo)
                                                .arg(Nativo(giornale))
                                                .arg(n + 1)
                                                .arg(chi));
        }
        posti.append(nomi[1]);
        passi.push_back({assoluto(nomi[0]), assoluto(nomi[1]), assoluto(nomi[2])});
    }
    return passi;
}

// Whether the new file of a step is still there, the dead replacement's: no living writer
// holds it.
bool NuovoPresente(const PassoInsieme& passo) {
    if (passo.nuovo.isEmpty() || !VoceEsiste(passo.nuovo))
        return false;
    return passo.tenuto->eAncora(passo.nuovo) ||
           (passo.tenuto->trattieni(passo.nuovo) && passo.tenuto->eAncora(passo.nuovo));
}

// Whether a rename of the journal can no longer be made: its new file is gone while the place
// still holds the earlier file, or nothing where there was none. A second name already gone
// is the end of a replacement that made every rename.
bool NuovoPerso(const PassoInsieme& passo) {
    if (passo.nuovo.isEmpty() || NuovoPresente(passo))
        return false;
    if (passo.accantonato.isEmpty())
        return !VoceEsiste(passo.posto);
    if (!VoceEsiste(passo.accantonato))
        return false;
    return !VoceEsiste(passo.posto) || StessoFile(passo.posto, passo.accantonato) ||
           (VoceAl(passo.posto) == VoceAlNome::File &&
            VoceAl(passo.accantonato) == VoceAlNome::File &&
            StessiByte(passo.posto, passo.accantonato));
}

void Finisci(const std::vector<PassoInsieme>& passi) {
    for (const PassoInsieme& passo : passi)
        if (NuovoPresente(passo))
            Rinomina(passo.nuovo, passo.posto);
    for (const PassoInsieme& passo : passi)
        if (passo.nuovo.isEmpty() && VoceEsiste(passo.posto))
            Rimuovi(passo.posto);
}

// Every earlier file back at its name, every new file that had no earlier one removed, and
// the new files not yet in place dropped. Each step leaves the journal's state such that
// this undoing is chosen again after a kill.
void Annulla(const std::vector<PassoInsieme>& passi) {
    for (const PassoInsieme& passo : passi) {
        if (!passo.accantonato.isEmpty()) {
            if (VoceEsiste(passo.accantonato) && !StessoFile(passo.accantonato, passo.posto))
                Rinomina(passo.accantonato, passo.posto);
        } else if (!passo.nuovo.isEmpty() && !NuovoPresente(passo) && VoceEsiste(passo.posto)) {
            Rimuovi(passo.posto);
        }
    }
    for (const PassoInsieme& passo : passi)
        if (NuovoPresente(passo))
            QFile::remove(passo.nuovo);
}

// The journal first: once it is gone nothing is finished or undone again, and a second name
// left then is only a leftover.
void Concludi(const QString& giornale, const std::vector<PassoInsieme>& passi) {
    Rimuovi(giornale);
    for (const PassoInsieme& passo : passi)
        if (!passo.accantonato.isEmpty())
            QFile::remove(passo.accantonato);
}

void RimuoviAccantonati(const QStringList& nomi) {
    for (const QString& nome : nomi)
        for (const QString& accantonato : Accantonati(nome))
            QFile::remove(accantonato);
}

// Whether the file at `posto` may take its part in a replacement of the set whose folder is
// `cartella`, asked of every file before anything is made: its name one the journal may hold,
// and what stands there a file that may be kept aside (a copy is read only from a regular file
// reached through no link but this account's own) and then replaced or removed. Else Errore
// 75, naming it.
void ControllaPosto(const QString& posto, const QString& cartella, const QRegularExpression& forma,
                    qint64 limite) {
    const QFileInfo voce(posto);
    if (QDir::cleanPath(voce.absolutePath()) != cartella || !NomeDellaForma(voce.fileName(), forma))
        throw Errore(
            ErroreAccessoFile,
            QString::fromUtf8(testi_insieme::FuoriInsieme).arg(Nativo(posto), Nativo(cartella)));
    if (!VoceEsiste(posto))
        return;
    const QString nonApribile = VoceNonApribile(posto, Collegamento::SoloProprio);
    if (!nonApribile.isEmpty())
        throw Errore(ErroreAccessoFile, nonApribile);
    if (const std::optional<FileNonRimovibile> ostacolo = OstacoloRimozione(posto))
        throw Errore(ErroreAccessoFile,
                     QString::fromUtf8(testi_insieme::FileNonEliminabile)
                         .arg(Nativo(posto), ostacolo->proprietario, ostacolo->motivo));
    // A file of this account's that a copy may have to keep aside: no larger than its kind.
    if (const std::optional<DirittiFile> diritti = DirittiDi(posto); diritti && diritti->propri)
        VerificaLimiteCopia(posto, voce.size(), limite);
}

} // namespace

QString GiornaleInsieme(const QString& primo) {
    return primo + QStringLiteral(".insieme");
}

void VerificaInsieme(const QString& primo, const QRegularExpression& forma,
                     const QStringList& posti, qint64 limite) {
    const QString cartella = QDir::cleanPath(QFileInfo(GiornaleInsieme(primo)).absolutePath());
    for (const QString& posto : posti)
        ControllaPosto(posto, cartella, forma, limite);
}

void RiprendiInsieme(const QString& primo, const QRegularExpression& forma,
                     const QStringList& nomi) {
    const QString giornale = GiornaleInsieme(primo);
    if (VoceEsiste(giornale)) {
        const std::vector<PassoInsieme> passi = LeggiGiornale(giornale, forma);
        // A journal left where this account may not remove it would be played again by every
        // later run, each time over what the earlier one did.
        if (const std::optional<FileNonRimovibile> ostacolo = OstacoloRimozione(giornale))
            throw Errore(ErroreAccessoFile,
                         QString::fromUtf8(testi_insieme::GiornaleNonEliminabile)
                             .arg(Nativo(giornale), ostacolo->proprietario, ostacolo->motivo));
        if (std::any_of(passi.begin(), passi.end(), NuovoPerso))
            Annulla(passi);
        else
            Finisci(passi);
        Concludi(giornale, passi);
    }
    // What a replacement killed before its journal left: its second names, and the new files
    // and the journal's own temporary that no living writer holds.
    RimuoviAccantonati(nomi);
    RimuoviAbbandonati(giornale);
    for (const QString& nome : nomi)
        RimuoviAbbandonati(nome);
}

void SostituisciInsieme(const QString& primo, const std::vector<ScritturaFile*>& file,
                        const QRegularExpression& forma, const QStringList& rimossi,
                        qint64 limite) {
    QStringList nomi = rimossi;
    for (const ScritturaFile* f : file)
        nomi.append(f->percorso());
    RiprendiInsieme(primo, forma, nomi);
    VerificaInsieme(primo, forma, nomi, limite);
    for (ScritturaFile* f : file)
        f->completa();
    // Every earlier file has its second name before the journal is written: a journal found
    // after a kill can always be undone.
    std::vector<PassoInsieme> passi;
    // Files of other accounts that go with the earlier set and get no second name: theirs to
    // keep, so not kept aside; they go once the new set is in place.
    QStringList altrui;
    try {
        for (const ScritturaFile* f : file)
            passi.push_back(
                {f->temporaneo(), f->percorso(),
                 VoceEsiste(f->percorso()) ? SecondoNome(f->percorso(), limite) : QString()});
        for (const QString& rimosso : rimossi) {
            if (!VoceEsiste(rimosso))
                continue;
            if (const QString secondo = SecondoNome(rimosso, limite); !secondo.isEmpty())
                passi.push_back({QString(), rimosso, secondo});
            else
                altrui.append(rimosso);
        }
        ScriviGiornale(GiornaleInsieme(primo), passi);
    } catch (const Errore&) {
        RimuoviAccantonati(nomi);
        throw;
    }
    std::size_t fatti = 0;
    try {
        for (ScritturaFile* f : file) {
            f->conferma();
            ++fatti;
        }
        for (const PassoInsieme& passo : passi)
            if (passo.nuovo.isEmpty())
                Rimuovi(passo.posto);
        for (const QString& rimosso : altrui)
            Rimuovi(rimosso);
    } catch (const Errore&) {
        // The new files not yet in place go first, so that a kill among the put-back's steps
        // finds the journal's undoing to finish, not its renames.
        for (std::size_t i = fatti; i < file.size(); ++i)
            QFile::remove(file[i]->temporaneo());
        try {
            Annulla(passi);
            Concludi(GiornaleInsieme(primo), passi);
        } catch (const Errore&) {
        }
        throw;
    }
    Concludi(GiornaleInsieme(primo), passi);
}

} // namespace gravo
