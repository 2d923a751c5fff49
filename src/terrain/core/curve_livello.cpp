/*
 * Cuts the triangles of a terrain model at evenly spaced heights, joins the cuts of each height
 * into lines and writes them as a drawing, three scripts and a chain file. ElaboraCurveLivello
 * drives the run: LeggiCampo turns key texts into corners, LivelliTra fixes the range of levels,
 * TagliaTriangolo cuts, LineeDelLivello joins, and FileCurve writes. Heights and cuts are computed
 * in doubles, but a cut leaves TagliaTriangolo as whole ten-thousandths, and both the joining and
 * the test for a closed line rely on that exact integer equality. FileCurve has a fixed order of
 * calls: the constructor opens the drawing's sections, Scrivi adds lines, and Conferma closes the
 * drawing and puts the files in place.
 */
#include "terrain/core/curve_livello.h"

#include "app/core/formatta_riga.h"
#include "app/core/messaggio_stato.h"
#include "dxf/core/riserva_disegno.h"
#include "platform/errore.h"
#include "platform/file/insieme_file.h"
#include "platform/file/scrittura_file.h"
#include "platform/file/turno_file.h"
#include "platform/interazione/interazione.h"
#include "platform/testo/file_testo.h"
#include "terrain/core/concatena_segmenti.h"
#include "terrain/core/modello_terreno.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace gravo {

