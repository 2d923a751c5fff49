#include "map/core/temi_pf.h"

#include "map/core/scrittore_shp.h"
#include "platform/errore.h"
#include "platform/modello_griglia/modello_griglia.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace gravo {

namespace {

constexpr std::int32_t ColorePunti = 255;          // red
constexpr std::int32_t ColoreEtichette = 16711680; // blue
constexpr double Passo = 100;                      // metres between ticks
constexpr int MassimoTaccheMappa = 500;            // ticks on one side of the frame

// The tick counters are 32-bit: a frame beyond them cannot be drawn.
constexpr double CentinaiaMassime = std::numeric_limits<std::int32_t>::max();
constexpr double CentinaiaMinime = std::numeric_limits<std::int32_t>::min();

QString FileTema(const char* tema) {
    return QString::fromLatin1(tema) + QStringLiteral(".txt");
}

// A grid cell read as a number by the leading-number rule.
double NumeroCella(const ModelloGriglia& lavori, int riga, int colonna) {
    return Val(lavori.TextMatrix(riga, colonna));
}

// The hundred below a value (rounding down) and the hundred above it, which always lies
// above the value, also when the value is a whole hundred.
double CentinaioSotto(double valore) {
    return std::floor(valore / Passo);
}
double CentinaioSopra(double valore) {
    return std::floor(valore / Passo) + 1;
}

void ControllaCentinaia(double centinaia) {
    if (!(centinaia >= CentinaiaMinime && centinaia <= CentinaiaMassime))
        throw Errore(6, QStringLiteral("Le coordinate dei punti escono dall'intervallo che la "
                                       "mappa può riquadrare (±214 748 364 700 m): mappa non "
                                       "disegnata."));
}

QString Coordinata(double valore) {
    return Str(valore);
}

// A line of two vertices, solid and black in the lines theme.
void ScriviSegmento(ScritturaTesto& linee, double x1, double y1, double x2, double y2) {
    linee.scriviRiga(QStringList{QStringLiteral("0"), QStringLiteral("0"), Coordinata(x1),
                                 Coordinata(y1), QStringLiteral("0"), Coordinata(x2),
                                 Coordinata(y2), QStringLiteral("0")}
                         .join(u'\t'));
}

void ScriviEtichetta(ScritturaTesto& testi, std::int64_t valore, double x, double y, float altezza,
                     float rotazione) {
    ScriviRigaPunto(testi, QString::number(valore), x, y, 0, altezza, rotazione, ColoreEtichette,
                    QStringLiteral("Testo"));
}

// A catalogue point without a coordinate has no place on the map: read as 0 it would stretch
// the frame to the origin.
bool HaCoordinate(const ModelloGriglia& lavori, int riga) {
    return !lavori.TextMatrix(riga, ColonnaCoordXPF).trimmed().isEmpty() &&
           !lavori.TextMatrix(riga, ColonnaCoordYPF).trimmed().isEmpty();
}

EstremiPunti EstremiGriglia(const ModelloGriglia& lavori) {
    EstremiPunti estremi;
    for (int riga = 1; riga < lavori.Rows(); ++riga)
        if (HaCoordinate(lavori, riga))
            estremi.Aggiungi(NumeroCella(lavori, riga, ColonnaCoordYPF),
                             NumeroCella(lavori, riga, ColonnaCoordXPF));
    return estremi;
}

// Points spread over more than 50 km (a damaged coordinate, say) would bury the map under
// millions of ticks: refused, naming the axis, before anything is written.
void ControllaTacche(double primo, double ultimo, const char* asse, double minimo, double massimo) {
    if (ultimo - primo + 1 > MassimoTaccheMappa)
        throw Errore(6, QStringLiteral("Mappa non disegnata: le coordinate %1 dei punti vanno da "
                                       "%2 a %3, oltre i %4 km che la cornice può riquadrare "
                                       "(%5 tacche di 100 m); controllare le coordinate.")
                            .arg(QLatin1String(asse))
                            .arg(minimo, 0, 'f', 2)
                            .arg(massimo, 0, 'f', 2)
                            .arg(MassimoTaccheMappa / 10)
                            .arg(MassimoTaccheMappa));
}

void ScriviPunti(ScritturaTesto& punti, const ModelloGriglia& lavori, float altezza) {
    for (int riga = 1; riga < lavori.Rows(); ++riga) {
        if (!HaCoordinate(lavori, riga))
            continue;
        const double e = NumeroCella(lavori, riga, ColonnaCoordYPF);
        const double n = NumeroCella(lavori, riga, ColonnaCoordXPF);
        const QString nome = QStringList{lavori.TextMatrix(riga, ColonnaComunePF),
                                         lavori.TextMatrix(riga, ColonnaFoglioPF),
                                         lavori.TextMatrix(riga, ColonnaNumeroPF)}
                                 .join(u'/');
        ScriviRigaPunto(punti, nome, e, n, 0, altezza, 0, ColorePunti, QStringLiteral("Punti"));
    }
}

} // namespace

