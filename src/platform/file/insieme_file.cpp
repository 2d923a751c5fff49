// A set of files replaced as one, through a journal of its steps.
#include "platform/file/insieme_file.h"

#include "platform/errore.h"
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
#include <unistd.h>
#endif

namespace gravo {

namespace {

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

// A second name of the file at `posto`, or a copy of it where the file system gives none.
QString SecondoNome(const QString& posto) {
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
    const QString nome = NomeAccantonato(posto);
    CopiaFileControllata(posto, nome);
    return nome;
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

std::vector<PassoInsieme> LeggiGiornale(const QString& giornale) {
    QFile lettura(giornale);
    if (!lettura.open(QIODevice::ReadOnly))
        throw Errore(75, QString::fromUtf8(TestoAccessoFile) + QDir::toNativeSeparators(giornale));
    const QDir cartella = QFileInfo(giornale).absoluteDir();
    const auto assoluto = [&cartella](const QString& nome) {
        return nome.isEmpty() ? QString() : QDir::cleanPath(cartella.filePath(nome));
    };
    std::vector<PassoInsieme> passi;
    for (const QString& riga : QString::fromUtf8(lettura.readAll()).split(u'\n')) {
        const QStringList nomi = riga.split(u'\t');
        if (nomi.size() == 3 && !nomi[1].isEmpty())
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
           StessiByte(passo.posto, passo.accantonato);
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

} // namespace

QString GiornaleInsieme(const QString& primo) {
    return primo + QStringLiteral(".insieme");
}

void RiprendiInsieme(const QString& primo, const QStringList& nomi) {
    const QString giornale = GiornaleInsieme(primo);
    if (VoceEsiste(giornale)) {
        const std::vector<PassoInsieme> passi = LeggiGiornale(giornale);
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
                        const QStringList& rimossi) {
    QStringList nomi = rimossi;
    for (const ScritturaFile* f : file)
        nomi.append(f->percorso());
    RiprendiInsieme(primo, nomi);
    for (ScritturaFile* f : file)
        f->completa();
    // Every earlier file has its second name before the journal is written: a journal found
    // after a kill can always be undone.
    std::vector<PassoInsieme> passi;
    try {
        for (const ScritturaFile* f : file)
            passi.push_back({f->temporaneo(), f->percorso(),
                             VoceEsiste(f->percorso()) ? SecondoNome(f->percorso()) : QString()});
        for (const QString& rimosso : rimossi)
            if (VoceEsiste(rimosso))
                passi.push_back({QString(), rimosso, SecondoNome(rimosso)});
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
