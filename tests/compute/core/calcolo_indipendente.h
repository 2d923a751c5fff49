// An independent computation of the fixture traverse (lavoro_poligonale_prova.h), written from
// the surveying alone to check the golden listing: every station's circle orientation carried
// from the opening tie-in, the angular error as the difference of the carried and the known
// orientation of the last station, Bowditch's rule on the closure vector, elevations from
// s cos z. The tie-in is solved by iterating on the station's position rather than by the sine
// rule. Mode "I" only.
#pragma once

#include "compute/core/poligonale_sintetica.h"
#include "platform/db/database.h"

#include <cmath>
#include <map>
#include <vector>

namespace gravo::prova::indipendente {

inline double Rad(double gon) {
    return gon * PiGrecoProva / 200.0;
}

inline double Norma(double gon) {
    gon = std::fmod(gon, 400.0);
    return gon < 0 ? gon + 400 : gon;
}

inline double AzimutDa(double dx, double dy) {
    return Norma(std::atan2(dy, dx) * 200.0 / PiGrecoProva);
}

// A reading at a station: prism height, slope distance, zenith angle, circle reading.
struct Lettura {
    double hp = 0, s = 0, z = 0, hz = 0;
    double orizzontale() const { return s * std::sin(Rad(z)); }
    // Rise from the station's ground mark to the target's, with the station's instrument height.
    double salita(double hs) const { return hs - hp + s * std::cos(Rad(z)); }
};

struct Punto {
    double x = 0, y = 0, z = 0;
};

// The circle orientation of a station that reads a PF at (hzPF, dPF) and the trig at hzTrig:
// the station lies dPF from the PF, opposite the direction it reads; the orientation is the
// one for which its reading of the trig points at the trig.
inline double Orientamento(Punto pf, Punto trig, double hzPF, double hzTrig, double dPF) {
    double o = AzimutDa(trig.x - pf.x, trig.y - pf.y) - hzTrig;
    for (int k = 0; k < 100; ++k) {
        const double sx = pf.x - dPF * std::cos(Rad(hzPF + o));
        const double sy = pf.y - dPF * std::sin(Rad(hzPF + o));
        o = AzimutDa(trig.x - sx, trig.y - sy) - hzTrig;
    }
    return Norma(o);
}

struct StazioneCalcolata {
    QString nome;
    Punto p;
    double orientamento = 0; // after the angular compensation for traverse stations
    double hs = 0;
};

struct PuntoCalcolato {
    QString stazione, nome;
    double distanza = 0, azimut = 0;
    Punto p;
};

struct Risultati {
    std::vector<double> azimutLati, lunghezze; // legs 1 to N + 1
    double erroreAngolare = 0, tolleranzaAngolare = 0;
    double erroreX = 0, erroreY = 0, erroreLineare = 0, tolleranzaLineare = 0;
    std::vector<StazioneCalcolata> stazioni; // 1 to N, then the closing PF
    std::vector<StazioneCalcolata> vertici;
    std::vector<PuntoCalcolato> punti;
};

namespace dettaglio {

inline double Numero(const db::Recordset& rs, const QString& campo) {
    return rs.Fields(campo).Value().toString().toDouble();
}

inline double Numero(const db::Recordset& rs, const char* campo) {
    return Numero(rs, QString::fromLatin1(campo));
}

inline Lettura LetturaDa(const db::Recordset& rs, const char* prefisso) {
    const QString p = QString::fromLatin1(prefisso);
    const auto n = [&](const char* c) { return Numero(rs, p + QString::fromLatin1(c)); };
    return Lettura{n("H_Prisma"), n("Distanza"), n("Zh/Disl"), n("Azimut")};
}

struct Stazione {
    QString nome;
    double hs = 0;
    Lettura indietro, avanti;
};

struct Isolato {
    QString lancio, nome;
    double hs = 0;
    Lettura avanti, indietro;
};

struct Estremo {
    Punto pf, trig;
    double hzPF = 0, hzTrig = 0, dPF = 0;
};

inline db::Recordset Righe(const db::Database& lavoro, const char* tabella) {
    return lavoro.OpenRecordset(
        QStringLiteral("SELECT * FROM \"%1\" ORDER BY Chiave").arg(QString::fromLatin1(tabella)),
        db::dbOpenSnapshot);
}

inline double Piega(double gon) { // into (-200, 200]
    gon = Norma(gon);
    return gon > 200 ? gon - 400 : gon;
}

} // namespace dettaglio

inline Risultati Calcola(const db::Database& lavoro) {
    using namespace dettaglio;
    std::vector<Estremo> estremi;
    for (db::Recordset rs = Righe(lavoro, "Fuori_centro"); !rs.Eof(); rs.MoveNext()) {
        estremi.push_back({{Numero(rs, "X PF"), Numero(rs, "Y PF")},
                           {Numero(rs, "X Trig"), Numero(rs, "Y Trig")},
                           Numero(rs, "Hz PF"),
                           Numero(rs, "Hz Trig"),
                           Numero(rs, "Distanza dal PF")});
    }
    std::vector<Stazione> st(1);
    for (db::Recordset rs = Righe(lavoro, "Poligonale"); !rs.Eof(); rs.MoveNext()) {
        st.push_back({rs.Fields(QStringLiteral("Vertice")).Value().toString(),
                      Numero(rs, "H_Strum"), LetturaDa(rs, "I_"), LetturaDa(rs, "A_")});
    }
    const int n = static_cast<int>(st.size()) - 1;
    Risultati r;

    // Orientations carried from the opening tie-in; leg i arrives at station i.
    std::vector<double> o(n + 1), az(n + 2), lung(n + 2), salita(n + 1);
    const Estremo &a = estremi[0], &c = estremi[1];
    o[1] = Orientamento(a.pf, a.trig, a.hzPF, a.hzTrig, a.dPF);
    az[1] = Norma(a.hzPF + o[1] + 200);
    lung[1] = a.dPF;
    for (int i = 1; i < n; ++i) {
        az[i + 1] = Norma(st[i].avanti.hz + o[i]);
        o[i + 1] = Norma(az[i + 1] + 200 - st[i + 1].indietro.hz);
        lung[i + 1] = (st[i].avanti.orizzontale() + st[i + 1].indietro.orizzontale()) / 2;
        salita[i + 1] =
            (st[i].avanti.salita(st[i].hs) - st[i + 1].indietro.salita(st[i + 1].hs)) / 2;
    }
    az[n + 1] = Norma(c.hzPF + o[n]);
    lung[n + 1] = c.dPF;
    r.azimutLati.assign(az.begin() + 1, az.end());
    r.lunghezze.assign(lung.begin() + 1, lung.end());
    const double e = Piega(o[n] - Orientamento(c.pf, c.trig, c.hzPF, c.hzTrig, c.dPF));
    r.erroreAngolare = e;
    r.tolleranzaAngolare = 0.04 * std::sqrt(n + 2.0);

    // Bowditch: each leg takes the closure vector back in proportion to its length.
    double somma = 0, sx = 0, sy = 0;
    std::vector<double> dx(n + 2), dy(n + 2);
    for (int i = 1; i <= n + 1; ++i) {
        const double azc = az[i] - i * e / (n + 2);
        dx[i] = lung[i] * std::cos(Rad(azc));
        dy[i] = lung[i] * std::sin(Rad(azc));
        sx += dx[i];
        sy += dy[i];
        somma += lung[i];
    }
    const double wx = sx - (c.pf.x - a.pf.x), wy = sy - (c.pf.y - a.pf.y);
    r.erroreX = (sx >= 0 ? 1 : -1) * wx;
    r.erroreY = (sy >= 0 ? 1 : -1) * wy;
    r.erroreLineare = std::hypot(wx, wy);
    r.tolleranzaLineare = 0.08 * std::sqrt(somma);

    // Elevations relative to station 1, then referred to the benchmark read from a station.
    std::vector<double> quota(n + 1);
    for (int i = 2; i <= n; ++i) {
        quota[i] = quota[i - 1] + salita[i];
    }
    Punto corrente = a.pf;
    for (int i = 1; i <= n + 1; ++i) {
        corrente.x += dx[i] - wx * lung[i] / somma;
        corrente.y += dy[i] - wy * lung[i] / somma;
        StazioneCalcolata s;
        s.nome = i <= n ? st[i].nome : QStringLiteral(" P.F. chiusura");
        s.p = corrente;
        s.p.z = i <= n ? quota[i] : 0;
        s.orientamento = i <= n ? o[i] - (i + 1) * e / (n + 2) : 0;
        s.hs = i <= n ? st[i].hs : 0;
        r.stazioni.push_back(s);
    }
    std::map<QString, StazioneCalcolata> perNome;
    std::map<QString, double> orientamentoLibero; // before the angular compensation
    for (int i = 1; i <= n; ++i) {
        perNome[st[i].nome.toUpper()] = r.stazioni[i - 1];
        orientamentoLibero[st[i].nome.toUpper()] = o[i];
    }

    for (db::Recordset rs = Righe(lavoro, "Vertici_isolati"); !rs.Eof(); rs.MoveNext()) {
        Isolato v{rs.Fields(QStringLiteral("Lanciato_da")).Value().toString().toUpper(),
                  rs.Fields(QStringLiteral("Vertice")).Value().toString(), Numero(rs, "H_Strum"),
                  LetturaDa(rs, "A_"), LetturaDa(rs, "I_")};
        const StazioneCalcolata& base = perNome.at(v.lancio);
        const double azimut = Norma(v.avanti.hz + orientamentoLibero.at(v.lancio));
        const double d = (v.avanti.orizzontale() + v.indietro.orizzontale()) / 2;
        StazioneCalcolata s;
        s.nome = v.nome;
        s.p = {base.p.x + d * std::cos(Rad(azimut)), base.p.y + d * std::sin(Rad(azimut)),
               base.p.z + (v.avanti.salita(base.hs) - v.indietro.salita(v.hs)) / 2};
        s.orientamento = Norma(azimut + 200 - v.indietro.hz);
        s.hs = v.hs;
        perNome[v.nome.toUpper()] = s;
        orientamentoLibero[v.nome.toUpper()] = s.orientamento;
        r.vertici.push_back(s);
    }

    double scostamento = 0;
    std::vector<PuntoCalcolato> punti;
    for (db::Recordset rs = Righe(lavoro, "Punti_battuti"); !rs.Eof(); rs.MoveNext()) {
        const QString stazione = rs.Fields(QStringLiteral("Vertice")).Value().toString().toUpper();
        const QString nome = rs.Fields(QStringLiteral("Punto")).Value().toString();
        const QString descrizione = rs.Fields(QStringLiteral("Descrizione")).Value().toString();
        const Lettura l = LetturaDa(rs, "");
        if (nome.isEmpty() || descrizione.contains(u'#') || !perNome.count(stazione)) {
            continue;
        }
        const StazioneCalcolata& base = perNome.at(stazione);
        if (descrizione.startsWith(QStringLiteral("*cq"))) {
            const double nota = descrizione.mid(3).replace(u',', u'.').toDouble();
            scostamento = nota - (base.p.z + l.salita(base.hs));
        }
        PuntoCalcolato p{stazione, nome, l.orizzontale(), Norma(l.hz + base.orientamento), {}};
        p.p = {base.p.x + p.distanza * std::cos(Rad(p.azimut)),
               base.p.y + p.distanza * std::sin(Rad(p.azimut)), base.p.z + l.salita(base.hs)};
        punti.push_back(p);
    }
    for (StazioneCalcolata& s : r.stazioni) {
        s.p.z += s.nome.startsWith(u' ') ? 0 : scostamento; // the closing PF has no elevation
    }
    for (StazioneCalcolata& s : r.vertici) {
        s.p.z += scostamento;
    }
    for (PuntoCalcolato& p : punti) {
        p.p.z += scostamento;
    }
    r.punti = punti;
    return r;
}

} // namespace gravo::prova::indipendente
