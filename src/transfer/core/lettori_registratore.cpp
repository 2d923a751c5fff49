/*
 * Maps each reader code to a function, a file-dialog filter and a format name, and runs such a
 * function inside one database transaction. The reader sees only a destination for its rows:
 * ImportaLetture gives it an ArchivioLetture, which works on the chosen table through a
 * TabellaPuntiDb. The rows are kept only if the reader returns normally and Commit is reached.
 */
#include "transfer/core/lettori_registratore.h"

#include "platform/db/database.h"
#include "platform/db/transazione.h"
#include "transfer/core/errori_importazione.h"
#include "transfer/core/lettore_etichette.h"
#include "transfer/core/lettore_fc2.h"
#include "transfer/core/lettore_geo.h"
#include "transfer/core/lettore_gts600.h"
#include "transfer/core/lettore_hp1000.h"
#include "transfer/core/lettore_leica.h"
#include "transfer/core/lettore_memotop.h"
#include "transfer/core/lettore_nikon.h"
#include "transfer/core/lettore_pentax.h"
#include "transfer/core/lettore_psion.h"
#include "transfer/core/lettore_scr.h"
#include "transfer/core/lettore_set4c.h"
#include "transfer/core/tabella_punti_db.h"

#include <array>
#include <cassert>

namespace gravo {

namespace {

// An empty description leaves only the entry for all files. Otherwise its pair comes first, as in
// "Formato GEO (*.GEO)|*.geo|Tutti i file (*.*)|*.*".
LettoreRegistratore Voce(const char* descrizione, const char* estensioni, const char* formato,
                         FunzioneLettore leggi) {
    QString filtro;
    if (descrizione[0] != '\0')
        filtro = QString::fromUtf8(descrizione) + QStringLiteral("|") +
                 QString::fromUtf8(estensioni) + QStringLiteral("|");
    return {filtro + QStringLiteral("Tutti i file (*.*)|*.*"), QString::fromUtf8(formato), leggi};
}

// The position in the list is the code, so an entry inserted in the middle would renumber those
// after it. A list with too few entries still compiles and leaves the last ones with a null
// function. Two formats share *.scr, so the extension alone cannot choose the reader.
std::array<LettoreRegistratore, UltimoCodiceRegistratore> Lettori() {
    return {
        Voce("Formato FC-2 o FC-2C (*.SCR)", "*.scr", "FC-2 o FC-2C", LeggiFC2),
        Voce("Formato MEMOTOP (*.MMT;*.MM2)", "*.mmt;*.mm2", "MEMOTOP", LeggiMemotop),
        Voce("", "", "PSION", LeggiPsion),
        Voce("Formato HP1000CX (*.PCP;*.PRE)", "*.pcp;*.pre", "HP1000CX", LeggiHP1000),
        Voce("Formato Leica (*.WLD;*.GSI)", "*.wld;*.gsi", "Leica GSI", LeggiLeica),
        Voce("Formato SET4C (SDR*.*)", "sdr*.*", "SET4C SDR", LeggiSet4C),
        Voce("Formato GeoNIK (*.TRC)", "*.trc", "GeoNIK", LeggiGeoNIK),
        Voce("Formato NIKON DTM 520 (*.500)", "*.500", "NIKON DTM 520", LeggiNikon),
        Voce("Formato GEO (*.GEO)", "*.geo", "GEO", LeggiGEO),
        Voce("Formato SCR (*.SCR)", "*.scr", "SCR", LeggiSCR),
        Voce("Formato Trimble Geotronics (*.REC)", "*.rec", "Trimble Geotronics", LeggiTrimble),
        Voce("Formato GTS-600 (*.GT7)", "*.gt7", "GTS-600", LeggiGTS600),
        Voce("Formato Pentax serie R300 (*.ODB)", "*.odb", "Pentax serie R300", LeggiPentax),
    };
}

} // namespace

const LettoreRegistratore& Lettore(int codice) {
    assert(codice >= PrimoCodiceRegistratore && codice <= UltimoCodiceRegistratore);
    // Built at the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const auto lettori = Lettori();
    // Code 6 gives index 5, the SET4C entry.
    return lettori[static_cast<std::size_t>(codice - PrimoCodiceRegistratore)];
}

ArchivioLetture::Conteggi ImportaLetture(db::Database& database, const QString& tabella,
                                         const LettoreRegistratore& lettore,
                                         const QString& percorso, const QString& modoCalcolo,
                                         double piGreco, Interazione& interazione) {
    assert(lettore.leggi != nullptr);
    // Declared before the table and the store, so it is destroyed after them when an exception
    // leaves.
    db::Transazione transazione(database);
    // Must be built before the import writes anything: its constructor notes the table's last row
    // id, by which rows added later are told from those already there.
    TabellaPuntiDb punti(database, tabella);
    ArchivioLetture archivio(punti, modoCalcolo, piGreco);
    try {
        // Only errors that carry a position gain the file's name; others pass through unchanged,
        // and they too skip the Commit.
        lettore.leggi(percorso, archivio, interazione);
    } catch (const ErroreInPosizione& errore) {
        // The transaction rolls back as the failure leaves: the table is as it was.
        throw ErroreNelFile(percorso, errore);
    }
    transazione.Commit();
    return archivio.conteggi();
}

} // namespace gravo
