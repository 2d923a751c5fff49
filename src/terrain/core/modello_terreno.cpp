/*
 * Builds a terrain model from the lines of a drawing: the entity list is read back, reduced to
 * unique edge keys, and the edges are searched for closed triangles. Keys are fixed-width text
 * from which coordinates are cut by position, so every step relies on the same column widths. The
 * search converts the plan ends to whole numbers and finds touching ends through a grid of small
 * cells instead of comparing every pair. The final run alternates writing an exchange file and
 * opening the graphic window, so each file must be complete before its window opens.
 */
#include "terrain/core/modello_terreno.h"

#include "app/core/formatta_riga.h"
#include "app/core/messaggio_stato.h"
#include "dxf/core/converti_dxf.h"
#include "dxf/core/globali_dxf.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace gravo {

namespace {

namespace T = testi_modello;

constexpr long ErroreOverflow = 6;
// With the leading blank this makes the 14 characters of LunghezzaCampoChiave, and three such
// fields make the 42 of LunghezzaChiaveVertice. The three constants must change together.
constexpr int LarghezzaNumero = 13;
// Ends closer than this in plan touch, in ten-thousandths of a metre squared (1 mm).
constexpr std::int64_t ContattoQuadro = 100;
// The root of ContattoQuadro: a difference of 10 on one axis already squares to 100, which no
// longer counts as touching.
constexpr std::int64_t ContattoLato = 10;

QString CampoNumero(double valore) {
    const QString testo = Format(valore, QStringLiteral("#######0.0000"), u'.');
    // Padding never shortens a text, so a longer number would push every later field out of its
    // columns.
    if (testo.size() > LarghezzaNumero)
        throw Errore(ErroreOverflow, QString::fromUtf8(T::CoordinataTroppoLunga).arg(testo));
    return QLatin1Char(' ') + testo.rightJustified(LarghezzaNumero, QLatin1Char(' '));
}

// An end of an edge in plan, in whole ten-thousandths of a metre: the keys hold four decimals,
// so the comparisons of the triangle search are exact.
struct PuntoPiano {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

PuntoPiano PianoChiave(const QString& chiave, int vertice) {
    // The product of a four-decimal value and 10000 can fall just beside a whole number. Rounding,
    // unlike truncation, brings it back to the digits of the key.
    return {std::llround(CoordinataChiave(chiave, vertice, 0) * 10000.0),
            std::llround(CoordinataChiave(chiave, vertice, 1) * 10000.0)};
}

// Ends far apart are told apart on their differences alone: the squares of differences over
// about 300 km would overflow 64 bits. A difference within 1 mm squares to less than 100.
bool Toccano(const PuntoPiano& a, const PuntoPiano& b) {
    const std::int64_t dx = a.x - b.x;
    const std::int64_t dy = a.y - b.y;
    if (dx <= -ContattoLato || dx >= ContattoLato || dy <= -ContattoLato || dy >= ContattoLato)
        return false;
    // The limit itself is excluded: differences of 6 and 8 give 36 + 64 = 100 and do not touch,
    // while 6 and 7 give 85 and do.
    return dx * dx + dy * dy < ContattoQuadro;
}

// Cells of 1 mm: two touching ends lie in the same cell or in neighbouring ones.
struct Cella {
    std::int64_t x;
    std::int64_t y;
    bool operator==(const Cella&) const = default;
};
struct HashCella {
    std::size_t operator()(const Cella& c) const {
        return std::hash<std::int64_t>()(c.x * 73856093LL ^ c.y * 19349663LL);
    }
};
Cella CellaDi(const PuntoPiano& p) {
    // Rounds down on both sides of zero, so that all cells are equally wide: -1 to -10 give cell
    // -1, and -11 gives -(20 / 10) = -2. Plain division would put -9 to 9 together in cell 0.
    auto giu = [](std::int64_t v) { return v >= 0 ? v / 10 : -((-v + 9) / 10); };
    return {giu(p.x), giu(p.y)};
}

// One end of one edge: the index of the edge in the list, and 0 or 1 for the end, as in its key.
struct EstremoLato {
    std::size_t lato;
    int estremo;
};

// The ends of every edge by cell.
class IndiceEstremi {
public:
    // Keeps a reference to `piani`, which must outlive the index and stay unchanged, since the
    // cells are computed once here.
    explicit IndiceEstremi(const std::vector<std::array<PuntoPiano, 2>>& piani) : piani_(piani) {
        for (std::size_t k = 0; k < piani.size(); ++k)
            for (int e = 0; e < 2; ++e)
                celle_[CellaDi(piani[k][e])].push_back({k, e});
    }

