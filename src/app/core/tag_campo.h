// The Tag string of a box of a record form or processing dialog: what may be typed into the box,
// which check it gets when it is left, which table the picker lists for it, how it makes its
// part of the record key and whether it is outlined.
//
//   position 1     type letter: "T" date, "A" text, "M" multi-line text, "I" "L" whole number,
//                  "S" "D" "C" decimal number; other letters mark controls without handlers
//   positions 2-3  "OL": outlined
//   position 4     check kind: "A" look-up that must succeed, "B" pick list only, "C" look-up
//                  with the code prefix, "R" allowed characters, "D" date completion, "Z" text
//                  taken from the picker, blank none
//   positions 5-6  look-up table number ("A", "B", "C", "Z")
//   positions 7-8  "A": field shown in the box's Ombra label; "B" "Z": field listed beside each
//                  code; "C": field of the codes
//   positions 9-10 "C": field shown and listed
//   position 5 on  "R": every character the box may hold (letter case counts)
// On a date box, positions 4-5 "D-" make the key use the year only.
#pragma once

#include <QChar>
#include <QString>

namespace gravo {

class TagCampo {
public:
    explicit TagCampo(QString testo) : testo_(std::move(testo)) {}

    const QString& Testo() const { return testo_; }
    // Upper case; a blank when the Tag is too short.
    QChar Tipo() const { return Carattere(1); }
    QChar Controllo() const { return Carattere(4); }
    bool Contornato() const { return testo_.mid(1, 2).toUpper() == QLatin1String("OL"); }
    // The key of a date box uses the year only.
    bool SoloAnno() const { return testo_.mid(3, 2).toUpper() == QLatin1String("D-"); }
    // The number at the two positions from `posizione` (1-based), read as the leading number
    // of the text; 0 when there is none.
    int Numero(int posizione) const;
    int Tabella() const { return Numero(5); }
    // Allowed characters of check kind "R", as written.
    QString Ammessi() const { return testo_.mid(4); }
    // Whole and decimal numbers: the boxes whose text is a number.
    bool Numerico() const;

private:
    QChar Carattere(int posizione) const {
        return testo_.size() >= posizione ? testo_[posizione - 1].toUpper() : QChar(u' ');
    }
    QString testo_;
};

} // namespace gravo
