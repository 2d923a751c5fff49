#include "app/core/filtro_tasti.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(FiltraTasto, CaratteriPerLetteraDiTipo) {
    constexpr auto A = EsitoTasto::Accetta;
    constexpr auto R = EsitoTasto::Rifiuta;
    constexpr auto S = EsitoTasto::CampoSuccessivo;
    struct Caso {
        char tipo;
        char16_t tasto;
        const char* testo;
        EsitoTasto esito;
    };
    const Caso casi[] = {
        {'a', 13, "", S},   {'M', 13, "", A},    {'D', 8, "1.5", A},    {'A', u'x', "", A},
        {'M', 22, "", A},   {'T', u'/', "", A},  {'T', u'7', "", A},    {'T', u'-', "", R},
        {'T', u'.', "", R}, {'D', u'.', "1", A}, {'D', u'.', "1.5", R}, {'D', u'-', "-1", R},
        {'D', u',', "", R}, {'C', u'-', "1", A}, {'I', u'.', "", R},    {'L', u'.', "", R},
        {'I', u'-', "", A}, {'S', u'x', "", R},  {'D', 22, "", R},      {'T', 22, "", R},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(FiltraTasto(QChar(c.tipo), QChar(c.tasto), QString::fromLatin1(c.testo)), c.esito)
            << c.tipo << " " << static_cast<int>(c.tasto) << " " << c.testo;
}

} // namespace
} // namespace gravo