namespace {

namespace T = testi_curve;

constexpr long ErroreOverflow = 6;
constexpr int CifreEquidistanza = 9;
constexpr int LarghezzaNumero = 13;

// Cut points and the elevation of each level pass through here before they are compared or
// written: 152.5 becomes 1525000.
std::int64_t Decimillesimi(double valore) {
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<std::int64_t>(std::nearbyint(valore * 10000.0));
}

// Powers of ten up to 10^22 are exact in a double, so up to there the repeated product adds no
// rounding of its own to the division in Valore and Livello.
double PotenzaDieci(int esponente) {
    double p = 1.0;
    for (int i = 0; i < esponente; ++i)
        p *= 10.0;
    return p;
}

// A value in ten-thousandths as the 13 characters of "#######0.0000", right-aligned.
void AggiungiNumero(QString& testo, std::int64_t v) {
    // Digits are collected from the last to the first and reversed at the end. The longest 64-bit
    // value needs 19 digits, a point and a sign, so 32 places are enough.
    char cifre[32];
    int n = 0;
    const bool negativo = v < 0;
    // Negating in unsigned arithmetic also gives the right magnitude for the lowest 64-bit value,
    // whose signed negation would overflow.
    std::uint64_t resto =
        negativo ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    // The four decimals are taken even when they are zeros: 1520000 gives "0000", then the point,
    // then "251", which reads 152.0000 once reversed.
    for (int i = 0; i < 4; ++i) {
        cifre[n++] = static_cast<char>('0' + resto % 10);
        resto /= 10;
    }
    cifre[n++] = '.';
    // The body runs at least once, so a value below one keeps a zero before the point: 5 is
    // written 0.0005.
    do {
        cifre[n++] = static_cast<char>('0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    if (negativo)
        cifre[n++] = '-';
    // The widest values that fit are 99999999.9999 and -9999999.9999. One more character would
    // shift the fields after it, which are found by position alone; the check comes before the
    // first append, so `testo` is still unchanged when it throws.
    if (n > LarghezzaNumero)
        throw Errore(ErroreOverflow,
                     QString::fromUtf8(testi_modello::CoordinataTroppoLunga)
                         .arg(QString::number(static_cast<double>(v) / 10000.0, 'f', 4)));
    for (int i = n; i < LarghezzaNumero; ++i)
        testo.append(QLatin1Char(' '));
    while (n > 0)
        testo.append(QLatin1Char(cifre[--n]));
}

// The 14 characters of a key's field: a blank, then the number.
void AggiungiCampo(QString& testo, std::int64_t v) {
    // The blank keeps two numbers apart even when the second fills all of its 13 characters.
    testo.append(QLatin1Char(' '));
    AggiungiNumero(testo, v);
}

// A key's field read back: the fixed form " #######0.0000" digit by digit, exactly; anything
// else through the program's number reading.
double LeggiCampo(const QString& chiave, int vertice, int coordinata) {
    const qsizetype inizio = static_cast<qsizetype>(vertice) * LunghezzaChiaveVertice +
                             coordinata * LunghezzaCampoChiave;
    // A key too short to hold this field goes straight to CoordinataChiave, so the pointer below
    // never reads past the text.
    if (inizio + LunghezzaCampoChiave <= chiave.size()) {
        const QChar* c = chiave.constData() + inizio;
        int i = 0;
        while (i < LunghezzaCampoChiave && c[i] == u' ')
            ++i;
        const bool negativo = i < LunghezzaCampoChiave && c[i] == u'-';
        if (negativo)
            ++i;
        std::int64_t valore = 0;
        int cifre = 0;
        // isDigit also accepts the decimal digits of other scripts; the limit of 128 keeps only
        // those for which subtracting '0' gives the value.
        while (i < LunghezzaCampoChiave && c[i].isDigit() && c[i].unicode() < 128) {
            valore = valore * 10 + (c[i].unicode() - '0');
            ++i;
            ++cifre;
        }
        // The point must stand five places from the end of the field, which leaves exactly four
        // characters after it and keeps c[i + d] inside the field.
        if (cifre > 0 && i == LunghezzaCampoChiave - 5 && c[i] == u'.') {
            bool forma = true;
            for (int d = 1; d <= 4; ++d) {
                const char16_t u = c[i + d].unicode();
                forma = forma && u >= '0' && u <= '9';
                // `valore` may take in a character that is no digit, but it is used only when
                // `forma` is still true after the loop.
                valore = valore * 10 + (u - '0');
            }
            // The whole number is divided once, as in Equidistanza::Livello, so equal decimal
            // values give the same double: 1503000 / 10000 here and 1503 / 10 there are both the
            // double nearest 150.3. A corner on a level therefore compares equal to it.
            if (forma)
                return static_cast<double>(negativo ? -valore : valore) / 10000.0;
        }
    }
    return CoordinataChiave(chiave, vertice, coordinata);
}

// A cut point in plan before rounding; it stays inside TagliaTriangolo.
struct PuntoTaglio {
    double x;
    double y;
};

// The levels k from `primo` to `ultimo` (included) lie between the lowest and the highest
// corner: the first strictly above the lowest, the last not above the highest.
struct IntervalloLivelli {
    std::int64_t primo = 0;
    std::int64_t ultimo = -1;
    // With no level in between, LivelliTra leaves `ultimo` one below `primo`: heights 5 to 5 with
    // interval 3 give primo 2 and ultimo 1, so the count is 0.
    std::int64_t Conteggio() const { return ultimo >= primo ? ultimo - primo + 1 : 0; }
};

// The floor of the quotient is only a first guess, since the division may round across a whole
// number. The loops correct it against Livello, the same values the triangles are cut at. With
// heights 150 to 156 and interval 3 the guess for `primo` is 50, moved to 51 because 150 is not
// above the lowest corner, while `ultimo` stays 52: the levels are 153 and 156.
IntervalloLivelli LivelliTra(double zMin, double zMax, const Equidistanza& e) {
    const double passo = e.Valore();
    IntervalloLivelli l;
    l.primo = static_cast<std::int64_t>(std::floor(zMin / passo));
    while (e.Livello(l.primo) > zMin)
        --l.primo;
    while (e.Livello(l.primo) <= zMin)
        ++l.primo;
    l.ultimo = static_cast<std::int64_t>(std::floor(zMax / passo));
    while (e.Livello(l.ultimo) > zMax)
        --l.ultimo;
    while (e.Livello(l.ultimo + 1) <= zMax)
        ++l.ultimo;
    return l;
}

// The five files of a run, written aside until the end.
class FileCurve {
public:
    // Leaves the ENTITIES section open: Scrivi appends polylines to it and Conferma ends it.
    explicit FileCurve(const PercorsiCurve& p)
        : percorsoCurve_(p.curveDxf), curve_(p.curveDxf), fit_(p.fit), spline_(p.spline),
          decurve_(p.decurve), catena_(p.catena) {
        // The LAYER table declares CURVE: a reader that keeps only declared layers (ours
        // among them) would otherwise find no contour at all.
        Righe(curve_, {"  0", "SECTION", "  2", "TABLES",     "  0", "TABLE",       "  2", "LAYER",
                       " 70", "     1",  "  0", "LAYER",      "  2", T::LayerCurve, " 70", "     0",
                       " 62", "     7",  "  6", "CONTINUOUS", "  0", "ENDTAB",      "  0", "ENDSEC",
                       "  0", "SECTION", "  2", "ENTITIES"});
    }

    // One contour line at the level whose four-decimal value is `z`: the POLYLINE and its
    // vertices, the CATENA line, four lines of each script.
    void Scrivi(const std::vector<PuntoCurva>& punti, std::int64_t z) {
        // A closed line carries its first point again at the end. `punti` must not be empty.
        const bool chiusa = punti.front() == punti.back();
        QString quota;
        AggiungiNumero(quota, z);
        const QString layer = QString::fromLatin1(T::LayerCurve);

        // A contour's lines go out as one block: ScritturaTesto ends each with CR LF, and the
        // block carries its own between them.
        const QString aCapo = QStringLiteral("\r\n");
        // Code 66 announces that VERTEX records follow, and the point after it is a placeholder
        // whose third coordinate carries the elevation of the whole polyline.
        QString dxf = QStringLiteral("  0\r\nPOLYLINE\r\n  8\r\n") + layer +
                      QStringLiteral("\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n") +
                      quota;
        if (chiusa)
            dxf += QStringLiteral("\r\n 70\r\n     1");
        QString catena;
        catena.reserve(static_cast<qsizetype>(punti.size()) * LunghezzaChiaveVertice);
        // The closing flag already draws the last side, so the repeated point gets no VERTEX: a
        // ring of five points with the last equal to the first has four vertices in the drawing
        // and five points in CATENA.
        const std::size_t vertici = chiusa ? punti.size() - 1 : punti.size();
        for (std::size_t i = 0; i < punti.size(); ++i) {
            // The coordinates are formatted once into `catena` and cut out of it for the drawing,
            // so both files hold the same characters.
            const qsizetype inizio = catena.size();
            AggiungiCampo(catena, punti[i].x);
            AggiungiCampo(catena, punti[i].y);
            AggiungiCampo(catena, z);
            if (i >= vertici)
                continue;
            dxf += QStringLiteral("\r\n  0\r\nVERTEX\r\n  8\r\n") + layer +
                   QStringLiteral("\r\n 10\r\n") + catena.mid(inizio, LunghezzaCampoChiave) +
                   QStringLiteral("\r\n 20\r\n") +
                   catena.mid(inizio + LunghezzaCampoChiave, LunghezzaCampoChiave) +
                   QStringLiteral("\r\n 30\r\n") + quota;
        }
        dxf += aCapo + QStringLiteral("  0\r\nSEQEND\r\n  8\r\n") + layer;
        curve_.scriviRiga(dxf);
        catena_.scriviRiga(catena);

        // The scripts pick the polyline by its first vertex, taken from the first three fields
        // without their blanks, for example 12.5000,7.2500,153.0000.
        QStringList campi;
        for (int c = 0; c < 3; ++c)
            campi.append(catena.mid(c * LunghezzaCampoChiave, LunghezzaCampoChiave).trimmed());
        const QString primo = campi.join(u',');
        Script(fit_, primo, "_F");
        Script(spline_, primo, "_S");
        Script(decurve_, primo, "_D");
    }

    // To be called once, after the last Scrivi, because it ends the ENTITIES section and the
    // drawing.
    void Conferma() {
        Righe(curve_, {"  0", "ENDSEC", "  0", "EOF"});
        const std::vector<ScritturaFile*> insieme = {&curve_.file(), &fit_.file(), &spline_.file(),
                                                     &decurve_.file()};
        // Made whole before the turn, so that another run waits for renames alone.
        for (ScritturaFile* file : insieme)
            file->completa();
        catena_.conferma();
        // The drawing and its scripts are one set: another copy of the program putting its own
        // set in place at once could leave its scripts beside this drawing, and a run killed
        // among its renames would leave the new drawing beside the earlier scripts. So the set
        // goes in place within the turn of the drawing's replacements (TurnoFile on curve.dxf),
        // through a journal that the next run finishes or undoes (SostituisciInsieme). CATENA
        // is the graphic window's, in the run's own folder: no part of the set.
        const TurnoFile turno(percorsoCurve_, QString::fromUtf8(T::CurveOccupate));
        // `turno` is a named local so that it lasts until this call has returned; a temporary
        // would be gone before the files are replaced.
        SostituisciInsieme(percorsoCurve_, insieme, NomiInsiemeCurve(), {}, MassimoDisegnoDxf);
    }

private:
    static void Righe(ScritturaTesto& file, std::initializer_list<const char*> righe) {
        for (const char* riga : righe)
            file.scriviRiga(QString::fromLatin1(riga));
    }
    static void Script(ScritturaTesto& file, const QString& punto, const char* opzione) {
        file.scriviRiga(QStringLiteral("_PEDIT"));
        file.scriviRiga(punto);
        file.scriviRiga(QString::fromLatin1(opzione));
        // An empty line in a script counts as Enter and leaves the _PEDIT prompt; without it the
        // next command would be read as one more option.
        file.scriviRiga(QString());
    }

    // Kept beside the writers because Conferma needs the path for both the turn and the
    // replacement of the set.
    QString percorsoCurve_;
    ScritturaTesto curve_;
    ScritturaTesto fit_;
    ScritturaTesto spline_;
    ScritturaTesto decurve_;
    ScritturaTesto catena_;
};

// The coordinates are made unsigned so that negative values and large products wrap in a defined
// way. Points that share a hash are still told apart by operator==.
struct HashPunto {
    std::size_t operator()(const PuntoCurva& p) const {
        return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(p.x) * 73856093U ^
                                          static_cast<std::uint64_t>(p.y) * 19349663U);
    }
};

// The hash depends on the order of the pair, so the two numbers must be sorted before a lookup.
struct HashCoppia {
    std::size_t operator()(const std::pair<std::size_t, std::size_t>& c) const {
        return std::hash<std::size_t>()(c.first * 1000003U ^ c.second);
    }
};

// The lines of one level from its segments, in the order they are joined.
std::vector<std::vector<PuntoCurva>> LineeDelLivello(const std::vector<TaglioTriangolo>& tagli) {
    // Points are numbered in the order they are first met, because ConcatenaSegmenti works on
    // numbers: segments P-Q and Q-R become 0-1 and 1-2 and share the number 1.
    std::unordered_map<PuntoCurva, std::size_t, HashPunto> numeri;
    std::vector<PuntoCurva> punti;
    auto numero = [&](const PuntoCurva& p) {
        // The size of `punti` before the append is the index the new point will take. For a point
        // already known try_emplace inserts nothing and returns its earlier number.
        const auto [it, nuovo] = numeri.try_emplace(p, punti.size());
        if (nuovo)
            punti.push_back(p);
        return it->second;
    };
    // An edge lying on the level is cut by both of its triangles: the second copy would close
    // a two-point loop or make a spike, so each segment is kept once, in either direction.
    std::unordered_set<std::pair<std::size_t, std::size_t>, HashCoppia> visti;
    std::vector<EstremiSegmento> segmenti;
    segmenti.reserve(tagli.size());
    for (const TaglioTriangolo& t : tagli) {
        const std::size_t a = numero(t.inizio);
        const std::size_t b = numero(t.fine);
        // Sorting makes 4-2 and 2-4 the same entry, while the segment that is kept retains its own
        // direction.
        if (visti.insert(std::minmax(a, b)).second)
            segmenti.push_back({a, b});
    }
    std::vector<std::vector<PuntoCurva>> linee;
    for (const std::vector<std::size_t>& linea : ConcatenaSegmenti(segmenti, punti.size())) {
        std::vector<PuntoCurva>& l = linee.emplace_back();
        l.reserve(linea.size());
        for (std::size_t p : linea)
            l.push_back(punti[p]);
    }
    return linee;
}

} // namespace

double Equidistanza::Valore() const {
    return static_cast<double>(cifre) / PotenzaDieci(decimali);
}

double Equidistanza::Livello(std::int64_t k) const {
    // The product is taken in whole numbers and divided once: 501 intervals of 0.3 are 1503 / 10.
    // Multiplying the rounded interval instead could miss the height of a corner by a last bit.
    return static_cast<double>(k * cifre) / PotenzaDieci(decimali);
}

std::optional<Equidistanza> LeggiEquidistanza(const QString& testo) {
    const QString t = testo.trimmed();
    Equidistanza e;
    int cifre = 0;
    bool punto = false;
    for (const QChar c : t) {
        // A second point is not caught here, falls to the digit test below and makes the text
        // invalid, as a sign does.
        if (c == u'.' && !punto) {
            punto = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Leading zeros do not use up the nine digits, but those after the point still count as
        // decimals: 0.05 becomes 5 with 2 decimals. Zeros after the first other digit are kept, so
        // 1.50 is 150 with 2.
        if (e.cifre == 0 && c == u'0') {
            e.decimali += punto;
            continue;
        }
        if (++cifre > CifreEquidistanza)
            return std::nullopt;
        e.cifre = e.cifre * 10 + (c.unicode() - u'0');
        e.decimali += punto;
    }
    // An empty text, a lone point and 0.00 all end here with no digit above zero.
    if (e.cifre == 0)
        return std::nullopt;
    return e;
}

TaglioTriangolo TagliaTriangolo(const VerticiTriangolo& v, double livello) {
    TaglioTriangolo taglio;
    const double zA = std::min({v[0][2], v[1][2], v[2][2]});
    const double zC = std::max({v[0][2], v[1][2], v[2][2]});
    // Comparing the heights exactly is enough: a side lying at the level is handled below, and
    // only a triangle that is flat as a whole is dropped.
    if (zA == zC || livello < zA || livello > zC)
        return taglio;
    PuntoTaglio punti[3];
    int n = 0;
    for (int lato = 0; lato < 3; ++lato) {
        const auto& u = v[static_cast<std::size_t>(lato)];
        const auto& w = v[static_cast<std::size_t>((lato + 1) % 3)];
        // The ends are included, so a level through a corner gives that corner from both of its
        // sides.
        if (livello < std::min(u[2], w[2]) || livello > std::max(u[2], w[2]))
            continue;
        // The first end is enough, since the next side supplies the other one; it also avoids a
        // division by zero below. With heights 153, 153, 156 at level 153 the points are corner 0,
        // corner 1 and corner 0 again: the segment is the side itself.
        if (w[2] == u[2]) {
            punti[n++] = {u[0], u[1]};
            continue;
        }
        // The share of the side covered from `u`: between 150 and 156 the level 153 gives 0.5, the
        // midpoint.
        const double t = (livello - u[2]) / (w[2] - u[2]);
        punti[n++] = {t * (w[0] - u[0]) + u[0], t * (w[1] - u[1]) + u[1]};
    }
    if (n == 1) {
        taglio.anomalo = true;
        return taglio;
    }
    // Points are told apart at the precision they are kept in: the corner on the level,
    // reached from its two sides, may differ in the last bits of a double.
    PuntoCurva arrotondati[3];
    for (int i = 0; i < n; ++i)
        arrotondati[i] = {Decimillesimi(punti[i].x), Decimillesimi(punti[i].y)};
    // Skips repeats of the first point. With heights 150, 153, 156 at level 153 the first two
    // points are both corner 1, so `secondo` becomes 2 and the segment runs to the opposite side.
    int secondo = 1;
    while (secondo < n && arrotondati[secondo] == arrotondati[0])
        ++secondo;
    // All points round to one place, as when the level only touches the highest corner: no segment
    // and no beep.
    if (secondo == n)
        return taglio;
    taglio.segmento = true;
    taglio.inizio = arrotondati[0];
    taglio.fine = arrotondati[secondo];
    // Anomalous only when the three points all differ; a cut through a corner repeats one of them.
    taglio.anomalo = secondo == 1 && n == 3 && !(arrotondati[2] == arrotondati[0]) &&
                     !(arrotondati[2] == arrotondati[1]);
    return taglio;
}

// Throws Errore, through AggiungiNumero, when a coordinate does not fit its field.
QString ChiaveDecimillesimi(std::int64_t x, std::int64_t y, std::int64_t z) {
    QString chiave;
    chiave.reserve(LunghezzaChiaveVertice);
    AggiungiCampo(chiave, x);
    AggiungiCampo(chiave, y);
    AggiungiCampo(chiave, z);
    return chiave;
}

PercorsiCurve PercorsiCurveLivello(const QString& cartellaLavoro, const QString& cartellaScambio) {
    const QDir lavoro(cartellaLavoro);
    // The values are matched to the fields of PercorsiCurve by position. All are QString, so a
    // swapped pair would still compile and send the text to the wrong file.
    return {lavoro.filePath(QString::fromLatin1(T::NomeCurve)),
            lavoro.filePath(QString::fromLatin1(T::NomeFit)),
            lavoro.filePath(QString::fromLatin1(T::NomeSpline)),
            lavoro.filePath(QString::fromLatin1(T::NomeDecurve)),
            FileScambio(cartellaScambio, QString::fromLatin1(T::NomeCatena))};
}

QRegularExpression NomiInsiemeCurve() {
    // The names are escaped because their dot would otherwise match any character, and the anchors
    // refuse longer names that merely contain one of them.
    return QRegularExpression(
        QStringLiteral("^(%1|%2|%3|%4)$")
            .arg(QRegularExpression::escape(QString::fromLatin1(T::NomeCurve)),
                 QRegularExpression::escape(QString::fromLatin1(T::NomeFit)),
                 QRegularExpression::escape(QString::fromLatin1(T::NomeSpline)),
                 QRegularExpression::escape(QString::fromLatin1(T::NomeDecurve))),
        QRegularExpression::CaseInsensitiveOption);
}

EsitoCurve ElaboraCurveLivello(const std::vector<QString>& triangoli,
                               const Equidistanza& equidistanza, const PercorsiCurve& percorsi,
                               Interazione& interazione) {
    std::vector<VerticiTriangolo> vertici(triangoli.size());
    std::vector<std::array<double, 2>> altezze(triangoli.size());
    EsitoCurve esito;
    // Starting from the infinities lets the first triangle set both limits.
    esito.zMin = std::numeric_limits<double>::infinity();
    esito.zMax = -esito.zMin;
    for (std::size_t k = 0; k < triangoli.size(); ++k) {
        for (int v = 0; v < 3; ++v)
            for (int c = 0; c < 3; ++c)
                vertici[k][static_cast<std::size_t>(v)][static_cast<std::size_t>(c)] =
                    LeggiCampo(triangoli[k], v, c);
        const auto& t = vertici[k];
        // Kept for each triangle so that the loop over the levels can pass over those a level does
        // not reach without cutting them.
        altezze[k] = {std::min({t[0][2], t[1][2], t[2][2]}), std::max({t[0][2], t[1][2], t[2][2]})};
        esito.zMin = std::min(esito.zMin, altezze[k][0]);
        esito.zMax = std::max(esito.zMax, altezze[k][1]);
    }
    // The infinities cannot be turned into level numbers. With zeros the range is empty, and the
    // run still writes its files, with a drawing that holds no contours.
    if (triangoli.empty())
        esito.zMin = esito.zMax = 0.0;
    const IntervalloLivelli livelli = LivelliTra(esito.zMin, esito.zMax, equidistanza);
    esito.livelli = livelli.Conteggio();
    // This must come before FileCurve is created, since its constructor already writes. `curve`
    // and `quote` stay 0, so the caller has to look at `livelli` to tell this from a run without
    // contours.
    if (esito.livelli > MassimoLivelliCurve)
        return esito;

    FileCurve file(percorsi);
    std::vector<TaglioTriangolo> tagli;
    for (std::int64_t k = livelli.primo; k <= livelli.ultimo; ++k) {
        const double livello = equidistanza.Livello(k);
        tagli.clear();
        for (std::size_t t = 0; t < vertici.size(); ++t) {
            if (livello < altezze[t][0] || livello > altezze[t][1])
                continue;
            const TaglioTriangolo taglio = TagliaTriangolo(vertici[t], livello);
            // A cut with three distinct points is anomalous and still has a segment, so it both
            // beeps and is drawn.
            if (taglio.anomalo)
                interazione.beep();
            if (taglio.segmento)
                tagli.push_back(taglio);
        }
        if (tagli.empty())
            continue;
        ++esito.quote;
        const std::int64_t z = Decimillesimi(livello);
        // The number shown counts levels from 0 at the first one, including those that gave no
        // segment. With the most levels allowed it reaches 32766.
        const QString stato = FormattaRiga(QString::fromLatin1(T::FiguraStato),
                                           QString::number(k - livelli.primo) + u'\t' +
                                               QString::number(livello, 'f', 6))
                                  .riga;
        for (const std::vector<PuntoCurva>& linea : LineeDelLivello(tagli)) {
            MessaggioStato(interazione, stato, true);
            file.Scrivi(linea, z);
            ++esito.curve;
        }
    }
    // Reached only when each line has been written; an exception before this point leaves Conferma
    // uncalled.
    file.Conferma();
    return esito;
}

QString TestoTroppiLivelli(const EsitoCurve& esito, const Equidistanza& equidistanza) {
    // The 'g' format drops trailing zeros, and ten digits are enough for the nine an interval may
    // have: 1.50 is shown as 1.5.
    return QStringLiteral("Con equidistanza %1 m tra le quote %2 e %3 le curve di livello "
                          "sarebbero su %4 quote, oltre le %5 ammesse: indicare "
                          "un'equidistanza maggiore.")
        .arg(QString::number(equidistanza.Valore(), 'g', 10), QString::number(esito.zMin, 'f', 3),
             QString::number(esito.zMax, 'f', 3), QString::number(esito.livelli),
             QString::number(MassimoLivelliCurve));
}

QString TestoCurveCreate(const EsitoCurve& esito, const Equidistanza& equidistanza) {
    const QString file = QStringLiteral("Creati file di interscambio curve.dxf, fit.scr, "
                                        "spline.scr e decurve.scr");
    // An empty model ends here too, with both heights shown as 0.000.
    if (esito.curve == 0)
        return file + QStringLiteral(" senza curve di livello: nessuna quota multipla di %1 m "
                                     "taglia i triangoli tra le quote %2 e %3.")
                          .arg(QString::number(equidistanza.Valore(), 'g', 10),
                               QString::number(esito.zMin, 'f', 3),
                               QString::number(esito.zMax, 'f', 3));
    return file + QStringLiteral(": %1 su %2 quote.")
                      .arg(esito.curve == 1
                               ? QStringLiteral("1 curva di livello")
                               : QStringLiteral("%1 curve di livello").arg(esito.curve),
                           QString::number(esito.quote));
}

} // namespace gravo
