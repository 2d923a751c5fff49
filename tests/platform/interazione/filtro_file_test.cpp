#include "platform/interazione/filtro_file.h"

#include <gtest/gtest.h>

namespace gravo {
namespace {

TEST(FiltriDialogo, CoppieDelProgrammaInFiltriDiQt) {
    struct Caso {
        const char* filtro;
        QStringList attesi;
    } casi[] = {
        {"Descrizione (*.est)|*.est|Altro|*.*", {"Descrizione (*.est)", "Altro (*.*)"}},
        // the description's spelling is kept when its patterns are the same in another case
        {"Formato Leica TPS 1100 (*.GSI)|*.gsi", {"Formato Leica TPS 1100 (*.GSI)"}},
        {"Tutti i file (*.*)|*.*", {"Tutti i file (*.*)"}},
        // ";" separates patterns in the program's text, a blank in Qt's
        {"Disegni (*.dxf;*.dwg)|*.dxf;*.dwg", {"Disegni (*.dxf *.dwg)"}},
        // a parenthesis that shows other patterns stays text; Qt reads the last one
        {"Archivio (vecchio)|*.mdb", {"Archivio (vecchio) (*.mdb)"}},
        {"|*.txt", {"(*.txt)"}},
        {"Senza modelli||Testo|*.txt|Incompleto", {"Testo (*.txt)"}},
        {"", {}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(FiltriDialogo(QString::fromUtf8(c.filtro)), c.attesi) << c.filtro;
}

} // namespace
} // namespace gravo
