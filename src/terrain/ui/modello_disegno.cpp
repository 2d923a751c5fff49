/*
 * Builds the terrain model in two passes: ConvertiDXF lists the TRI lines of the job's .dxf in a
 * temporary folder and counts them, then CostruisciModelloTerreno works from that list. A pass
 * that yields nothing usable ends in a beep, a message and an empty optional. Blocks, triangles or
 * overlaps that only need mentioning are reported, and the work goes on.
 */
#include "terrain/ui/modello_disegno.h"

#include "app/core/file_lavoro.h"
#include "app/core/stato_programma.h"
#include "compute/core/coppie_dxf.h"
#include "dxf/core/converti_dxf.h"
#include "dxf/core/stato_dxf.h"
#include "platform/interazione/interazione.h"
#include "terrain/core/calcolo_volumi.h"
#include "terrain/ui/grafica.h"

#include <QDir>

namespace gravo {

namespace {

void Rifiuta(Interazione& interazione, const char* testo) {
    interazione.beep();
    interazione.messaggio(QString::fromUtf8(testo));
}

} // namespace

std::optional<ModelloTerreno> ModelloDelDisegno(StatoProgramma& stato, Interazione& interazione,
                                                Grafica& grafica) {
    const QString disegno = FileCompagno(stato.PercorsoLavoro, QStringLiteral(".dxf"));
    const QString cartellaElenco = CartellaTemporanea();
    std::int32_t linee = 0;
    const int blocchi =
        ConvertiDXF(disegno,
                    QDir(cartellaElenco).filePath(QString::fromLatin1(testi_modello::NomeElenco)),
                    QStringLiteral(";LINE;"), QStringLiteral(";TRI;"), linee)
            .insertNonEspansi;
    // Told before the line count is tested, so a user refused for want of lines already knows that
    // some blocks were not read.
    if (blocchi > 0)
        interazione.messaggio(TestoBlocchiNonLetti(blocchi, disegno));
    if (linee == 0) {
        Rifiuta(interazione, testi_volumi::LineeInsufficienti);
        return std::nullopt;
    }
    ModelloTerreno modello = CostruisciModelloTerreno(
        disegno, grafica.CartellaScambio(), cartellaElenco, DxfDi(stato), interazione, grafica);
    // Comes before the empty check, so the reason for a missing triangle is read first.
    if (!modello.esclusi.empty())
        interazione.messaggio(DescriviEsclusi(modello.esclusi));
    if (modello.triangoli.empty()) {
        Rifiuta(interazione, testi_volumi::TriangoliInsufficienti);
        return std::nullopt;
    }
    if (!modello.sovrapposizioni.empty())
        interazione.messaggio(DescriviSovrapposizioni(modello.sovrapposizioni));
    return modello;
}

} // namespace gravo
