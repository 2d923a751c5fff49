// The triangle mesh builder: the surveyed points and the fixed lines of the job drawing grown
// into a network of triangle edges. The growth is greedy and fully ordered: every search is
// defined as a scan of the points or the edges in number order in which the first best element
// wins, so the same drawing always gives the same edges in the same order. The searches run on
// spatial indexes (griglie_maglia.h) that hand back exactly what those scans find; the scans
// themselves are kept (RicercheMaglia::Lineari) as the reference the indexes are checked
// against.
//
// Coordinates are drawing units (metres) as read from the drawing; every distance of the
// builder is planar, from X and Y alone. Z travels with the points and is never tested.
// Points and edges are numbered here from 0 (their position in the lists); an edge's number is
// its current position, since removals move every later edge down one.
//
// The builder needs no window: a caller fills the points and the fixed lines, then runs the
// stages (or Costruisci for all of them), optionally following them through
// AvanzamentoMaglia, which may also stop the run.
#pragma once

#include "terrain/core/chiave_estremo.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace gravo {

struct PosizioneMaglia {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    bool operator==(const PosizioneMaglia&) const = default;
};

// The state of an edge.
enum class StatoLato : std::int16_t {
    Fisso = 0,           // a line of the drawing
    Collegamento = 1,    // link between a point and its nearest neighbour
    Incompleto = 2,      // fewer than two triangles
    Completo = 3,        // two triangles or more
    Sottotriangoli = -1, // more than two triangles, to be mended by hand
};

struct PuntoMaglia {
    PosizioneMaglia posizione;
    bool suLatoFisso = false; // an end of a fixed edge lies on the point
    int vicino = -1;          // the nearest neighbour found by CollegaPunti, -1 for none
    QString chiave;           // ChiaveEstremo of the point
};

// An edge: its two ends in the end order (end 0 has the smaller ChiaveEstremo).
struct LatoMaglia {
    std::array<PosizioneMaglia, 2> estremo;
    std::array<QString, 2> chiave;
    StatoLato stato = StatoLato::Fisso;
};

struct ParametriMaglia {
    double DistanzaMassima = 5000.0; // upper limit of a link and of a candidate's distance
    float RapportoLimite = 1.02f;    // lower limit of (shortest + middle side) / longest side
    int NumeroTentativi = 10;        // rejected candidates an edge tolerates
    float DistanzaSnap = 0.01f;      // distance under which two positions count as one
    int NumeroPassaggi = 2;          // passes of each completion phase
};

// The five fields of the window, as typed: each read from its leading number after
// NormalizzaNumero, the whole numbers rounded halves to even; a value of exactly 0 (an empty
// field too) takes its stand-in 5000, 1.0, 10, 0.000001, 2. Negative values are used as typed.
ParametriMaglia LeggiParametriMaglia(const std::array<QString, 5>& campi);

// The key of the links: X, Y and Z as ChiaveEstremo writes X and Y.
QString ChiaveEstremo3D(double x, double y, double z);

// Whether two segments share a point inside at least one of them, and their planar lengths:
// they cross, an end of one stands inside the other, or they overlap along one line (points
// nearer a line than a micrometre lie on it). Segments that only share an end, or lie end to
// end on one line, do not cross; any direction, those parallel to an axis included, is treated
// alike.
struct EsitoIncrocio {
    bool incrocia = false;
    double lunghezzaPrimo = 0.0;
    double lunghezzaSecondo = 0.0;
};
EsitoIncrocio Incrocia(const PosizioneMaglia& p1, const PosizioneMaglia& p2,
                       const PosizioneMaglia& q1, const PosizioneMaglia& q2);

// Followed by the window: each stage's status text, with the stage (0 to 6, in the order
// AcquisisciPunti, AcquisisciLineeFisse, CollegaPunti, ComponiTriangoli,
// ControllaIntersezioni, EvidenziaSottotriangoli, ScriviLineeDXF) and the part of it done
// (0 to 1). Returning false stops the run: the builder throws MagliaAnnullata.
class AvanzamentoMaglia {
public:
    virtual ~AvanzamentoMaglia() = default;
    virtual bool Segnala(int tappa, double frazione, const QString& testo) = 0;
};
inline constexpr int TappeMaglia = 7;
struct MagliaAnnullata {};

