// The scanner under every reader of drawings in text form: the file read forward one
// group-code / value pair at a time, through a buffer of bounded size.
//
// The drawing is never mapped into memory nor held whole: a CAD program that rewrites it while
// a command reads it would take mapped pages away under the reader (a crash with the other
// windows unsaved); a buffer reads the file as it was, or as a broken drawing that the reader
// refuses with its message.
#pragma once

#include "platform/file/apertura_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string_view>

namespace gravo {

// A group-code line that holds no whole number: no code a reader looks for.
inline constexpr int CodiceDxfIgnoto = -1000000;

// The longest line read, line end left out. The format's longest value is a few thousand
// bytes; a longer line is no drawing's, and is refused rather than held whole (a file of one
// endless line would otherwise take all the memory there is).
inline constexpr qsizetype RigaMassimaDxf = qsizetype{1} << 20;

// Errore 62 (the old runtime's "Input past end of file"), "File DXF <file>, riga <n>: <testo>".
[[noreturn]] void ErroreDisegnoDxf(const QString& percorso, int riga, const QString& testo);

// Whether a trimmed value may be given as a number: empty, or an optional sign, digits with at
// most one point and at least one digit, an optional exponent (E or D, as the old runtime
// reads it), within the range of a double.
bool NumeroDxfValido(std::string_view testo);

class LettoreCoppieDxf {
public:
    // Opens the drawing without waiting, through a link only as `collegamento` lets it (see
    // ApriFileNormale). Throws Errore 53 when it does not exist, 75 when it cannot be read or
    // is no regular file (a FIFO, a device, a link refused: the words say what stands there).
    explicit LettoreCoppieDxf(const QString& percorso,
                              Collegamento collegamento = Collegamento::Segui);

    // The next pair; false when the file has no line left. Lines end in CR LF, LF or a lone
    // CR. Throws Errore 62 when the file ends after a group-code line, a code is no whole
    // number (" 10" and "10" are one code) or a line is longer than RigaMassimaDxf (naming the
    // file and the line), 75 when reading fails partway.
    bool Leggi();

    // The number of the value's line, from 1.
    int Numero() const { return numero_; }

    // The value where the entity needs a number (a coordinate, a colour, a height, an angle):
    // a value that is none stops the reading at its line (Errore 62 naming file and line), so
    // no letter reaches a drawing as a coordinate.
    std::string_view ValoreNumerico() const;
    // The numeric value as a double (0 when empty); the checks of ValoreNumerico.
    double Numerico() const;
    // The value of a coordinate (codes 10 to 38): the checks of ValoreNumerico, and a value
    // beyond CoordinataMassimaRilievo stops the reading at its line (Errore 62 naming file and
    // line), as a value that is no finite number does.
    std::string_view ValoreCoordinata() const;

    const QString& Percorso() const { return percorso_; }

    int codice = CodiceDxfIgnoto;
    // The value trimmed of blanks, a view into the buffer: valid until the next Leggi.
    std::string_view valore;

private:
    bool Riga(std::string_view& riga);
    [[noreturn]] void RigaTroppoLunga() const;
    bool Riempi();

    QString percorso_;
    QFile file_;
    QByteArray buffer_;
    qsizetype inizio_ = 0; // the first byte not yet handed out
    qsizetype fine_ = 0;   // the end of the bytes read
    bool finito_ = false;  // the file has no byte left to read
    int numero_ = 0;
};

} // namespace gravo
