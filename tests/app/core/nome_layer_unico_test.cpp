#include "app/core/nome_layer_unico.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace gravo {
namespace {

class MappaProva : public NomiLayer {
public:
    explicit MappaProva(QStringList nomi) : nomi_(std::move(nomi)) {}
    int ContaLayer() const override { return static_cast<int>(nomi_.size()); }
    QString NomeLayer(int posizione) const override { return nomi_.at(posizione); }

private:
    QStringList nomi_;
};

TEST(NomeLayerUnico, PrimoNomeLiberoConContatore) {
    struct Caso {
        QStringList mappa;
        const char* nome;
        const char* atteso;
    } casi[] = {
        {{}, "Sfondo", "Sfondo"},
        {{"Sfondo", "Sfondo_1"}, "Sfondo", "Sfondo_2"},
        // Found again only after a later layer took the new name: a whole pass is repeated.
        {{"Sfondo_1", "Sfondo"}, "Sfondo", "Sfondo_2"},
        {{"sfondo", "SFONDO"}, "Sfondo", "Sfondo"}, // letter case counts
        {{"Sfondo_1"}, "Sfondo", "Sfondo"},
        {{"Sfondo", "Sfondo_1", "Sfondo_2", "Sfondo_3"}, "Sfondo", "Sfondo_4"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(NomeLayerUnico(MappaProva(c.mappa), c.nome), c.atteso)
            << c.mappa.join(',').toStdString();
}

} // namespace
} // namespace gravo
