// A fixed-column text file of results: the job's result listing (.out) and the file PUNTI.
// Lines are written through the line formatter; a number that does not fit its column stops
// the command instead of losing its leading digits, since other commands read these columns
// back as numbers.
#pragma once

#include "platform/testo/file_testo.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace gravo {

class ListatoRisultati {
public:
    // Creates (or replaces, at conferma) the file. Errore 76 or 75 when it cannot be written.
    explicit ListatoRisultati(const QString& percorso);

    const QString& percorso() const { return percorso_; }

    // A line written as it is, trailing blanks included.
    void riga(const QString& testo);
    void rigaVuota() { riga(QString()); }
    // A line from a picture and its values. `nomi` names the values, one each, for the message
    // of a number that does not fit: Errore (number 6) naming the value and what it is. A value
    // with an empty name is an ordinal that no one reads back (a leg's number): it keeps its
    // last digits, as earlier versions wrote it.
    void riga(const QString& figura, const QStringList& valori, const QStringList& nomi);

    // Puts the file in place; nothing may be written after it.
    void conferma();

private:
    QString percorso_;
    std::unique_ptr<ScritturaTesto> file_;
};

// The last line of a listing whose computation stopped half-way, followed by the error: what the
// listing holds ends there, and the commands that read it (exports, drawing) refuse it.
inline constexpr char SegnoCalcoloInterrotto[] = "*** CALCOLO INTERROTTO:";
bool ListatoInterrotto(const QStringList& righe);

// The line a picture makes with its values, or Errore as ListatoRisultati::riga.
QString RigaInColonna(const QString& figura, const QStringList& valori, const QStringList& nomi);

// The line of a picture whose numbers no command reads back (the closure lines): a number
// wider than its column is written whole and the rest of the line moves right, since a gross
// error is exactly what the surveyor must read in full.
QString RigaCrescente(const QString& figura, const QStringList& valori);

} // namespace gravo