void EstremiPunti::Aggiungi(double e, double n) {
    if (vuoti) {
        eMin = eMax = e;
        nMin = nMax = n;
        vuoti = false;
        return;
    }
    eMin = std::min(eMin, e);
    eMax = std::max(eMax, e);
    nMin = std::min(nMin, n);
    nMax = std::max(nMax, n);
}

TelaioPF TelaioDegliEstremi(const EstremiPunti& estremi) {
    const double kE0 = CentinaioSotto(estremi.eMin);
    const double kE1 = CentinaioSopra(estremi.eMax);
    const double kN0 = CentinaioSotto(estremi.nMin);
    const double kN1 = CentinaioSopra(estremi.nMax);
    for (double k : {kE0, kE1, kN0, kN1})
        ControllaCentinaia(k);
    ControllaTacche(kE0, kE1, "Y", estremi.eMin, estremi.eMax);
    ControllaTacche(kN0, kN1, "X", estremi.nMin, estremi.nMax);
    return {kE0 * Passo, kE1 * Passo, kN0 * Passo, kN1 * Passo};
}

void DisegnaTelaio(const TelaioPF& t, float altezza,
                   const std::function<void(const SegmentoTelaio&)>& segmento,
                   const std::function<void(const EtichettaTelaio&)>& etichetta) {
    const double d = static_cast<float>(2 * altezza);
    const auto riquadro = [&segmento](ParteTelaio parte, double e0, double n0, double e1,
                                      double n1) {
        segmento({parte, e0, n0, e1, n0});
        segmento({parte, e1, n0, e1, n1});
        segmento({parte, e1, n1, e0, n1});
        segmento({parte, e0, n1, e0, n0});
    };
    riquadro(ParteTelaio::LatoInterno, t.e0, t.n0, t.e1, t.n1);
    riquadro(ParteTelaio::LatoEsterno, t.e0 - d, t.n0 - d, t.e1 + d, t.n1 + d);
    // The last hundred of each axis gets its ticks but no labels: they would lie past the
    // frame's corner.
    const auto primo = [](double m) { return static_cast<std::int64_t>(m / Passo); };
    for (std::int64_t k = primo(t.e0); k <= primo(t.e1); ++k) {
        const double x = static_cast<double>(k) * Passo;
        segmento({ParteTelaio::TaccaEst, x, t.n0 - d, x, t.n0 + d});
        segmento({ParteTelaio::TaccaEst, x, t.n1 - d, x, t.n1 + d});
        if (x == t.e1)
            continue;
        etichetta({k * 100, x + d / 4, t.n0 - 3 * d / 4, false});
        etichetta({k * 100, x + d / 4, t.n1 + d / 4, false});
    }
    for (std::int64_t k = primo(t.n0); k <= primo(t.n1); ++k) {
        const double y = static_cast<double>(k) * Passo;
        segmento({ParteTelaio::TaccaNord, t.e0 - d, y, t.e0 + d, y});
        segmento({ParteTelaio::TaccaNord, t.e1 - d, y, t.e1 + d, y});
        if (y == t.n1)
            continue;
        etichetta({k * 100, t.e0 - d / 4, y + d / 4, true});
        etichetta({k * 100, t.e1 + 3 * d / 4, y + d / 4, true});
    }
}

float AltezzaTestiMappa(const QString& testo) {
    return static_cast<float>(Val(testo));
}

std::optional<TelaioPF> ScriviTemiPF(const QString& cartellaShape, const ModelloGriglia& lavori,
                                     float altezza) {
    const EstremiPunti estremi = EstremiGriglia(lavori);
    if (estremi.vuoti)
        return std::nullopt;
    const TelaioPF t = TelaioDegliEstremi(estremi);
    // The texts and shapefiles are written beside their places and put there together at the
    // end: a map is never drawn from new points inside an old frame.
    const ScritturaTemi scrittura(cartellaShape);
    ScritturaTesto punti(QDir(cartellaShape).filePath(FileTema(TemaPunti)));
    ScritturaTesto linee(QDir(cartellaShape).filePath(FileTema(TemaLinee)));
    ScritturaTesto testi(QDir(cartellaShape).filePath(FileTema(TemaTesti)));
    ScriviPunti(punti, lavori, altezza);

    DisegnaTelaio(
        t, altezza,
        [&linee](const SegmentoTelaio& s) { ScriviSegmento(linee, s.x1, s.y1, s.x2, s.y2); },
        [&testi, altezza](const EtichettaTelaio& e) {
            ScriviEtichetta(testi, e.valore, e.x, e.y, altezza, e.nord ? 90 : 0);
        });
    const ShapefileTema shapefile[] = {
        PreparaShpPunti(cartellaShape, punti, QString::fromLatin1(TemaPunti)),
        PreparaShpLinee(cartellaShape, linee, QString::fromLatin1(TemaLinee)),
        PreparaShpPunti(cartellaShape, testi, QString::fromLatin1(TemaTesti))};
    std::vector<ScritturaFile*> insieme{&punti.file(), &linee.file(), &testi.file()};
    for (const ShapefileTema& tema : shapefile)
        for (const auto& file : tema.file)
            insieme.push_back(file.get());
    ConfermaTemi(scrittura, insieme);
    return t;
}

} // namespace gravo
