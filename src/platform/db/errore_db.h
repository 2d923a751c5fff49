// Failures of the database layer: a DAO-style number and an Italian description, with the
// text of SQLite's (or the file system's) own message where the failure comes from the engine:
// in Italian for the failures a user can put right (disk full, not a directory, locked,
// read-only...), as the engine gave it otherwise.
#pragma once

#include "platform/errore.h"

namespace gravo::db {

class ErroreDb : public Errore {
public:
    // Numbers as DAO gave them, so that a caller (or a user reading the error box) recognises
    // the failure by the number it always had.
    enum Numero : long {
        ErroreMotore = 3000,
        ArgomentoNonValido = 3001,
        TabellaEsistente = 3010,
        IndiceNonTrovato = 3015,
        SenzaIndiceCorrente = 3019,
        UpdateSenzaAddNewEdit = 3020,
        NessunRecordCorrente = 3021,
        ChiaveDuplicata = 3022,
        FileNonTrovato = 3024,
        DiscoPieno = 3026,
        SolaLettura = 3027,
        ErroreDisco = 3043,
        FileInUso = 3045,
        DatabaseDanneggiato = 3049,
        FileNonApribile = 3051,
        ChiaveNull = 3058,
        ParametriErrati = 3061,
        SelezioneInExecute = 3065,
        TabellaNonTrovata = 3078,
        NomeNonValido = 3125,
        IstruzioneNonValida = 3129,
        CaratteriDopoIstruzione = 3142,
        CampoTroppoPiccolo = 3163,
        CampoNonAggiornabile = 3164,
        RecordEliminato = 3167,
        CampoRipetuto = 3191,
        DatabaseEsistente = 3204,
        OperazioneNonValida = 3219,
        OperazioneNonSupportata = 3251,
        TipoNonValido = 3259,
        Bloccato = 3260,
        NessunCampo = 3264,
        ElementoNonTrovato = 3265,
        ChiavePrimariaEsistente = 3283,
        StringaVuota = 3315,
        IndiceEsistente = 3375,
        FormatoNonRiconosciuto = 3343,
        OverflowNumerico = 3349,
        OggettoNonValido = 3420,
        ConversioneTipo = 3421,
    };

    // `argomento` fills the name (file, table, field) that the description mentions;
    // `testoSqlite` is SQLite's message, appended to the description when not empty.
    // SolaLettura and Bloccato given a database file are that file's refusal of any write
    // (read-only, or held by another copy of the program past the wait): said in words of
    // their own that name it, SQLite's text kept apart.
    explicit ErroreDb(Numero numero, const QString& argomento = {},
                      const QString& testoSqlite = {});

    const QString& testoSqlite() const { return testoSqlite_; }
    // A write refused by the whole database file, which the description names: no line or
    // record of what was being written is to blame.
    bool RifiutoDelFile() const { return rifiutoDelFile_; }

    // The description of a number, with its name filled in.
    static QString Descrizione(Numero numero, const QString& argomento);

    // A failure that its caller says in its own words (PREGEO's archive: which file, read or
    // written, what is missing), SQLite's text kept apart and not shown.
    static ErroreDb Descritto(Numero numero, const QString& descrizione,
                              const QString& testoSqlite);
    // A whole database file's refusal of any write, in words of its caller's own.
    static ErroreDb RifiutoDescritto(Numero numero, const QString& descrizione);

protected:
    struct GiaDescritto {};
    ErroreDb(Numero numero, const QString& descrizione, const QString& testoSqlite, GiaDescritto,
             bool rifiutoDelFile = false)
        : Errore(numero, descrizione), testoSqlite_(testoSqlite), rifiutoDelFile_(rifiutoDelFile) {}

private:
    QString testoSqlite_;
    bool rifiutoDelFile_ = false;
};

} // namespace gravo::db
