// The failures that end an import, with the place in the file where reading stopped.
#pragma once

#include "platform/db/errore_db.h"
#include "platform/errore.h"

#include <QString>
#include <utility>

namespace gravo {

// Numbers of the failures the readers raise themselves.
inline constexpr long ErroreArgomento = 5;   // a value that cannot be converted
inline constexpr long ErroreTroppiCampi = 9; // a record with more fields than the reader holds
inline constexpr long ErroreFormatoRifiutato = 32001; // a file the program must not read
inline constexpr long ErroreRipetizione = 32002;      // a repeated point with no room for "*"
inline constexpr long ErroreFineFile = 62;            // the file ends inside a record or group
inline constexpr long ErroreStruttura = 32003;        // a line that breaks the format's structure

// The stop of the strict formats at a reading that comes before any station; the line's
// number follows.
inline constexpr auto TestoStazioneMancante = "Riferimento stazione mancante - ";

// A stop that the format itself lays down (a line out of place in a strict record format):
// its text, which names the line, is shown as it stands in a plain message box rather than the
// error box, and like every failure it leaves nothing of the file in the job.
class ArrestoImportazione : public Errore {
public:
    explicit ArrestoImportazione(const QString& testo) : Errore(ErroreStruttura, testo) {}
};

// "Riga 12", "Byte 345": the place named in front of an error's description.
QString PosizioneRiga(long long numero);
QString PosizioneByte(long long numero);

// A failure at a place of the file: its description is "Riga 12: ...", and the place and what
// went wrong stay apart, so that the import can name the file in front of the place.
class ErroreInPosizione : public Errore {
public:
    ErroreInPosizione(long numero, const QString& posizione, const QString& motivo)
        : Errore(numero, posizione + QStringLiteral(": ") + motivo), posizione_(posizione),
          motivo_(motivo) {}

    const QString& posizione() const { return posizione_; }
    const QString& motivo() const { return motivo_; }

private:
    QString posizione_;
    QString motivo_;
};

// "File rilievo.gsi, riga 12: ...": the failure with the file named in front of its place,
// as every import of the program names a bad line.
Errore ErroreNelFile(const QString& percorso, const ErroreInPosizione& errore);

// Runs the work of one line (token, record) of a file. An Errore thrown inside comes out with
// the place in front of its description, so the error box tells where reading stopped; the
// place is written by `posizione` only then, so a long file pays nothing for it.
// A stop (ArrestoImportazione) names its line itself and comes out unchanged, and so does the
// job's refusal of any write (read-only, or written by another copy), which names the job: no
// line of the file is to blame.
template <typename Posizione, typename Lavoro>
void AllaPosizioneDi(Posizione&& posizione, Lavoro&& lavoro) {
    try {
        lavoro();
    } catch (const ArrestoImportazione&) {
        throw;
    } catch (const db::ErroreDb& errore) {
        if (errore.RifiutoDelFile())
            throw;
        throw ErroreInPosizione(errore.numero(), posizione(), errore.descrizione());
    } catch (const Errore& errore) {
        throw ErroreInPosizione(errore.numero(), posizione(), errore.descrizione());
    }
}

template <typename Lavoro> void AllaPosizione(const QString& posizione, Lavoro&& lavoro) {
    AllaPosizioneDi([&posizione] { return posizione; }, std::forward<Lavoro>(lavoro));
}

// The same at line `numero` of a file.
template <typename Lavoro> void AllaRiga(long long numero, Lavoro&& lavoro) {
    AllaPosizioneDi([numero] { return PosizioneRiga(numero); }, std::forward<Lavoro>(lavoro));
}

} // namespace gravo
