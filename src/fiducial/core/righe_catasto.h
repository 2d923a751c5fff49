// The lines of the cadastral office's fixed-column files: the fiducial-point catalogue (.TAF)
// and the measured distances between fiducial points (.DIS). Column 1 is a line's first
// character; a line shorter than a field gives that field the characters that are there, or
// nothing, so a line whose trailing blanks were trimmed reads as the whole line. Columns between
// the fields are not read.
//
// A number field is read by the leading-number rule (Val): blanks anywhere are skipped, then a
// sign, digits, "." and an exponent with E or D, up to the first character that cannot go on;
// a field without a number reads 0. So "0012", "1 2" and "12A" all read 12, and an annexed
// sheet "0012B" is sheet 12 while the key keeps its columns as they stand. A whole-number field
// takes the number rounded half to even, as the table does.
//
// A line is refused only for what the table cannot hold (a number beyond its whole-number
// field or beyond a double, a sheet whose number is too long for its text field) and, in the
// catalogue, for what cannot be a catalogue line: blank municipality columns, or a sheet or
// point without a single digit. The coordinates and the height are kept as the text of their
// columns.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace gravo {

// Number of the failure of a line that cannot be stored.
inline constexpr long ErroreRigaCatasto = 32010;

// One catalogue line as `PF_Catasto` stores it.
struct RigaPFCatasto {
    QString Chiave; // columns 1-4 in upper case, then 6-12 and 13-17 as they stand
    QString Comune;
    QString Foglio; // the number of columns 6-12 as plain decimal text
    qint32 Punto = 0;
    QString Sigla;
    QString Descrizione;
    QString X;
    QString Y;
    QString Att;
    qint16 Num1 = 0; // columns 131-135
    qint32 Num2 = 0; // columns 136-141
    QString Data;    // "dd/mm/yy" from columns 143-148, blanks kept
    QString Note;
    QString Descr_Quota;
    QString Att_Quota;
    QString Quota;
};

// One measured-distance line as `Misurate` stores it; its texts keep their blanks.
struct RigaMisurata {
    QString Comune1;
    QString Sezione1;
    qint16 Foglio1 = 0;
    QString allegato1;
    qint16 PF1 = 0;
    QString Comune2;
    QString Sezione2;
    qint16 Foglio2 = 0;
    QString allegato2;
    qint16 PF2 = 0;
    QString Prot_uff;
    double Distanza = 0;
    double Scarto = 0;
};

// The leading number of a field, blanks skipped; 0 when it holds no number; nothing when the
// number lies beyond a double's range.
std::optional<double> NumeroCampo(QStringView campo);

// Each reads a line that is not blank. A line that cannot be stored throws Errore
// (ErroreRigaCatasto) whose description says which columns are wrong and why.
RigaPFCatasto LeggiRigaPFCatasto(QStringView riga);
RigaMisurata LeggiRigaMisurata(QStringView riga);

} // namespace gravo
