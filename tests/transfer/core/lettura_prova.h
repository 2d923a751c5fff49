// Runs an instrument reader into the readings table in memory, as an import of the open job
// would in mode "I" or "R", and gives what it stored.
#pragma once

#include "app/core/stato_programma.h"
#include "platform/interazione/interazione_scritta.h"
#include "platform/testo/codifica_1252.h"
#include "support/cartella_prova.h"
#include "tabella_punti_memoria.h"
#include "transfer/core/lettori_registratore.h"

#include <QStringList>
#include <vector>

namespace gravo::prova {

struct EsitoLettura {
    TabellaPuntiMemoria tabella;
    ArchivioLetture::Conteggi conteggi;
    int beep = 0;
};

// Reads `percorso` with `leggi` into `tabella` (a second import adds to what a first left).
inline EsitoLettura Leggi(FunzioneLettore leggi, const QString& percorso, const QString& modo,
                          TabellaPuntiMemoria tabella = {}) {
    EsitoLettura esito{std::move(tabella), {}, 0};
    ArchivioLetture archivio(esito.tabella, modo, PiGrecoProgramma);
    InterazioneScritta interazione;
    leggi(percorso, archivio, interazione);
    esito.conteggi = archivio.conteggi();
    esito.beep = interazione.contaBeep();
    return esito;
}

// The rows a table should hold, as the tests write them: the station's own row when `punto`
// is null, a reading row otherwise.
struct RigaAttesa {
    const char* stazione;
    const char* punto;
    const char* descrizione;
    const char* prisma;
    const char* distanza;
    const char* zenit;
    const char* azimut;
};

inline std::map<QString, RigaPuntiBattuti> Attese(const std::vector<RigaAttesa>& righe) {
    std::map<QString, RigaPuntiBattuti> attese;
    for (const RigaAttesa& r : righe) {
        const QString stazione = QString::fromUtf8(r.stazione);
        RigaPuntiBattuti riga =
            r.punto == nullptr
                ? Stazione(stazione, QString::fromUtf8(r.prisma))
                : Lettura(stazione, QString::fromUtf8(r.punto), QString::fromUtf8(r.descrizione),
                          QString::fromUtf8(r.prisma), QString::fromUtf8(r.distanza),
                          QString::fromUtf8(r.zenit), QString::fromUtf8(r.azimut));
        attese[riga.Chiave] = riga;
    }
    return attese;
}

// A file of the test's folder with the given lines, Windows-1252, each ended by `fine`.
inline QString FileProva(const CartellaProva& cartella, const QString& nome,
                         const QStringList& righe, const QByteArray& fine = "\r\n") {
    QByteArray contenuto;
    for (const QString& riga : righe)
        contenuto += A1252(riga) + fine;
    cartella.scrivi(nome, contenuto);
    return cartella.file(nome);
}

} // namespace gravo::prova