    // The ends of edges other than `escluso` that touch `punto`.
    void Vicini(const PuntoPiano& punto, std::size_t escluso,
                std::vector<EstremoLato>& esito) const {
        const Cella c = CellaDi(punto);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                // Touching ends differ by less than 10 units on each axis, hence by at most one
                // cell: 19 and 21 lie in cells 1 and 2. Each end is stored in one cell only, so
                // the nine lookups cannot report it twice.
                const auto trovato = celle_.find({c.x + dx, c.y + dy});
                if (trovato == celle_.end())
                    continue;
                for (const EstremoLato& e : trovato->second)
                    if (e.lato != escluso && Toccano(piani_[e.lato][e.estremo], punto))
                        esito.push_back(e);
            }
    }

private:
    const std::vector<std::array<PuntoPiano, 2>>& piani_;
    std::unordered_map<Cella, std::vector<EstremoLato>, HashCella> celle_;
};

struct Vicino {
    PuntoPiano piano;
    QString chiave; // ChiaveVertice of the far end, as its edge's key holds it
};

// The far ends of the edges that touch edge i, in the order edge j, then end a of i, then end
// b of j: the order in which the triangles are numbered.
std::vector<Vicino> ViciniLato(std::size_t i, const std::vector<QString>& lati,
                               const std::vector<std::array<PuntoPiano, 2>>& piani,
                               const IndiceEstremi& indice) {
    struct Contatto {
        std::size_t j;
        int a;
        int b;
    };
    std::vector<Contatto> contatti;
    std::vector<EstremoLato> trovati;
    for (int a = 0; a < 2; ++a) {
        trovati.clear();
        indice.Vicini(piani[i][a], i, trovati);
        for (const EstremoLato& e : trovati)
            contatti.push_back({e.lato, a, e.estremo});
    }
    // The index returns contacts in the order of cells and grouped by end of i. Sorting on all
    // three fields makes the numbering of the triangles independent of that.
    std::sort(contatti.begin(), contatti.end(), [](const Contatto& p, const Contatto& q) {
        return std::tie(p.j, p.a, p.b) < std::tie(q.j, q.a, q.b);
    });
    std::vector<Vicino> vicini;
    for (const Contatto& c : contatti) {
        // The ends are 0 and 1, so this is the end opposite the touching one. It also gives the
        // position of its half in the edge key.
        const int lontano = 1 - c.b;
        vicini.push_back({piani[c.j][lontano],
                          lati[c.j].mid(lontano * LunghezzaChiaveVertice, LunghezzaChiaveVertice)});
    }
    return vicini;
}

// Expects k0 not above k1, which holds for the two halves of an edge key, so only the place of k2
// has to be found. With k0 = A, k1 = C and k2 = B the second test gives A B C.
QString ChiaveTriangolo(const QString& k0, const QString& k1, const QString& k2) {
    if (k2 < k0)
        return k2 + k0 + k1;
    if (k2 < k1)
        return k0 + k2 + k1;
    return k0 + k1 + k2;
}

void ImpostaEstensioneLati(const std::vector<QString>& lati, GlobaliDxf& globali) {
    if (lati.empty()) {
        globali.DxfXMin = globali.DxfXMax = globali.DxfYMin = globali.DxfYMax = 0.0;
        return;
    }
    // Starting from a real point rather than from zero keeps the origin out of the extents of a
    // drawing that lies far from it.
    double xMin = CoordinataChiave(lati.front(), 0, 0), xMax = xMin;
    double yMin = CoordinataChiave(lati.front(), 0, 1), yMax = yMin;
    for (const QString& lato : lati)
        for (int e = 0; e < 2; ++e) {
            const double x = CoordinataChiave(lato, e, 0);
            const double y = CoordinataChiave(lato, e, 1);
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
        }
    globali.DxfXMin = xMin;
    globali.DxfXMax = xMax;
    globali.DxfYMin = yMin;
    globali.DxfYMax = yMax;
}

} // namespace

