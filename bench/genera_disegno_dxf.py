#!/usr/bin/env python3
"""Writes a large R12 drawing in text form, the same bytes on every run, for timing the
entity list: `genera_disegno_dxf.py FILE [ENTITA]` (210 000 entities unless told, about 50 MB).

A survey drawing as the exports and the CAD users make them: points with their labels, lines,
circles and 3D polylines on twenty layers (some frozen or off), coordinates at Gauss-Boaga
size, lines ending in CR LF."""
import random
import sys

LAYER = [f"RILIEVO_{n:02d}" for n in range(20)]


def coppia(codice, valore):
    return f"{codice:>3}\r\n{valore}\r\n"


def tabella_layer():
    righe = [coppia(0, "SECTION"), coppia(2, "TABLES"), coppia(0, "TABLE"), coppia(2, "LAYER"),
             coppia(70, len(LAYER))]
    for n, nome in enumerate(LAYER):
        congelato = 1 if n % 7 == 3 else 0
        colore = -(n + 1) if n % 9 == 5 else n + 1
        righe += [coppia(0, "LAYER"), coppia(2, nome), coppia(70, congelato),
                  coppia(62, colore), coppia(6, "CONTINUOUS")]
    righe += [coppia(0, "ENDTAB"), coppia(0, "ENDSEC")]
    return "".join(righe)


def punto(caso, codice_x):
    x = 1_500_000 + caso.uniform(0, 5000)
    y = 5_000_000 + caso.uniform(0, 5000)
    z = caso.uniform(100, 400)
    return (coppia(codice_x, f"{x:.3f}") + coppia(codice_x + 10, f"{y:.3f}")
            + coppia(codice_x + 20, f"{z:.3f}"))


def entita(caso, n):
    layer = coppia(8, LAYER[n % len(LAYER)])
    genere = n % 5
    if genere == 0:
        return coppia(0, "POINT") + layer + punto(caso, 10)
    if genere == 1:
        return coppia(0, "LINE") + layer + punto(caso, 10) + punto(caso, 11)
    if genere == 2:
        return coppia(0, "CIRCLE") + layer + punto(caso, 10) + coppia(40, "0.500")
    if genere == 3:
        return (coppia(0, "TEXT") + layer + punto(caso, 10) + coppia(40, "1.800")
                + coppia(50, f"{caso.uniform(0, 360):.4f}") + coppia(1, f"P{n}"))
    vertici = "".join(coppia(0, "VERTEX") + layer + punto(caso, 10) + coppia(70, 32)
                      for _ in range(8))
    return (coppia(0, "POLYLINE") + layer + coppia(66, 1) + coppia(70, 8) + vertici
            + coppia(0, "SEQEND") + layer)


def main():
    percorso = sys.argv[1]
    quante = int(sys.argv[2]) if len(sys.argv) > 2 else 210_000
    caso = random.Random(20261214)
    with open(percorso, "w", encoding="cp1252", newline="") as disegno:
        disegno.write(coppia(0, "SECTION") + coppia(2, "HEADER") + coppia(9, "$ACADVER")
                      + coppia(1, "AC1009") + coppia(0, "ENDSEC"))
        disegno.write(tabella_layer())
        disegno.write(coppia(0, "SECTION") + coppia(2, "ENTITIES"))
        for n in range(quante):
            disegno.write(entita(caso, n))
        disegno.write(coppia(0, "ENDSEC") + coppia(0, "EOF"))


if __name__ == "__main__":
    main()
