/*
 * Finds a free layer name by trying suffixes in turn, scanning the map's names for each: with "A"
 * and "A_1" taken, "A" becomes "A_2".
 */
#include "app/core/nome_layer_unico.h"

namespace gravo {

namespace {
bool NomeUsato(const NomiLayer& mappa, const QString& nome) {
    for (int i = 0; i < mappa.ContaLayer(); ++i)
        if (mappa.NomeLayer(i) == nome)
            return true;
    return false;
}
} // namespace

QString NomeLayerUnico(const NomiLayer& mappa, const QString& nomeLayer) {
    QString nome = nomeLayer;
    for (int n = 1; NomeUsato(mappa, nome); ++n)
        nome = nomeLayer + QLatin1Char('_') + QString::number(n);
    return nome;
}

} // namespace gravo