// Two fixed edges that cross each other: both are kept, and the caller tells the user.
struct IncrocioFisso {
    LatoMaglia primo;
    LatoMaglia secondo;
};

// How the builder searches: through its spatial indexes, or by the plain scans in number order
// that define every answer (slow on large drawings; the same edges either way).
enum class RicercheMaglia { Indicizzate, Lineari };

struct IndiciMaglia;

class MagliaTriangoli {
public:
    explicit MagliaTriangoli(const ParametriMaglia& parametri,
                             AvanzamentoMaglia* avanzamento = nullptr,
                             RicercheMaglia ricerche = RicercheMaglia::Indicizzate);
    ~MagliaTriangoli();
    MagliaTriangoli(MagliaTriangoli&&) noexcept;
    MagliaTriangoli& operator=(MagliaTriangoli&&) noexcept;

    // One POINT of the drawing, in drawing order: dropped when an accepted point is closer
    // than the snap, so the first of a group of coinciding points stays.
    void AggiungiPunto(const PosizioneMaglia& punto);
    // One fixed LINE: kept when both ends lie on points (closer than the snap) and no fixed
    // edge has the same six coordinates; its ends keep the drawing's coordinates.
    void AggiungiLineaFissa(const PosizioneMaglia& inizio, const PosizioneMaglia& fine);
    // An edge appended as it comes (put in the end order); for callers that hold a mesh.
    void AggiungiLato(const PosizioneMaglia& a, const PosizioneMaglia& b, StatoLato stato);

    // Every stage after the points and the fixed lines, in order; the crossings of fixed edges.
    std::vector<IncrocioFisso> Costruisci();

    void CollegaPunti();
    void ComponiTriangoli();
    void VerificaLineeComplete();
    // Removes the edges that still cross. A fixed edge is never removed: a mesh edge that
    // crosses one goes, whatever its length, and two fixed edges that cross are both kept and
    // given back.
    std::vector<IncrocioFisso> ControllaIntersezioni();
    void EvidenziaSottotriangoli();

    // The triangles that edge k closes (2 for an edge with a triangle on either side).
    int ContaTriangoli(std::size_t k) const;

    const std::vector<PuntoMaglia>& Punti() const { return punti_; }
    const std::vector<LatoMaglia>& Lati() const { return lati_; }
    const ParametriMaglia& Parametri() const { return parametri_; }
    // The edges that the last pass of a completion phase appended and no pass visited, left
    // in the state that phase completes: where the mesh may keep a hole.
    std::size_t LatiNonVisitati() const { return latiNonVisitati_; }

private:
    bool PiuVicinoDelloSnap(const PosizioneMaglia& a, const PosizioneMaglia& b) const;
    bool EntroLoSnap(const PosizioneMaglia& a, const PosizioneMaglia& b) const;
    // Whether the link from p to q runs from q: put in the end order by the keys of X, Y and Z.
    static bool CollegamentoRovesciato(const PuntoMaglia& p, const PuntoMaglia& q);

