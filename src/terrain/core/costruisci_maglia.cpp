/*
 * Turns a job drawing into a triangle mesh and writes the mesh's edges as a new drawing. The
 * source drawing is converted twice to the same entity list path, first for points and then for
 * fixed lines, and each list is read into the mesh before the next step. The finished edges then
 * set the drawing extents, are written out and are counted by state. The progress object is
 * consulted between steps, and a refusal travels up as an exception, so no step returns a
 * cancelled result.
 */
#include "terrain/core/costruisci_maglia.h"

#include "app/core/testi_numerici.h"
#include "dxf/core/converti_dxf.h"
#include "dxf/core/globali_dxf.h"
#include "dxf/core/riserva_disegno.h"
#include "dxf/core/scrittori_dxf.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace gravo {

namespace {

namespace T = testi_maglia;

// Both the layer table and the LINE entities take the name from here, so the declared layer and
// the one used stay the same.
const QString LayerLati = QStringLiteral("TRI");

double LeggiNumero(const QString& testo) {
    return Val(NormalizzaNumero(testo));
}

// "x,y,z" of the entity list; a missing value reads 0.
PosizioneMaglia LeggiPosizione(const QString& gruppo) {
    const QStringList valori = gruppo.split(QLatin1Char(','));
    // The size check lets a short group through: "12.5,40" gives X 12.5, Y 40 and Z 0.
    auto valore = [&](int i) { return i < valori.size() ? LeggiNumero(valori[i]) : 0.0; };
    return {valore(0), valore(1), valore(2)};
}

// The entity list's lines of one kind, as their fields.
std::vector<QStringList> LeggiElenco(const QString& percorso, const char* tipo) {
    std::vector<QStringList> righe;
    for (const RigaTesto& riga : LeggiFileTesto(percorso, Collegamento::SoloProprio)) {
        QStringList campi = riga.testo.split(QLatin1Char('\t'));
        // The whole first field must equal the kind, case included; other lines of the list are
        // passed over.
        if (campi.value(0) == QLatin1String(tipo))
            righe.push_back(std::move(campi));
    }
    return righe;
}

// Field 3 holds the position. value() yields an empty text when a line has fewer fields, so a
// short line still adds a point instead of failing.
void AcquisisciPunti(MagliaTriangoli& maglia, const std::vector<QStringList>& righe) {
    for (const QStringList& campi : righe)
        maglia.AggiungiPunto(LeggiPosizione(campi.value(3)));
}

// Fields 3 and 4 are the two ends, in that order.
void AcquisisciLineeFisse(MagliaTriangoli& maglia, const std::vector<QStringList>& righe) {
    for (const QStringList& campi : righe)
        maglia.AggiungiLineaFissa(LeggiPosizione(campi.value(3)), LeggiPosizione(campi.value(4)));
}

// Without a progress object this does nothing. Otherwise a false answer becomes MagliaAnnullata,
// so callers need no check of their own.
void Segnala(AvanzamentoMaglia* avanzamento, int tappa, const char* testo) {
    if (avanzamento && !avanzamento->Segnala(tappa, 0.0, QString::fromUtf8(testo)))
        throw MagliaAnnullata{};
}

// The extents of the edges' ends, from the first one on (survey coordinates run into the
// millions, so no fixed starting value will do); with no edge, those of the points.
void ImpostaEstensione(const std::vector<LatoMaglia>& lati, const std::vector<PuntoMaglia>& punti,
                       GlobaliDxf& globali) {
    std::vector<PosizioneMaglia> posizioni;
    for (const LatoMaglia& lato : lati)
        posizioni.insert(posizioni.end(), lato.estremo.begin(), lato.estremo.end());
    if (posizioni.empty())
        for (const PuntoMaglia& punto : punti)
            posizioni.push_back(punto.posizione);
    // With neither edges nor points the extents in globali keep the values they came with.
    if (posizioni.empty())
        return;
    globali.DxfXMin = globali.DxfXMax = posizioni.front().X;
    globali.DxfYMin = globali.DxfYMax = posizioni.front().Y;
    for (const PosizioneMaglia& e : posizioni) {
        globali.DxfXMin = std::min(globali.DxfXMin, e.X);
        globali.DxfXMax = std::max(globali.DxfXMax, e.X);
        globali.DxfYMin = std::min(globali.DxfYMin, e.Y);
        globali.DxfYMax = std::max(globali.DxfYMax, e.Y);
    }
}

// X and Y only, rounded to three decimals: 1234.5678 reads 1234.568, so ends closer than that can
// look identical in the message.
QString TestoPosizione(const PosizioneMaglia& p) {
    return QString::number(p.X, 'f', 3) + QStringLiteral(", ") + QString::number(p.Y, 'f', 3);
}

} // namespace

