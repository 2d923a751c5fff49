#include "compute/core/coppie_dxf.h"

#include "app/core/coordinata_rilievo.h"
#include "platform/errore.h"
#include "platform/testo/file_testo.h"
#include "platform/testo/numeri_runtime.h"

#include <QDir>
#include <QLocale>
#include <cmath>
#include <limits>

namespace gravo {

namespace {

constexpr long NumeroOverflow = 6;
constexpr long NumeroFineFile = 62; // the old runtime's "Input past end of file"

QString U(const char* testo) {
    return QString::fromUtf8(testo);
}

QString Posizione(const QString& percorso, int riga) {
    return U("File DXF %1, riga %2: ").arg(QDir::toNativeSeparators(percorso)).arg(riga);
}

// The group code: the line's leading number, blanks ignored; 0 when it has none.
int CodiceGruppo(const QString& riga) {
    const double valore = Val(riga);
    if (std::fabs(valore) > std::numeric_limits<int>::max()) {
        return -1; // no code the command reads
    }
    return static_cast<int>(valore);
}

QString TestoEntita(const QString& valore) {
    return valore.left(LunghezzaTestoDxf).leftJustified(LunghezzaTestoDxf, u' ');
}

// Only lines and texts are read for their points: a point of another kind of entity (the
// huge extents some CAD programs write in their layouts) must not stop the reading.
bool ConPunti(const EntitaDxf& entita) {
    return entita.tipo == QLatin1String("LINE") || entita.tipo == QLatin1String("TEXT");
}

// The coordinate that a group code gives, or null.
std::int64_t* Coordinata(EntitaDxf& entita, int codice) {
    switch (codice) {
    case 10:
        return &entita.primo.x;
    case 20:
        return &entita.primo.y;
    case 11:
        return &entita.secondo.x;
    case 21:
        return &entita.secondo.y;
    default:
        return nullptr;
    }
}

// Takes one pair into the entity being collected.
void ApplicaCoppia(EntitaDxf& entita, int codice, const QString& valore) {
    if (codice == 8) {
        entita.layer = valore;
    } else if (codice == 1) {
        entita.testo = TestoEntita(valore);
    } else if (std::int64_t* coordinata = Coordinata(entita, codice);
               coordinata && ConPunti(entita)) {
        const double metri = Val(valore);
        if (!CoordinataRilievoAmmessa(metri)) {
            ErroreOverflow();
        }
        *coordinata = InDecimillesimi(metri);
    }
}

} // namespace

std::int64_t InDecimillesimi(double metri) {
    // nearbyint rounds in the default mode, to the nearest with a half to the even neighbour.
    const double decimillesimi = std::nearbyint(metri * DecimillesimiMetro);
    constexpr double limite = 9.2e18;
    if (!std::isfinite(decimillesimi) || std::fabs(decimillesimi) > limite) {
        ErroreOverflow();
    }
    return static_cast<std::int64_t>(decimillesimi);
}

std::vector<EntitaDxf> LeggiEntitaDxf(const QString& percorso) {
    const std::vector<RigaTesto> righe = LeggiFileTesto(percorso, Collegamento::SoloProprio);
    std::vector<EntitaDxf> entita;
    bool inEntita = false;
    bool inCorso = false;
    EntitaDxf corrente;
    for (size_t i = 0; i < righe.size(); i += 2) {
        if (i + 1 == righe.size()) {
            throw Errore(NumeroFineFile,
                         Posizione(percorso, righe[i].numero) +
                             U("il file termina dopo un codice di gruppo, senza il suo valore"));
        }
        const int codice = CodiceGruppo(righe[i].testo);
        const QString valore = righe[i + 1].testo.trimmed().toUpper();
        if (!inEntita) {
            inEntita = codice == 2 && valore == QLatin1String("ENTITIES");
            continue;
        }
        if (codice == 0) {
            if (inCorso) {
                entita.push_back(corrente);
            }
            corrente = EntitaDxf{valore, {}, {}, {}, {}};
            inCorso = true;
            continue;
        }
        try {
            ApplicaCoppia(corrente, codice, valore);
        } catch (const Errore&) {
            throw Errore(
                NumeroOverflow,
                Posizione(percorso, righe[i + 1].numero) +
                    U("coordinata fuori misura (%1): nessun rilievo "
                      "supera %2 m")
                        .arg(valore)
                        .arg(QLocale(QLocale::Italian)
                                 .toString(static_cast<qlonglong>(CoordinataMassimaRilievo))));
        }
    }
    return entita;
}

QString TestoBlocchiNonLetti(std::int64_t blocchi, const QString& percorsoDxf) {
    return QString::fromUtf8(BlocchiNonLetti)
        .arg(blocchi)
        .arg(QDir::toNativeSeparators(percorsoDxf));
}

} // namespace gravo