    // The searches, each the scan in number order or the index giving the same answer.
    int PrimoPuntoPiuVicinoDelloSnap(const PosizioneMaglia& p) const;
    int VicinoPiuProssimo(std::size_t i) const;
    // The candidates of an edge's attempts in their order: the point nearest the midpoint
    // beyond the distance `sopra`, then the nearest beyond its distance, and so on, at most
    // `quanti`. Gives back the distance of the last one (`sopra` when there is none).
    double CandidatiPiuVicini(const LatoMaglia& lato, double sopra, std::size_t quanti,
                              std::vector<int>& candidati) const;
    bool EsisteLatoIdentico(const LatoMaglia& lato) const;
    // Whether an edge has both ends closer than the snap to the link's (on these sites).
    bool EsisteCollegamento(const LatoMaglia& link, const std::array<std::uint32_t, 2>& siti) const;
    // Whether an edge has its ends within the snap of end e of the edge at p and of the point
    // `candidato`, in the end order.
    bool EsisteLatoVerso(std::size_t p, int e, int candidato) const;
    // The first edge in number order that the segment a-b crosses, skipping the edge at
    // `salta`: its state and plane ends, and what stands for it until the edges change (its
    // place, or with the indexes its id); PostoIncrociato gives its place.
    struct Incrociato {
        bool trovato = false;
        std::size_t chiave = 0;
        StatoLato stato = StatoLato::Fisso;
        std::array<PosizioneMaglia, 2> estremi;
    };
    Incrociato PrimoIncrocio(const PosizioneMaglia& a, const PosizioneMaglia& b,
                             std::size_t salta) const;
    std::size_t PostoIncrociato(const Incrociato& incrociato) const;
    // Whether every edge that the new side a-b crosses yields to it; those edges, in number
    // order, when they all do.
    bool IncrociCheCedono(const PosizioneMaglia& a, const PosizioneMaglia& b,
                          std::vector<Incrociato>& trovati) const;
    // The edges out of each end of the visited edge at p, gathered once for all its candidates
    // (a rejection changes no edge). With the indexes only.
    struct Uscente {
        std::uint32_t id;
        std::array<PosizioneMaglia, 2> estremi;
    };
    void RaccogliUscenti(std::size_t p) const;
    // Whether an edge out of the visited edge's other end plainly stops the new side a-b from
    // its end e (RaccogliUscenti has gathered them). False leaves the answer to
    // IncrociCheCedono.
    bool SbarratoSubito(const PosizioneMaglia& a, const PosizioneMaglia& b, std::size_t e) const;

    // Every change of the edge list goes through these, which keep the indexes in step.
    // `siti` are the sites of the edge's ends (none without the indexes); SitiDi finds them.
    std::array<std::uint32_t, 2> SitiDi(const LatoMaglia& lato);
    void Accoda(LatoMaglia lato, const std::array<std::uint32_t, 2>& siti);
    void Sostituisci(std::size_t k, LatoMaglia lato, const std::array<std::uint32_t, 2>& siti);
    void MettiNegliIndici(std::uint32_t id, const std::array<PosizioneMaglia, 2>& estremi);
    void Rimuovi(std::size_t k);
    void ImpostaStato(std::size_t k, StatoLato stato);
    void TogliDagliIndici(std::size_t p);
    void ChiudiLista(const std::vector<bool>& tolti);
    void PreparaIndici();

    // Give back how many edges before p they took out.
    std::size_t VisitaLato(std::size_t p);
    bool ProvaCandidato(std::size_t p, int candidato, std::vector<std::size_t>& coda) const;
    std::size_t AccettaCandidato(std::size_t p, int candidato, std::vector<std::size_t>& coda);
    void Segnala(int tappa, double frazione, const QString& testo) const;
    bool Segue() const { return avanzamento_ != nullptr; }

    ParametriMaglia parametri_;
    AvanzamentoMaglia* avanzamento_;
    double raggioSnap_; // beyond it along an axis, two positions are never within the snap
    std::vector<PuntoMaglia> punti_;
    std::size_t latiNonVisitati_ = 0;
    std::vector<LatoMaglia> lati_;
    std::unique_ptr<IndiciMaglia> indici_; // none for the plain scans
    // In a pass of the completion phases with the indexes, the places of the edges taken out
    // (still in the list until the pass ends) and how many they are; empty otherwise.
    std::vector<bool> toltiInPassata_;
    std::size_t quantiTolti_ = 0;
    bool inPassata_ = false;
    // Scratch lists, kept to spare an allocation at every visit and every count.
    std::vector<int> candidati_;
    std::vector<std::size_t> coda_;
    mutable std::vector<PosizioneMaglia> lontani_;
    mutable std::vector<std::uint32_t> lontaniSiti_;
    mutable std::vector<std::uint32_t> altri_;
    mutable std::vector<Incrociato> incroci_;
    mutable std::array<std::vector<Uscente>, 2> uscenti_;
};

} // namespace gravo
