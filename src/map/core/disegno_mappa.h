// A DXF drawing as the map reads it, before it is placed: the entities of the drawing and of
// its blocks in their own coordinates, the layers CAD does not draw. Names, layers and colours
// are held once, by index into the drawing's table of names.
#pragma once

#include "map/core/forme_disegno.h"

#include <QPointF>
#include <QSet>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace gravo {

using Tratto = FormaDisegno;

struct TestoPosto {
    QPointF punto;
    double altezza = 0;
    double rotazione = 0; // degrees
    int orizzontale = 0;
    int verticale = 0;
    double larghezza = 1;
    QString testo;
};

struct Inserimento {
    QString blocco; // upper case
    QPointF punto;
    double sx = 1;
    double sy = 1;
    double gradi = 0;
};

struct Tralasciata {
    int tipo = 0; // its kind's name, in the drawing's table of names
};

struct Entita {
    int layer = 0;  // in the drawing's table of names
    int colore = 0; // likewise
    std::variant<Tratto, TestoPosto, Inserimento, Tralasciata> forma;
};

struct Blocco {
    QPointF base;
    std::vector<Entita> entita;
};

// The names and colours of a drawing, each text decoded once: entities refer to them by index.
// A value of the drawing as text: UTF-8 from R2007 on, else the code page (1252 here).
QString Decodifica(std::string_view testo, bool utf8);

class Nomi {
public:
    Nomi() : testi_(1) { ultima_ = &*indici_.emplace(std::string(), 0).first; } // "" is 0
    // The last name found points into the table: a copy would point into the original's.
    Nomi(const Nomi&) = delete;
    Nomi& operator=(const Nomi&) = delete;
    Nomi(Nomi&&) = default;
    Nomi& operator=(Nomi&&) = default;

    // An entity's layer is most often the one before: that one is found without a hash. A
    // name is looked up as the drawing's bytes, copied only the first time it is met.
    int Indice(std::string_view testo, bool utf8) {
        if (testo == ultima_->first)
            return ultima_->second;
        auto voce = indici_.find(testo);
        if (voce == indici_.end()) {
            voce = indici_.emplace(std::string(testo), static_cast<int>(testi_.size())).first;
            testi_.push_back(Decodifica(testo, utf8));
        }
        ultima_ = &*voce;
        return voce->second;
    }
    const QString& Testo(int indice) const { return testi_[static_cast<size_t>(indice)]; }
    int Numero() const { return static_cast<int>(testi_.size()); }

private:
    // Looked up by a view of the drawing's bytes, with no string made for the look-up.
    struct HashTesto {
        using is_transparent = void;
        size_t operator()(std::string_view testo) const {
            return std::hash<std::string_view>{}(testo);
        }
    };

    std::unordered_map<std::string, int, HashTesto, std::equal_to<>> indici_;
    std::vector<QString> testi_;
    const std::pair<const std::string, int>* ultima_; // the last name looked up
};

struct DisegnoMappa {
    std::vector<Entita> principali;
    std::unordered_map<QString, Blocco> blocchi; // by name in upper case
    QSet<QString> nascosti; // the layers CAD does not draw (frozen, off), upper case
    Nomi nomi;

    // Whether the layer of that name (its index) is one of `nascosti`: each name is looked up
    // once, as the layers stand when it is first asked about.
    bool Nascosto(int layer) {
        if (static_cast<size_t>(layer) >= nascosto_.size())
            ConosciNascosti();
        return nascosto_[static_cast<size_t>(layer)];
    }

private:
    void ConosciNascosti();

    std::vector<bool> nascosto_; // by name, for the names asked about so far
};

// Reads the drawing pair by pair: the LAYER table, the blocks and the entities (those of paper
// space left out); the kinds the map draws read as shapes and texts, an MTEXT as one text per
// line, the other kinds kept by name to be counted. Throws the errors of LettoreCoppieDxf and
// Errore 62 for a drawing without its closing "0"/"EOF".
DisegnoMappa LeggiDisegnoDxf(const QString& percorso);

// Hands over the drawing's own entities just read (one entity, or the lines of an MTEXT) to be
// placed at once; false when they cannot be yet (an insert of a block not read so far).
using PosaEntita = std::function<bool(std::vector<Entita>&)>;

// As above, into `disegno`; once the layers are read, the drawing's own entities go to `posa`
// as they are read, so a large drawing is never held twice. From the first that `posa`
// refuses on (or when the entities come before the layers), they are kept in
// `disegno.principali`, in their order, to be placed after the reading.
void LeggiDisegnoDxf(const QString& percorso, DisegnoMappa& disegno, const PosaEntita& posa);

} // namespace gravo