QString ChiaveVertice(double x, double y, double z) {
    return CampoNumero(x) + CampoNumero(y) + CampoNumero(z);
}

double CoordinataChiave(const QString& chiave, int vertice, int coordinata) {
    // Vertex 1, coordinate 2 starts at 42 + 28 = 70, the last field of an edge key.
    const qsizetype inizio = static_cast<qsizetype>(vertice) * LunghezzaChiaveVertice +
                             coordinata * LunghezzaCampoChiave;
    return Val(chiave.mid(inizio, LunghezzaCampoChiave));
}

QString FileScambio(const QString& cartella, const QString& nome) {
    const QDir dir(cartella);
    // QDir treats the name as a wildcard pattern, hence the comparison with the whole name. An
    // exact match is looked for first, so that it wins over a file differing in case.
    for (const QString& presente : dir.entryList({nome}, QDir::Files | QDir::CaseSensitive))
        if (presente == nome)
            return dir.filePath(presente);
    for (const QString& presente : dir.entryList(QDir::Files))
        if (presente.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(presente);
    return dir.filePath(nome);
}

std::vector<QString> LatiDaElenco(const std::vector<QString>& righeElenco,
                                  Interazione& interazione) {
    std::vector<QString> lati;
    std::unordered_set<QString> presenti;
    for (const QString& riga : righeElenco) {
        // value() returns an empty string for a field that is not there, so a short line is not
        // read out of bounds.
        const QStringList campi = riga.split(QLatin1Char('\t'));
        if (campi.value(0) != QLatin1String("linea"))
            continue;
        auto vertice = [&](int campo) {
            const QStringList v = campi.value(campo).split(QLatin1Char(','));
            return ChiaveVertice(Val(v.value(0)), Val(v.value(1)), Val(v.value(2)));
        };
        const QString k1 = vertice(3);
        const QString k2 = vertice(4);
        // The order of the two ends makes both drawing directions give the same key, which is what
        // the set recognises.
        QString chiave = k1 < k2 ? k1 + k2 : k2 + k1;
        if (!presenti.insert(chiave).second)
            continue;
        lati.push_back(std::move(chiave));
        MessaggioStato(interazione,
                       QStringLiteral("Linea n.") + Str(static_cast<double>(lati.size())), true);
    }
    return lati;
}

// Takes each edge as a base and looks for two others that leave its ends and meet. `piani` runs
// parallel to `lati`, and is filled before the index is built on it.
std::vector<QString> CercaTriangoli(const std::vector<QString>& lati, Interazione& interazione) {
    std::vector<std::array<PuntoPiano, 2>> piani;
    piani.reserve(lati.size());
    for (const QString& lato : lati)
        piani.push_back({PianoChiave(lato, 0), PianoChiave(lato, 1)});
    const IndiceEstremi indice(piani);

    std::vector<QString> triangoli;
    // Where ends agree exactly, a triangle turns up again from its other two edges and with p and
    // q exchanged. Only the first find is kept and numbered.
    std::unordered_set<QString> trovati;
    for (std::size_t i = 0; i < lati.size(); ++i) {
        const std::vector<Vicino> vicini = ViciniLato(i, lati, piani, indice);
        const QString k0 = lati[i].left(LunghezzaChiaveVertice);
        const QString k1 = lati[i].mid(LunghezzaChiaveVertice, LunghezzaChiaveVertice);
        for (std::size_t p = 0; p < vicini.size(); ++p)
            for (std::size_t q = 0; q < vicini.size(); ++q) {
                // A contact touches itself, so p equal to q would close a triangle with two edges.
                // Both orders of a pair are tried because the third corner comes from p alone, and
                // far ends that merely touch can have different keys.
                if (p == q || !Toccano(vicini[p].piano, vicini[q].piano))
                    continue;
                QString chiave = ChiaveTriangolo(k0, k1, vicini[p].chiave);
                if (!trovati.insert(chiave).second)
                    continue;
                triangoli.push_back(std::move(chiave));
                MessaggioStato(interazione,
                               FormattaRiga(QStringLiteral("Triangolo logico n. #####"),
                                            QString::number(triangoli.size()))
                                   .riga,
                               true);
            }
    }
    return triangoli;
}

ModelloTerreno CostruisciModelloTerreno(const QString& percorsoDisegno,
                                        const QString& cartellaScambio,
                                        const QString& cartellaElenco, GlobaliDxf& globali,
                                        Interazione& interazione, VisoreGrafica& visore) {
    ModelloTerreno modello;
    const QString elenco = QDir(cartellaElenco).filePath(QString::fromLatin1(T::NomeElenco));
    ConvertiDXF(percorsoDisegno, elenco, QStringLiteral(";LINE;"), QStringLiteral(";TRI;"),
                modello.lineeTRI);
    std::vector<QString> righe;
    for (RigaTesto& riga : LeggiFileTesto(elenco, Collegamento::SoloProprio))
        righe.push_back(std::move(riga.testo));
    modello.lati = LatiDaElenco(righe, interazione);
    ScriviFileTesto(FileScambio(cartellaScambio, QString::fromLatin1(T::NomeLinee)),
                    QStringList(modello.lati.begin(), modello.lati.end()));
    // The extents are set before the first window opens, together with the edge list written
    // above.
    ImpostaEstensioneLati(modello.lati, globali);
    visore.MostraGrafica(0);

    const QString percorsoTriangoli =
        FileScambio(cartellaScambio, QString::fromLatin1(T::NomeTriangoli));
    // Emptied before the search, so that an interrupted run does not leave earlier triangles
    // beside the new edges.
    ScriviFileTesto(percorsoTriangoli, {});
    std::vector<QString> trovati = CercaTriangoli(modello.lati, interazione);
    modello.sovrapposizioni = TrovaSovrapposizioni(trovati);
    const std::vector<int> avvolgenti = TriangoliAvvolgenti(trovati, modello.sovrapposizioni);
    if (avvolgenti.empty()) {
        modello.triangoli = std::move(trovati);
    } else {
        // Walks the list of numbers alongside the triangles, which requires the numbers to be
        // ascending.
        auto prossimo = avvolgenti.begin();
        for (std::size_t k = 0; k < trovati.size(); ++k) {
            // Numbers start at 1 and k at 0: with {2} out of three triangles, k = 1 is excluded
            // and the former triangle 3 becomes number 2.
            const bool avvolgente =
                prossimo != avvolgenti.end() && *prossimo == static_cast<int>(k) + 1;
            (avvolgente ? modello.esclusi : modello.triangoli).push_back(std::move(trovati[k]));
            // Adds 1 on a match and 0 otherwise, so the iterator never passes the end.
            prossimo += avvolgente;
        }
        // The numbers the remaining overlaps are named by are those of the model as kept.
        modello.sovrapposizioni = TrovaSovrapposizioni(modello.triangoli);
    }
    ScriviFileTesto(percorsoTriangoli,
                    QStringList(modello.triangoli.begin(), modello.triangoli.end()));
    visore.MostraGrafica(1);
    return modello;
}

} // namespace gravo
