// The rows of the layer-style table `PF_LAYER`: what the fiducial-points window stores of each
// map layer when it closes, and what it reads back for its backgrounds and its base themes.
//
// Every row keeps the layer's name (the key), its group (`Tag`: "Base" or "Sfondo"), its file,
// its visibility and its symbol's colour and style; then, by the layer's shape type, points
// their size and outline, lines their size, polygons their outline; and a labelled layer its
// labels. Everything else stays Null.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gravo {

namespace db {
class Database;
}

// The longest layer name the table holds.
inline constexpr int LunghezzaNomeLayer = 50;

inline constexpr auto GruppoBase = "Base";
inline constexpr auto GruppoSfondo = "Sfondo";

// Shape types as the map reports them.
inline constexpr int FormaPunti = 21;
inline constexpr int FormaLinee = 22;
inline constexpr int FormaPoligoni = 23;

// The labels of a layer: `LabelField`, `LabelStato`, `LabelColor`, `LabelFont`,
// `LabelHorzAlignment`, `LabelVertAlignment`, and `LabelHeight` (the text height in pixels, Null
// while the heights come from a field of the data).
struct EtichetteLayer {
    QString campo;
    bool attive = false;
    std::int32_t colore = 0;
    QString font;
    std::optional<double> altezza;
    int allineamentoOrizzontale = 0;
    int allineamentoVerticale = 0;

    bool operator==(const EtichetteLayer&) const = default;
};

// One row. Reading gives every stored value, Null as nothing; writing stores the symbol's
// fields by `tipoForma` and leaves the others Null whatever they hold.
struct StileLayer {
    QString layer;    // `Layer`
    QString gruppo;   // `Nome`
    QString percorso; // `Percorso`
    bool visibile = true;
    int tipoForma = 0; // written only; reading leaves it 0
    std::optional<std::int32_t> colore;
    std::optional<int> stile;
    std::optional<double> dimensione;
    std::optional<bool> contorno;
    std::optional<std::int32_t> coloreContorno;
    std::optional<EtichetteLayer> etichette; // a row without `LabelField` has none

    bool operator==(const StileLayer&) const = default;
};

// Which of the shape's fields a layer of that shape type keeps: the same on writing and on
// restoring a background.
bool ConservaDimensione(int tipoForma);
bool ConservaContorno(int tipoForma);

// Why the layers cannot all be stored, in words for the user naming the first one that cannot
// (a name empty or longer than 50 characters or the same as another's, letter case aside; a
// group empty or longer than 20; a path longer than 250); empty when they can.
QString ControllaStiliLayer(const std::vector<StileLayer>& stili);

// The layers that can be stored, in their order; the reason for each of the others is added
// to `problemi`.
std::vector<StileLayer> StiliMemorizzabili(const std::vector<StileLayer>& stili,
                                           QStringList& problemi);

// Replaces every row of `PF_LAYER` by one per layer, in one transaction: on any failure the
// table keeps its earlier rows. Throws Errore 5 with ControllaStiliLayer's text when a layer
// cannot be stored, and the database's errors.
void RiscriviPFLayer(db::Database& archivio, const std::vector<StileLayer>& stili);

// Every row, by ascending name.
std::vector<StileLayer> LeggiStiliPFLayer(db::Database& archivio);

// Whether storing the layers would change the table's rows: the layers that can be stored,
// each as the table would keep it (the fields of its shape type, sizes in single precision),
// against the rows read, names compared without regard to case.
bool StiliDaMemorizzare(const std::vector<StileLayer>& stili,
                        const std::vector<StileLayer>& memorizzati);

// The rows of the backgrounds (group "Sfondo"), by ascending name.
std::vector<StileLayer> LeggiSfondiPFLayer(db::Database& archivio);

// The row of a layer, sought by its name; nothing when there is none.
std::optional<StileLayer> CercaStileLayer(db::Database& archivio, const QString& layer);

} // namespace gravo
