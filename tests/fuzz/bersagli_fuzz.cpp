#include "bersaglio_fuzz.h"

#include <array>

namespace gravo::fuzz {

namespace {

template <int Codice> Violazione Lettore(std::span<const std::uint8_t> dati) {
    return FuzzLettore(Codice, dati);
}

template <int Versione> Violazione Pregeo(std::span<const std::uint8_t> dati) {
    return FuzzPregeo(Versione, dati);
}

// The instrument readers by their reader code, then the other parsers.
constexpr std::array Bersagli = {
    BersaglioFuzz{"fc2", Lettore<1>},
    BersaglioFuzz{"memotop", Lettore<2>},
    BersaglioFuzz{"psion", Lettore<3>},
    BersaglioFuzz{"hp1000", Lettore<4>},
    BersaglioFuzz{"leica", Lettore<5>},
    BersaglioFuzz{"set4c", Lettore<6>},
    BersaglioFuzz{"geonik", Lettore<7>},
    BersaglioFuzz{"nikon", Lettore<8>},
    BersaglioFuzz{"geo", Lettore<9>},
    BersaglioFuzz{"scr", Lettore<10>},
    BersaglioFuzz{"trimble", Lettore<11>},
    BersaglioFuzz{"gts600", Lettore<12>},
    BersaglioFuzz{"pentax", Lettore<13>},
    BersaglioFuzz{"pregeo7", Pregeo<7>},
    BersaglioFuzz{"pregeo8", Pregeo<8>},
    BersaglioFuzz{"ini", FuzzIni},
    BersaglioFuzz{"versione3", FuzzVersione3},
    BersaglioFuzz{"dxf", FuzzDxf},
    BersaglioFuzz{"taf", FuzzTaf},
    BersaglioFuzz{"dis", FuzzDis},
    BersaglioFuzz{"shp", FuzzShapefile},
    BersaglioFuzz{"libretto", FuzzFileLibretto},
    BersaglioFuzz{"elaborazione", FuzzElaborazione},
    BersaglioFuzz{"archivio", FuzzArchivio},
};

} // namespace

std::span<const BersaglioFuzz> BersagliFuzz() {
    return Bersagli;
}

const BersaglioFuzz* TrovaBersaglio(std::string_view nome) {
    for (const BersaglioFuzz& bersaglio : Bersagli) {
        if (nome == bersaglio.nome)
            return &bersaglio;
    }
    return nullptr;
}

// Scanned by hand rather than by a regular expression: the check runs on every field of every
// input, and a match costs more than the rest of the check.
bool NumeroValido(const QString& testo) {
    QString normalizzato = testo.trimmed();
    const qsizetype virgola = normalizzato.indexOf(u',');
    if (virgola >= 0)
        normalizzato[virgola] = u'.';
    normalizzato.remove(u' ');
    // Read through a view: the text shares the stored one's memory, which a read through the
    // string itself would copy.
    const QStringView numero(normalizzato);
    if (numero.isEmpty())
        return true;
    const auto cifra = [&numero](qsizetype i) {
        return i < numero.size() && numero[i] >= u'0' && numero[i] <= u'9';
    };
    const auto cifre = [&](qsizetype& i) {
        const qsizetype inizio = i;
        while (cifra(i))
            ++i;
        return i - inizio;
    };
    const auto segno = [&numero](qsizetype& i) {
        if (i < numero.size() && (numero[i] == u'+' || numero[i] == u'-'))
            ++i;
    };
    qsizetype i = 0;
    segno(i);
    qsizetype mantissa = cifre(i);
    if (i < numero.size() && numero[i] == u'.') {
        ++i;
        mantissa += cifre(i);
    }
    if (mantissa == 0)
        return false;
    if (i < numero.size() && QStringLiteral("EeDd").contains(numero[i])) {
        ++i;
        segno(i);
        if (cifre(i) == 0)
            return false;
    }
    return i == numero.size();
}

} // namespace gravo::fuzz