QString ColoreLato(StatoLato stato) {
    switch (stato) {
    case StatoLato::Fisso:
        return QStringLiteral("5");
    case StatoLato::Sottotriangoli:
        return QStringLiteral("1");
    case StatoLato::Incompleto:
    case StatoLato::Collegamento:
        return QStringLiteral("3");
    case StatoLato::Completo:
        break;
    }
    // Reached by complete edges, whose empty text means no colour group is asked for.
    return {};
}

void ScriviLineeDXF(const std::vector<LatoMaglia>& lati, const std::vector<PuntoMaglia>& punti,
                    const QString& percorso, GlobaliDxf& globali, AvanzamentoMaglia* avanzamento) {
    Segnala(avanzamento, 6, "Scrittura risultati");
    // Must come before the header, which is written from the extents in globali.
    ImpostaEstensione(lati, punti, globali);
    ScritturaTesto canale(percorso);
    ScriviFirmaDXF(canale);
    ScriviIntestazioneDXF(globali, canale);
    // The layer is declared, so that the drawing, once looked over, can be read back as it is.
    ScriviTabellaTipiLinea(canale);
    ScriviTabellaLayerSemplice({LayerLati}, canale);
    // Group codes and values alternate, one per line, so entries must be added or removed in
    // pairs. The first pair closes the tables section.
    for (const char* riga : {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"})
        canale.scriviRiga(QString::fromLatin1(riga));
    for (const LatoMaglia& lato : lati) {
        const auto& a = lato.estremo[0];
        const auto& b = lato.estremo[1];
        ScriviLinea3DDXF(LayerLati, a.X, a.Y, a.Z, b.X, b.Y, b.Z, ColoreLato(lato.stato), {},
                         canale);
    }
    for (const char* riga : {"  0", "ENDSEC", "  0", "EOF"})
        canale.scriviRiga(QString::fromLatin1(riga));
    // The last chance to stop: nothing is in place yet.
    Segnala(avanzamento, 6, "Scrittura risultati");
    // Up to here the text has gone only to the channel; this call puts it at percorso, so an
    // exception thrown earlier leaves the previous drawing there.
    SostituisciDisegno(canale, percorso);
}

EsitoMaglia CostruisciMaglia(const QString& percorsoDisegno, const QString& cartellaElenco,
                             const QString& cartellaLavoro, const ParametriMaglia& parametri,
                             GlobaliDxf& globali, AvanzamentoMaglia* avanzamento) {
    const QString elenco = QDir(cartellaElenco).filePath(QString::fromLatin1(T::NomeElenco));
    EsitoMaglia esito;
    MagliaTriangoli maglia(parametri, avanzamento);

    Segnala(avanzamento, 0, "Acquisizione punti");
    std::int32_t conteggio = 0;
    esito.blocchiNonLetti = ConvertiDXF(percorsoDisegno, elenco, QStringLiteral(";POINT;"),
                                        QStringLiteral(";PT;"), conteggio)
                                .insertNonEspansi;
    // Returns before the fixed lines are read: the counts stay 0, and neither globali nor the
    // output drawing is touched.
    if (conteggio == 0) {
        esito.nessunPunto = true;
        return esito;
    }
    AcquisisciPunti(maglia, LeggiElenco(elenco, "punto"));

    Segnala(avanzamento, 1, "Acquisizione linee fisse");
    conteggio = 0;
    // The count is not examined this time, because a drawing without fixed lines is valid and the
    // mesh then grows from the points alone.
    ConvertiDXF(percorsoDisegno, elenco, QStringLiteral(";LINE;"),
                QStringLiteral(";CONTORNO;ISOLE;LINEE_FISSE;"), conteggio);
    AcquisisciLineeFisse(maglia, LeggiElenco(elenco, "linea"));

    // Needs the points and fixed lines already added. Crossing fixed lines are reported in the
    // result and do not stop the writing.
    esito.incrociFissi = maglia.Costruisci();
    ScriviLineeDXF(maglia.Lati(), maglia.Punti(),
                   QDir(cartellaLavoro).filePath(QString::fromLatin1(T::NomeLinee)), globali,
                   avanzamento);
    esito.punti = maglia.Punti().size();
    esito.lati = maglia.Lati().size();
    // Each edge raises one counter, so the four add up to lati. Links count as incomplete: 4
    // Incompleto and 2 Collegamento give 6.
    for (const LatoMaglia& lato : maglia.Lati()) {
        switch (lato.stato) {
        case StatoLato::Completo:
            ++esito.completi;
            break;
        case StatoLato::Incompleto:
        case StatoLato::Collegamento:
            ++esito.incompleti;
            break;
        case StatoLato::Sottotriangoli:
            ++esito.dubbi;
            break;
        case StatoLato::Fisso:
            ++esito.fissi;
            break;
        }
    }
    esito.latiNonVisitati = maglia.LatiNonVisitati();
    return esito;
}

QString TestoEsitoMaglia(const EsitoMaglia& esito) {
    // The singular goes with exactly 1, so 0 takes the plural: "1 punto", "0 punti".
    const auto quanti = [](std::size_t numero, const char* uno, const char* molti) {
        return QString::number(numero) + u' ' + QString::fromLatin1(numero == 1 ? uno : molti);
    };
    return QStringLiteral("Triangoli costruiti su ") + quanti(esito.punti, "punto", "punti") +
           QStringLiteral("; lati: ") + quanti(esito.completi, "completo", "completi") +
           QStringLiteral(", ") + quanti(esito.incompleti, "incompleto", "incompleti") +
           QStringLiteral(", ") + quanti(esito.dubbi, "dubbio", "dubbi") + QStringLiteral(", ") +
           quanti(esito.fissi, "fisso", "fissi");
}

QString DescriviIncrociFissi(const std::vector<IncrocioFisso>& incroci) {
    // A message box of thousands of lines could not be read: the first ones, then how many.
    constexpr std::size_t IncrociDescritti = 20;
    QStringList righe;
    for (std::size_t k = 0; k < std::min(incroci.size(), IncrociDescritti); ++k) {
        const IncrocioFisso& incrocio = incroci[k];
        // The four texts are filled in by a single arg call, so an inserted text is not searched
        // for further place markers.
        righe << QStringLiteral("(%1 - %2) con (%3 - %4)")
                     .arg(TestoPosizione(incrocio.primo.estremo[0]),
                          TestoPosizione(incrocio.primo.estremo[1]),
                          TestoPosizione(incrocio.secondo.estremo[0]),
                          TestoPosizione(incrocio.secondo.estremo[1]));
    }
    // 23 pairs give 20 described lines and a last one naming the other 3; with 20 or fewer there
    // is no such line.
    if (incroci.size() > IncrociDescritti)
        righe << QStringLiteral("... e altre %1 coppie").arg(incroci.size() - IncrociDescritti);
    return QString::fromUtf8(testi_maglia::IncrociFissi).arg(righe.join(QLatin1Char('\n')));
}

} // namespace gravo
