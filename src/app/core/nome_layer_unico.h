// A name for a map layer that no other layer of the map bears: background layers added to the
// fiducial points' map may come from files of the same name.
#pragma once

#include <QString>

namespace gravo {

// What the rule needs of a map: the names of its layers, first to last.
class NomiLayer {
public:
    virtual ~NomiLayer() = default;
    virtual int ContaLayer() const = 0;
    virtual QString NomeLayer(int posizione) const = 0;
};

// The name for a layer about to be added (not yet among the map's layers): its own name when
// free, otherwise the name followed by "_1", "_2"... the first that is free. Letter case
// counts.
QString NomeLayerUnico(const NomiLayer& mappa, const QString& nomeLayer);

} // namespace gravo
