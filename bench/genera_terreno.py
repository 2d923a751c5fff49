#!/usr/bin/env python3
"""Writes a surveyed terrain with breaklines, the same on every run, for timing the mesh
builder: `genera_terreno.py FILE PUNTI`.

A plot of about PUNTI points at Gauss-Boaga size: the shots of a survey spread about one every
5 m over a square, and breaklines (road edges, ditches, scarps) across it as chains of points
2.5 to 5 m apart, which never cross one another. Heights follow a gentle slope with a step at
each breakline. One item a line:
    P x y z                  a point
    L x1 y1 z1 x2 y2 z2      a fixed line between two of the points"""
import math
import random
import sys

PASSO = 5.0  # mean spacing of the shots (m)


def main():
    percorso = sys.argv[1]
    quanti = int(sys.argv[2])
    caso = random.Random(20261215 + quanti)
    lato = PASSO * math.sqrt(quanti)
    x0, y0 = 1_520_000.0, 5_030_000.0

    # Breaklines: wavy curves from west to east in bands of their own, so that none crosses
    # another; about a tenth of the points lie on them.
    bande = max(2, round(quanti * 0.1 * PASSO / lato))
    altezza_banda = lato / bande
    ampiezza = altezza_banda * 0.25
    linee = []
    for b in range(bande):
        centro = (b + 0.5) * altezza_banda
        fase = caso.uniform(0, 2 * math.pi)
        onda = caso.uniform(lato / 6, lato / 2)
        vertici = []
        x = 0.0
        while x <= lato:
            vertici.append((x, centro + ampiezza * math.sin(x / onda * 2 * math.pi + fase)))
            x += caso.uniform(PASSO * 0.5, PASSO)
        linee.append(vertici)

    def quota(x, y):
        gradino = sum(1.5 for c in range(bande) if y > (c + 0.5) * altezza_banda)
        return 120.0 + 0.03 * x - 0.02 * y + 2.0 * math.sin(x / 37.0) * math.cos(y / 53.0) + gradino

    punti = [p for vertici in linee for p in vertici]
    vicino_a_linea = set()
    for vertici in linee:
        for x, y in vertici:
            vicino_a_linea.add((int(x // PASSO), int(y // PASSO)))
    # The shots: a jittered grid, leaving out the cells a breakline runs through.
    passi = int(lato // PASSO)
    celle = [(i, j) for i in range(passi) for j in range(passi) if (i, j) not in vicino_a_linea]
    caso.shuffle(celle)
    for i, j in celle[: max(0, quanti - len(punti))]:
        punti.append(((i + caso.uniform(0.1, 0.9)) * PASSO, (j + caso.uniform(0.1, 0.9)) * PASSO))
    # Shots in the order a surveyor takes them, row by row; the breaklines first.
    inizio_rilievo = sum(len(v) for v in linee)
    punti[inizio_rilievo:] = sorted(punti[inizio_rilievo:], key=lambda p: (int(p[1] // PASSO), p[0]))

    with open(percorso, "w", encoding="ascii") as uscita:
        for x, y in punti:
            uscita.write(f"P {x0 + x:.3f} {y0 + y:.3f} {quota(x, y):.3f}\n")
        for vertici in linee:
            for (xa, ya), (xb, yb) in zip(vertici, vertici[1:]):
                uscita.write(f"L {x0 + xa:.3f} {y0 + ya:.3f} {quota(xa, ya):.3f} "
                             f"{x0 + xb:.3f} {y0 + yb:.3f} {quota(xb, yb):.3f}\n")


if __name__ == "__main__":
    main()
