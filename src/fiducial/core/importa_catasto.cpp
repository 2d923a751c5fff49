/*
 * Runs a catalogue or distance import in two passes over the chosen files. ImportaCatasto handles
 * the chooser, the hourglass and the messages and hands the work to ImportaFileCatasto, which runs
 * ControllaFiles and then, inside a transaction, ScriviFiles. One Percorso goes through both
 * passes, so its count climbs from the first line checked to the last one written. A stop travels
 * up as ImportazioneCatastoAnnullata and a bad line as an Errore with its file and line number;
 * both end in the handlers of ImportaCatasto.
 */
#include "fiducial/core/importa_catasto.h"

#include "app/core/archivio.h"
#include "app/core/cursore_attesa.h"
#include "app/core/messaggio_stato.h"
#include "app/core/mostra_errore.h"
#include "fiducial/core/righe_catasto.h"
#include "platform/db/database.h"
#include "platform/db/errore_db.h"
#include "platform/db/nomi_sql.h"
#include "platform/db/transazione.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/file_testo.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace gravo {

namespace {

// The progress and the status text are brought up to date once every so many lines.
constexpr int RighePerSegnale = 512;

QString NomeMostrato(const QString& percorso) {
    return QDir::toNativeSeparators(percorso);
}

// An empty line is blank too, since all_of holds for an empty range. A line with anything other
// than blanks and tabs goes to the line readers.
bool RigaVuota(const QString& testo) {
    return std::all_of(testo.cbegin(), testo.cend(),
                       [](QChar c) { return c == u' ' || c == u'\t'; });
}

// The place of a bad line in front of what is wrong with it.
template <typename Lavoro> void AllaRigaDelFile(const QString& file, int riga, Lavoro&& lavoro) {
    try {
        lavoro();
    } catch (const ImportazioneCatastoAnnullata&) {
        // A cancel is itself an Errore: without this clause the next one would wrap it as a bad
        // line, and ImportaCatasto would no longer recognise it. It can pass through here because
        // ScriviFiles reports its progress inside `lavoro`.
        throw;
    } catch (const Errore& errore) {
        // The number is kept, because ImportaCatasto tells a bad line from other failures by it.
        throw Errore(errore.numero(), QStringLiteral("File %1, riga %2: %3")
                                          .arg(NomeMostrato(file))
                                          .arg(riga)
                                          .arg(errore.descrizione()));
    }
}

// The share of the work done, counted in bytes over the two readings of every file.
class Percorso {
public:
    Percorso(const QStringList& files, Interazione& interazione, AvanzamentoCatasto& avanzamento)
        : interazione_(interazione), avanzamento_(avanzamento) {
        // A file counts twice, once per reading, and at least as 1, so that an empty one still has
        // a share. Files of 1000 and 3000 bytes give a total of 8000, and the bar stands at 50
        // when the check ends.
        for (const QString& file : files)
            totale_ += 2 * std::max<qint64>(QFileInfo(file).size(), 1);
    }

    void InizioFile(const QString& file) {
        dimensione_ = std::max<qint64>(QFileInfo(file).size(), 1);
        letti_ = 0;
        righe_ = 0;
    }
    // A line read; every RighePerSegnale lines the status text that `testo` gives and the bar.
    template <typename Testo> void Riga(const QString& riga, Testo&& testo) {
        // The characters plus two for the line end stand in for the bytes read. This is an
        // estimate, which Segnala caps and FineFile replaces with the real size.
        letti_ += riga.size() + 2;
        if (++righe_ % RighePerSegnale == 0)
            Segnala(testo());
    }
    // Adds the file's size rather than letti_, so that an error in the estimate does not carry
    // over to the next file.
    void FineFile() {
        fatti_ += dimensione_;
        letti_ = 0;
        dimensione_ = 0;
    }

