// Readings of a traverse made from the true positions of its points, as a surveyor would take
// them: every station with its own circle orientation, readings rounded to the instrument's
// resolution (0.1 mgon, 1 mm). The traverse computation must give the true positions back.
// Written from plane geometry alone (atan2 and hypot), apart from the program's code.
#pragma once

#include "support/lavoro_prova.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <vector>

namespace gravo::prova {

struct PuntoVero {
    QString nome;
    double x = 0.0, y = 0.0, z = 0.0;
};

struct StazioneVera {
    PuntoVero punto;
    double orientamento = 0.0; // azimuth = circle reading + orientamento, gon
    double altezza = 1.5;      // instrument height
};

inline constexpr double PiGrecoProva = 3.141592654;

inline double Azimut(const PuntoVero& da, const PuntoVero& a) {
    double gon = std::atan2(a.y - da.y, a.x - da.x) * 200.0 / PiGrecoProva;
    return gon < 0 ? gon + 400 : gon;
}

inline double Orizzontale(const PuntoVero& da, const PuntoVero& a) {
    return std::hypot(a.x - da.x, a.y - da.y);
}

inline QString Angolo(double gon) {
    gon = std::fmod(gon, 400.0);
    return QString::number(gon < 0 ? gon + 400 : gon, 'f', 4);
}

inline QString Metri(double m) {
    return QString::number(m, 'f', 3);
}

// The circle reading of `a` from station `da`.
inline double Lettura(const StazioneVera& da, const PuntoVero& a) {
    return Azimut(da.punto, a) - da.orientamento;
}

// Prism height, distance, zenith angle (mode "I") or height difference, circle reading.
inline QStringList Letture(const StazioneVera& da, const PuntoVero& a, double prisma, bool modoI,
                           double erroreDistanza = 0, double erroreDislivello = 0) {
    const double d = Orizzontale(da.punto, a) + erroreDistanza;
    const double salita = (a.z + prisma) - (da.punto.z + da.altezza) + erroreDislivello;
    if (!modoI) {
        return {Metri(prisma), Metri(d), Metri(salita), Angolo(Lettura(da, a))};
    }
    const double zenit = std::atan2(d, salita) * 200.0 / PiGrecoProva;
    return {Metri(prisma), Metri(std::hypot(d, salita)), Angolo(zenit), Angolo(Lettura(da, a))};
}

struct FuoriCentroVero {
    PuntoVero pf, trig;
};

// Writes the tie-ins and the stations of the traverse into the job.
inline void ScriviPoligonale(db::Database& lavoro, const FuoriCentroVero& apertura,
                             const FuoriCentroVero& chiusura,
                             const std::vector<StazioneVera>& stazioni, bool modoI) {
    const auto fuoriCentro = [&](int chiave, const FuoriCentroVero& f, const StazioneVera& s) {
        ScriviFuoriCentro(lavoro, chiave, f.pf.nome, f.trig.nome,
                          {Metri(f.trig.x), Metri(f.pf.x), Metri(f.trig.y), Metri(f.pf.y),
                           Angolo(Lettura(s, f.pf)), Angolo(Lettura(s, f.trig)),
                           Metri(Orizzontale(s.punto, f.pf))});
    };
    fuoriCentro(1, apertura, stazioni.front());
    fuoriCentro(2, chiusura, stazioni.back());
    const double prisma = 1.3;
    for (size_t i = 0; i < stazioni.size(); ++i) {
        QStringList numeri{Metri(stazioni[i].altezza)};
        numeri += i > 0 ? Letture(stazioni[i], stazioni[i - 1].punto, prisma, modoI)
                        : QStringList{"", "", "", ""};
        numeri += i + 1 < stazioni.size()
                      ? Letture(stazioni[i], stazioni[i + 1].punto, prisma, modoI)
                      : QStringList{"", "", "", ""};
        AggiungiStazione(lavoro, stazioni[i].punto.nome, numeri);
    }
}

} // namespace gravo::prova
