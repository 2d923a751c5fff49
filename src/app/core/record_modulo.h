// The record procedures of the data-entry framework. A record form binds its boxes to its table
// by position: box i shows field i + 1, field 0 is the key `Chiave`; boxes 0 to K are the key
// boxes (K = -1: none), N is the last box. The form's table is open in slot t of Tabelle with the
// index "PrimaryKey" (ApriTabellaModulo); the procedures never open one themselves.
//
// Database failures (a value that a field refuses, a lost database) are not caught here: they
// reach the handler that called, which shows the error box and leaves the texts on screen.
#pragma once

#include "app/core/confronto_record.h"

#include <QString>

namespace gravo {

class Interazione;
class ModuloDati;
struct StatoProgramma;

// The record a form shows, as it was stored when the form loaded it (or as its last save left
// it): the save compares it with the row as stored now.
struct RecordCaricato {
    QString chiave;
    RigaMemorizzata riga; // boxes K + 1 to N; none for a key not in the table
};

// The record key from boxes 0 to K, in upper case: each box's part by its type letter, a text
// ("A") left-aligned in MaxLength blanks and cut, a date ("T") as yyyymmdd (yyyy for a Tag with
// "D-" at positions 4-5), any other the number's plain text right-aligned in MaxLength blanks
// and cut to its last MaxLength characters. The empty text when a key box is empty (a box of
// blanks is not empty).
QString CostruisciChiave(int ultimoCampoChiave, const ModuloDati& modulo);

// Loads the record of the key into boxes 0 to N and enables BtMem, BtCanc as the record exists.
// An empty key does nothing; a key not in the table empties boxes K + 1 to N and leaves the
// typed key. Stored Currency, Single and Double values show through FormattaMigliaia; the boxes
// are then checked (ControllaCampi), which fills the Ombra labels and completes dates.
// `caricato` becomes the record loaded.
void LeggiRecord(StatoProgramma& stato, int tabella, int ultimoCampo, int ultimoCampoChiave,
                 ModuloDati& modulo, RecordCaricato& caricato);

// Adds or updates the record of the key from the boxes, then puts the focus on box 0. An empty
// key beeps and stores nothing. Of a record loaded as `caricato`, only the boxes the user
// changed are written: the others keep what another copy stored meanwhile, and show it; a
// field both changed is replaced only on the user's word, and a record removed meanwhile is
// stored again only on the user's word (MemorizzaConfrontando). `caricato` becomes the record
// as stored.
void ScriviRecord(StatoProgramma& stato, Interazione& interazione, int tabella, int ultimoCampo,
                  int ultimoCampoChiave, ModuloDati& modulo, RecordCaricato& caricato);

// Deletes the record of the key, empties the boxes, disables BtCanc and puts the focus on box
// 0. An empty key or a key not in the table beeps.
void CancellaRecord(StatoProgramma& stato, Interazione& interazione, int tabella, int ultimoCampo,
                    int ultimoCampoChiave, ModuloDati& modulo);

} // namespace gravo