    void Segnala(const QString& testo) {
        MessaggioStato(interazione_, testo, true);
        // The cap keeps an estimate that runs high from using up the share of what follows. The
        // lower bound of 1 in the division covers an empty list of files.
        const qint64 fatti = fatti_ + std::min(letti_, dimensione_);
        if (!avanzamento_.Segnala(static_cast<int>(fatti * 100 / std::max<qint64>(totale_, 1))))
            throw ImportazioneCatastoAnnullata();
    }

private:
    Interazione& interazione_;
    AvanzamentoCatasto& avanzamento_;
    qint64 totale_ = 0;
    qint64 fatti_ = 0;
    qint64 dimensione_ = 0;
    qint64 letti_ = 0;
    long righe_ = 0;
};

// The first reading: every line of every file is checked, nothing is written.
void ControllaFiles(TipoCatasto tipo, const QStringList& files, Percorso& percorso) {
    for (const QString& file : files) {
        const QString stato = QStringLiteral("Controllo di ") + NomeMostrato(file);
        percorso.InizioFile(file);
        // Signalled before any line is read, so that a file shorter than 512 lines still shows its
        // name and offers a chance to stop.
        percorso.Segnala(stato);
        bool righe = false;
        PerOgniRigaTesto(file, [&](const RigaTesto& riga) {
            percorso.Riga(riga.testo, [&stato] { return stato; });
            if (RigaVuota(riga.testo))
                return;
            righe = true;
            // The row that is read is dropped; what counts here is whether the reader throws.
            AllaRigaDelFile(file, riga.numero, [&] {
                if (tipo == TipoCatasto::PFCatasto)
                    LeggiRigaPFCatasto(riga.testo);
                else
                    LeggiRigaMisurata(riga.testo);
            });
        });
        // A file chosen by mistake (or cut to nothing) says so, rather than import nothing.
        if (!righe)
            throw Errore(ErroreRigaCatasto,
                         QString::fromUtf8(TestoFileSenzaRighe).arg(NomeMostrato(file)));
        percorso.FineFile();
    }
}

// Fields are set by position, so the order of this list must stay the column order of
// `PF_Catasto`.
void AssegnaPF(db::Recordset& rs, const RigaPFCatasto& r) {
    const QVariant valori[] = {
        r.Chiave, r.Comune, r.Foglio, r.Punto, r.Sigla, r.Descrizione, r.X,         r.Y,
        r.Att,    r.Num1,   r.Num2,   r.Data,  r.Note,  r.Descr_Quota, r.Att_Quota, r.Quota};
    for (int i = 0; i < static_cast<int>(std::size(valori)); ++i)
        rs.Fields(i).SetValue(valori[i]);
}

// Most lines bring a new point: the row is added, and only a key already taken (3022) is
// sought and its row replaced, which spares every new row a look-up.
void ScriviPF(db::Recordset& rs, const RigaPFCatasto& riga) {
    rs.AddNew();
    AssegnaPF(rs, riga);
    try {
        rs.Update();
        return;
    } catch (const db::ErroreDb& errore) {
        if (errore.numero() != db::ErroreDb::ChiaveDuplicata)
            throw;
        rs.Seek(QStringLiteral("="), riga.Chiave);
        // Without a row of this key there is nothing to replace, so the original duplicate error
        // goes on up.
        if (rs.NoMatch())
            throw;
    }
    // A key repeated within the chosen files gets here too: the later line wins, and ScriviFiles
    // counts both lines as written.
    rs.Edit();
    AssegnaPF(rs, riga);
    rs.Update();
}

// Rows are added without looking for an equal one, since ScriviFiles has emptied the table. Here
// too the list follows the column order.
void ScriviMisurata(db::Recordset& rs, const RigaMisurata& r) {
    const QVariant valori[] = {r.Comune1,  r.Sezione1, r.Foglio1, r.allegato1, r.PF1,
                               r.Comune2,  r.Sezione2, r.Foglio2, r.allegato2, r.PF2,
                               r.Prot_uff, r.Distanza, r.Scarto};
    rs.AddNew();
    for (int i = 0; i < static_cast<int>(std::size(valori)); ++i)
        rs.Fields(i).SetValue(valori[i]);
    rs.Update();
}

// The second reading: every line written, inside the caller's transaction.
long ScriviFiles(db::Database& archivio, TipoCatasto tipo, const QStringList& files,
                 Percorso& percorso) {
    const bool catalogo = tipo == TipoCatasto::PFCatasto;
    // This runs in the transaction opened by ImportaFileCatasto, so the old distances are lost
    // only if the whole import is committed.
    if (!catalogo)
        archivio.Execute(QStringLiteral("DELETE FROM ") +
                         db::NomeSql(QString::fromLatin1(TabellaMisurate)));
    db::Recordset rs = archivio.OpenRecordset(
        QString::fromLatin1(catalogo ? TabellaPFCatasto : TabellaMisurate), db::dbOpenTable);
    // The Seek in ScriviPF needs a current index, and a recordset opened as a table to set it on.
    if (catalogo)
        rs.SetIndex(QStringLiteral("PrimaryKey"));
    long scritte = 0;
    for (const QString& file : files) {
        percorso.InizioFile(file);
        PerOgniRigaTesto(file, [&](const RigaTesto& riga) {
            // Blank lines count for the progress but must not reach the readers: the catalogue's
            // would refuse them for their empty municipality columns.
            if (RigaVuota(riga.testo)) {
                percorso.Riga(riga.testo, [] { return QString(); });
                return;
            }
            AllaRigaDelFile(file, riga.numero, [&] {
                if (catalogo) {
                    const RigaPFCatasto r = LeggiRigaPFCatasto(riga.testo);
                    ScriviPF(rs, r);
                    // Reported after the write, so the status shows the key of a row already
                    // stored. The text is built only when Riga signals.
                    percorso.Riga(riga.testo, [&r] { return r.Chiave; });
                } else {
                    ScriviMisurata(rs, LeggiRigaMisurata(riga.testo));
                    percorso.Riga(riga.testo, [&riga] { return riga.testo; });
                }
            });
            ++scritte;
        });
        percorso.FineFile();
    }
    rs.Close();
    return scritte;
}

// Shared by the success and both failure paths, and called before any message, so that the bar and
// the hourglass are put away while the user reads it.
void Concludi(Interazione& interazione, AvanzamentoCatasto& avanzamento) {
    avanzamento.Termina();
    MessaggioStato(interazione, QString(), false);
    CursoreNormale(interazione);
}

} // namespace

