// The lines of the cadastral office's fixed-column files: the fiducial-point catalogue (.TAF)
// and the measured distances between fiducial points (.DIS). Column 1 is a line's first
// character; a line shorter than a field gives that field the characters that are there.
//
// Each line is checked before it is read: a catalogue line must reach the end of its height
// (column 251) with a municipality code in columns 1-4, a measured-distance line must reach the
// end of its deviation (column 75) and hold nothing after it, and the columns between the fields
// must be blank in both: a line cut short is refused, never read as blank fields. A number field
// holds blanks or one whole number in the plain decimal form (sign, digits, "." and an exponent
// with E or D); blanks inside it are skipped, so "0012" and "1 2" read 12 but "12A" is refused. A
// whole-number field refuses a fraction and a value its field cannot hold. The coordinates and the
// height are kept as the text of their columns, blank or a number. These checks are what tells a
// file of one kind chosen as the other at its first line, and what keeps a damaged line from
// becoming a wrong row.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace gravo {

// Number of the failure of a line that breaks its file's layout.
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

// The value of a number field, blanks skipped; 0 when it holds only blanks; nothing when it
// holds anything but one number.
std::optional<double> NumeroCampo(QStringView campo);

// Each reads a line that is not blank. A line that breaks the layout throws Errore
// (ErroreRigaCatasto) whose description says which columns are wrong and why.
RigaPFCatasto LeggiRigaPFCatasto(QStringView riga);
RigaMisurata LeggiRigaMisurata(QStringView riga);

} // namespace gravo
