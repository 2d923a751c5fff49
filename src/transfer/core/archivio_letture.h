// The readings store: writes the station rows and reading rows that the readers hand over into
// `Punti_battuti`, by the rules every reader shares and the departures of its own.
#pragma once

#include "transfer/core/destinazione_letture.h"

#include <QList>

namespace gravo {

class TabellaPuntiBattuti;

class ArchivioLetture : public DestinazioneLetture {
public:
    // What an import has written.
    struct Conteggi {
        int stazioni = 0;
        int letture = 0;
        // Readings that mode "R" could not reduce (zenith angle 0): stored with `Distanza` and
        // `Zh/Disl` empty.
        int nonRidotte = 0;
        // The rows of the table the import wrote, a row written again counted once: what the
        // user finds of the file in the job.
        int righeStazione = 0;
        int righeLettura = 0;
        // The lines whose last text, after their last "|", was left out (SegnalaTestoNonLetto).
        QList<int> testoNonLetto;
        // The station lines whose identifier was not read (SegnalaStazioneNonLetta).
        QList<StazioneNonLetta> stazioniNonLette;
    };

    // `modoCalcolo` is the job's calculation mode ("R" reduces readings as they are stored);
    // `piGreco` the program's pi.
    ArchivioLetture(TabellaPuntiBattuti& tabella, const QString& modoCalcolo, double piGreco);

    // Both writes end the import (Errore) at a value that is not a number, naming it.
    //
    // Adds the station's row, or replaces the instrument height of the row it has: the known
    // coordinates and circle correction that the user keeps on that row stay.
    void ScriviRigaStazione(const QString& stazione, const QString& altezzaStrumento) override;
    // Adds the reading's row. A repeat under Ripetizioni::Conservate goes under the name with
    // one more "*" in front; when the name has no room left in its 16 characters the import
    // stops (Errore), since a cut name would take the row of another point. A reading never
    // takes the key of a station's own row: an empty point name kept empty is stored as "*".
    void ScriviRigaLettura(const LetturaStrumento& lettura, const RegoleLettore& regole) override;

    void SegnalaTestoNonLetto(int riga) override { conteggi_.testoNonLetto.append(riga); }
    void SegnalaStazioneNonLetta(const StazioneNonLetta& stazione) override {
        conteggi_.stazioniNonLette.append(stazione);
    }
    const Conteggi& conteggi() const { return conteggi_; }

private:
    struct Misure {
        QString distanza;
        QString zenit;
    };
    Misure MisureDaArchiviare(const LetturaStrumento& lettura, Riduzione riduzione);
    Misure Ridotte(const LetturaStrumento& lettura);
    QString ChiaveLibera(const QString& stazione, QString& punto, Ripetizioni ripetizioni);

    TabellaPuntiBattuti& tabella_;
    bool ridurre_;
    double piGreco_;
    Conteggi conteggi_;
};

} // namespace gravo