// Only 1 takes the singular; 0 gives "0 punti fiduciali importati da 1 file".
QString TestoCatastoImportato(TipoCatasto tipo, long righe, int files) {
    const bool uno = righe == 1;
    const char* cosa = tipo == TipoCatasto::PFCatasto
                           ? (uno ? "punto fiduciale importato" : "punti fiduciali importati")
                           : (uno ? "distanza misurata importata" : "distanze misurate importate");
    return QStringLiteral("%1 %2 da %3 file").arg(righe).arg(QString::fromUtf8(cosa)).arg(files);
}

long ImportaFileCatasto(db::Database& archivio, TipoCatasto tipo, const QStringList& files,
                        Interazione& interazione, AvanzamentoCatasto& avanzamento) {
    Percorso percorso(files, interazione, avanzamento);
    ControllaFiles(tipo, files, percorso);
    // Opened after the check, so a bad line found there never gets as far as the archive. If
    // ScriviFiles throws, Commit is skipped and the transaction goes out of scope uncommitted.
    db::Transazione transazione(archivio);
    const long scritte = ScriviFiles(archivio, tipo, files, percorso);
    transazione.Commit();
    // The answer is ignored: the rows are committed, and a stop could no longer take them back.
    avanzamento.Segnala(100);
    return scritte;
}

void ImportaCatasto(TipoCatasto tipo, db::Database& archivio, const QString& cartellaLavoro,
                    Interazione& interazione, AvanzamentoCatasto& avanzamento) {
    RichiestaFile richiesta;
    richiesta.titolo = QString::fromUtf8(TitoloSceltaCatasto);
    richiesta.filtro =
        QString::fromUtf8(tipo == TipoCatasto::PFCatasto ? FiltroPFCatasto : FiltroMisurate);
    richiesta.cartella = cartellaLavoro;
    const QStringList files = interazione.scegliFiles(richiesta);
    // Neither the hourglass nor the bar has been started yet, so Concludi is not needed.
    if (files.isEmpty())
        return;

    CursoreAttesa(interazione);
    avanzamento.Inizia();
    const QString invariato = QString::fromUtf8(TestoArchivioInvariato);
    long importate = 0;
    try {
        importate = ImportaFileCatasto(archivio, tipo, files, interazione, avanzamento);
    } catch (const ImportazioneCatastoAnnullata& annullata) {
        // This handler has to stand before the one for Errore, which would catch a cancel as well.
        Concludi(interazione, avanzamento);
        interazione.messaggio(annullata.descrizione() + QStringLiteral(" ") + invariato);
        return;
    } catch (const Errore& errore) {
        Concludi(interazione, avanzamento);
        // The text of a bad line already names the file, the line and the columns, so a plain
        // message is enough; other failures go to MostraErrore with their number.
        if (errore.numero() == ErroreRigaCatasto)
            interazione.messaggio(errore.descrizione() + QStringLiteral("\r\n") + invariato);
        else
            MostraErrore(
                interazione,
                Errore(errore.numero(), errore.descrizione() + QStringLiteral("\r\n") + invariato));
        return;
    }
    Concludi(interazione, avanzamento);
    // Has to follow Concludi, which would otherwise clear this text from the status bar.
    MessaggioStato(interazione,
                   TestoCatastoImportato(tipo, importate, static_cast<int>(files.size())), false);
}

} // namespace gravo
