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
        int posizione = -1; // where the key goes; -1: at the end of the text
    };
    const Caso casi[] = {
        {'a', 13, "", S},
        {'M', 13, "", A},
        {'D', 8, "1.5", A},
        {'A', u'x', "", A},
        {'M', 22, "", A},
        {'T', u'/', "", A},
        {'T', u'7', "", A},
        {'T', u'-', "", R},
        {'T', u'.', "", R},
        {'D', u'.', "1", A},
        {'D', u'.', "1.5", R},
        {'D', u'-', "-1", R},
        // "," is the decimal point of every decimal number, counted with "."; a whole number
        // takes neither.
        {'D', u',', "", A},
        {'S', u',', "12", A},
        {'D', u',', "1.5", R},
        {'D', u'.', "1,5", R},
        {'C', u',', "1,", R},
        {'L', u',', "-235", R},
        {'T', u',', "12", R},
        {'I', u'.', "", R},
        {'L', u'.', "", R},
        {'I', u'-', "", A},
        {'S', u'x', "", R},
        {'D', 22, "", R},
        {'T', 22, "", R},
        // The editing shortcuts' control characters type nothing: the box acts on them.
        {'D', 1, "1.5", A},  // Ctrl+A
        {'L', 3, "12", A},   // Ctrl+C
        {'S', 24, "1.5", A}, // Ctrl+X
        {'T', 26, "1/", A},  // Ctrl+Z
        // "-" signs a number only at its start: never after a digit ("1-2"), nor before the
        // decimal point inside it; at the start of a typed number it is welcome.
        {'C', u'-', "1", R},
        {'C', u'-', "1", A, 0},
        {'D', u'-', "12.5", R, 2},
        {'D', u'-', "12.5", A, 0},
        {'A', u'-', "1", A},
    };
    for (const Caso& c : casi) {
        const QString testo = QString::fromLatin1(c.testo);
        EXPECT_EQ(FiltraTasto(QChar(c.tipo), QChar(c.tasto), testo,
                              c.posizione < 0 ? testo.size() : c.posizione),
                  c.esito)
            << c.tipo << " " << static_cast<int>(c.tasto) << " " << c.testo << " " << c.posizione;
    }
}

// A paste is the typing of its characters over the selection: what a key would be refused is
// dropped, and "-" and "." count once across the text as it grows.
TEST(FiltraIncolla, ComeBattutoCarattereDopoCarattere) {
    struct Caso {
        char tipo;
        const char* incollato;
        const char* testo;
        int inizio;
        int lunghezza;
        const char* accettato;
        bool rifiutati;
    };
    const Caso casi[] = {
        {'D', "12.5", "", 0, 0, "12.5", false},
        {'D', "1.2.3", "", 0, 0, "1.23", true},
        {'D', "-4.5", "0.1", 0, 3, "-4.5", false},
        {'D', ".5", "0.1", 2, 1, "5", true}, // the "." of the text counts, as for a key
        {'D', "0,03", "", 0, 0, "0.03", false},
        {'S', "1.234,5", "", 0, 0, "1.2345", true}, // with a point the commas group thousands
        {'D', "1\t2", "", 0, 0, "12", true},
        {'I', "12.5", "", 0, 0, "", true},
        {'L', "-235,5", "7", 0, 1, "", true},
        {'T', "12/03/2020", "", 0, 0, "12/03/2020", false},
        {'T', "12-03-2020", "", 0, 0, "12032020", true},
        {'D', "7.25\r\n", "", 0, 0, "7.25", false}, // a copied cell's line end
        {'A', "riga uno\r\nriga due", "x", 1, 0, "riga uno", false},
        {'M', "riga uno\r\nriga due", "", 0, 0, "riga uno\nriga due", false},
        {'D', "abc", "1", 1, 0, "", true},
        {'D', "1-2", "", 0, 0, "12", true},   // the "-" after a digit dropped
        {'D', "-5", "12", 2, 0, "5", true},   // pasted after the text: no sign there
        {'D', "-5", "12", 0, 0, "-5", false}, // before it: the number's sign
    };
    for (const Caso& c : casi) {
        const EsitoIncolla esito =
            FiltraIncolla(QChar(c.tipo), QString::fromLatin1(c.incollato),
                          QString::fromLatin1(c.testo), c.inizio, c.lunghezza);
        EXPECT_EQ(esito.accettato, QString::fromLatin1(c.accettato))
            << c.tipo << " " << c.incollato;
        EXPECT_EQ(esito.rifiutati, c.rifiutati) << c.tipo << " " << c.incollato;
    }
}

} // namespace
} // namespace gravo
