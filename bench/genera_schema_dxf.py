#!/usr/bin/env python3
"""Writes the inputs of `gravo-bench schema-dxf`: a PREGEO field book and the points grid of its
survey sketch, and what a correct drawing of them holds.

    genera_schema_dxf.py BOOK POINTS EXPECTED N_POINTS

BOOK: record lines (Windows-1252, CR LF): header, parameters, 100 stations each sighting the
next station and one of three fiducial points, the three fiducial point records and line-list
records of every code over the first points. POINTS: one point a line, id TAB east TAB north
TAB height, on PREGEO's local coordinates within a 2 km square (the sketch's table holds
millimetres in 32 bits, so national-grid north is refused); every fifth height is 0. The
stations and fiducial points are among the points; one boundary and one connection name a
point that is not. EXPECTED: the entities of the drawing by kind and layer (frame and titles
excepted), one "KIND/LAYER COUNT" a line, as ezdxf counts them.
"""
import random
import sys

STAZIONI = 100
FIDUCIALI = ["PF01/0012/H501", "PF02/0012/H501", "PF03/0012/H501"]
CODICI = ["RD", "VP", "N", "V", "R", "ND"]


def main():
    libro, punti, attesi, quanti = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    caso = random.Random(48)
    stazioni = ["%d00" % (i + 1) for i in range(STAZIONI)]
    altri = quanti - STAZIONI - len(FIDUCIALI)
    nomi = stazioni + FIDUCIALI + ["P%d" % (10000 + i) for i in range(altri)]
    righe_punti = []
    quote_non_nulle = {"stazione": 0, "altro": 0}
    for i, nome in enumerate(nomi):
        est = 10000 + caso.uniform(0, 2000)
        nord = 20000 + caso.uniform(0, 2000)
        quota = 0.0 if i % 5 == 0 else round(caso.uniform(50, 450), 3)
        righe_punti.append("%s\t%.3f\t%.3f\t%.3f" % (nome, est, nord, quota))
        if quota != 0:
            quote_non_nulle["stazione" if i < STAZIONI + len(FIDUCIALI) else "altro"] += 1

    record = ["0|15032024|123456|H501|0012|", "9|2|1|"]
    for s, stazione in enumerate(stazioni):
        record.append("1|%s|1.500||" % stazione)
        prossima = stazioni[(s + 1) % STAZIONI]
        record.append("2|%s|10.0000|100.0000|50.000||" % prossima)
        record.append("2|%s|20.0000|100.0000|50.000||" % FIDUCIALI[s % 3])
        for k in range(20):
            record.append("2|P%d|%d.0000|100.0000|25.000||" % (10000 + s * 20 + k, k))
    record.append("2|99900|30.0000|100.0000|50.000||")  # a station missing from the points
    for f in FIDUCIALI:
        record.append("8|%s|||" % f)
    linee = 0
    for b in range(400):
        a, c = 10000 + 2 * b, 10000 + 2 * b + 1
        record.append("7|2|P%d|P%d|%s|" % (a, c, CODICI[b % len(CODICI)]))
        linee += 1
    record.append("7|1|P10900|PV|")
    record.append("7|1|P10901|PD|")
    record.append("7|2|P10902|P99999|V|")  # a boundary to a point that is not there

    with open(libro, "w", encoding="cp1252", newline="") as f:
        f.write("".join(r + "\r\n" for r in record))
    with open(punti, "w", encoding="cp1252", newline="") as f:
        f.write("".join(r + "\n" for r in righe_punti))

    # Connections: each station to the next (a ring: 100 distinct pairs) and to its fiducial
    # point (100 more); the one to 99900 is dropped by the filter, since 99900 is no station.
    # Fiducial sides: a triangle.
    conteggi = {
        "POINT/PT": quanti,
        "CIRCLE/PT": STAZIONI + len(FIDUCIALI),
        "TEXT/DSST": STAZIONI + len(FIDUCIALI),
        "TEXT/DSPT": altri,
        "TEXT/DSQT": quote_non_nulle["stazione"] + quote_non_nulle["altro"],
        "LINE/LINEE": 3 + STAZIONI + STAZIONI + linee,
        "POLYLINE/LINEE": 1,
        "CIRCLE/LINEE": 1,
    }
    with open(attesi, "w") as f:
        f.write("".join("%s %d\n" % (k, v) for k, v in sorted(conteggi.items())))


if __name__ == "__main__":
    main()
