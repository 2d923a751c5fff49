#!/usr/bin/env python3
"""Writes a field-book workspace for the survey sketch's benchmark, and the rows a correct
sketch stores.

    genera_schizzo.py CARTELLA [PUNTI] [STAZIONI] [CONFINI]

Into CARTELLA: `coordinate.txt` (the points grid as the workspace stores it: one line per row,
cells joined by TAB, CR LF), `libretto.txt` (the book: type code, TAB, fields), and
`ord.csv` and `ent.csv`, the rows of the sketch's point and entity tables worked out here
from the rules of the sketch (text height 3, so the frames lie 6 m apart), not by the program.

The book: a traverse of STAZIONI stations (ids 100, 200, ...) each sighting the next and three
surveyed points; three fiducial points; CONFINI boundaries between surveyed points with codes
of every colour and line style, one in a hundred ending on a point that is not surveyed.
"""
import csv
import math
import os
import sys

ALTEZZA = 3.0
D = 2 * ALTEZZA


def str_runtime(valore):
    """A number as the runtime's Str writes it (the values here never need the exponent)."""
    testo = "%.15g" % valore
    if testo.startswith("0."):
        testo = testo[1:]
    elif testo.startswith("-0."):
        testo = "-" + testo[2:]
    return testo if valore < 0 else " " + testo


def vertici(da, a):
    return "\t".join([str_runtime(da[0]), str_runtime(da[1]), "0",
                      str_runtime(a[0]), str_runtime(a[1]), "0"])


def punti_del_rilievo(quanti, stazioni):
    punti = []
    for i in range(quanti):
        if i < stazioni:
            nome = f"{i + 1}00"
        elif i < stazioni + 3:
            nome = f"PF0{i - stazioni + 1}/0001/A001"
        elif i % 1000 == 7:
            nome = f"Q{i}%"
        elif i % 1000 == 9:
            nome = f"Q{i}*"
        else:
            nome = f"Q{i}A"
        punti.append((nome, 1000 + (i % 200) * 5.25, 5000 + (i // 200) * 4.5, (i % 8) * 1.25))
    return punti


def libro(stazioni, confini):
    righe = []
    for k in range(stazioni):
        righe.append(("1", f"{k + 1}00|1.500|CHIODO|"))
        if k + 1 < stazioni:
            righe.append(("2", f"{k + 2}00|100.0000|100.0000|50.000|1.500||"))
        for j in range(3):
            righe.append(("2", f"Q{stazioni + 3 + 3 * k + j}A|10.0000|100.0000|20.000|1.500||"))
    for f in range(1, 4):
        righe.append(("8", f"PF0{f}|1.000|2.000||"))
    codici = ["RP", "VD", "N", "*", "V", "RD", "NP"]
    elenco = []
    for m in range(confini):
        a = f"Q{1003 + m}A"
        b = f"X{m}" if m % 100 == 0 else f"Q{4003 + m}A"
        codice = codici[m % len(codici)]
        righe.append(("7", f"2|{a}|{b}|{codice}|"))
        primo, secondo = sorted([a, b])
        elenco.append((primo, secondo, codice))
    return righe, elenco


def main():
    cartella = sys.argv[1]
    quanti = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    stazioni = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    numero_confini = int(sys.argv[4]) if len(sys.argv) > 4 else 2000
    os.makedirs(cartella, exist_ok=True)
    punti = punti_del_rilievo(quanti, stazioni)
    righe_libro, confini = libro(stazioni, numero_confini)

    with open(os.path.join(cartella, "coordinate.txt"), "w", newline="") as f:
        for i, (nome, est, nord, quota) in enumerate(punti):
            f.write(f"{i + 1}\t{nome}\t{est!r}\t{nord!r}\t{quota!r}\r\n")
    with open(os.path.join(cartella, "libretto.txt"), "w", newline="") as f:
        for tipo, campi in righe_libro:
            f.write(f"{tipo}\t{campi}\r\n")

    posizione = {}
    ord_righe, ent = [], []
    for nome, est, nord, quota in punti:
        id20 = nome[:20].ljust(20)
        mm = [round(v * 1000) for v in (est, nord, quota)]
        ord_righe.append([id20] + mm)
        posizione.setdefault(nome, (mm[0] / 1000, mm[1] / 1000))
        layer, colore = ("Oggetto_rilievo", 0) if "%" in id20 else \
            ("Proposta", 255) if "*" in id20 else ("Punti", 255)
        ent.append(["Point", layer, colore, mm[0] / 1000, mm[1] / 1000, mm[2] / 1000,
                    0, 1, 3, id20])
    for nome, est, nord, quota in punti:
        etichetta = "" if quota == 0 else f"{quota:.2f}".lstrip("0")
        x, y = posizione[nome]
        ent.append(["Point", "Quote", 16711680, x, y, round(quota * 1000) / 1000, 0, 1, 3,
                    etichetta])

    est = [p[1] for p in punti]
    nord = [p[2] for p in punti]
    e0, e1 = math.floor(min(est) / 100) * 100, (math.floor(max(est) / 100) + 1) * 100
    n0, n1 = math.floor(min(nord) / 100) * 100, (math.floor(max(nord) / 100) + 1) * 100

    def linea(layer, colore, stile, da, a, riferimento):
        ent.append(["Line", layer, colore, riferimento[0], riferimento[1], 0, 0, 0, stile,
                    vertici(da, a)])

    def lati(a0, b0, a1, b1):
        return [((a0, b0), (a1, b0)), ((a1, b0), (a1, b1)), ((a1, b1), (a0, b1)),
                ((a0, b1), (a0, b0))]
    interni = lati(e0, n0, e1, n1)
    for da, a in interni:
        linea("Param", 0, 0, da, a, da)
    for (da, a), interno in zip(lati(e0 - D, n0 - D, e1 + D, n1 + D), interni):
        linea("Param", 0, 0, da, a, interno[0])
    for k in range(e0 // 100, e1 // 100 + 1):
        x = 100 * k
        linea("Param", 0, 0, (x, n0 - D), (x, n0 + D), (x, n0))
        linea("Param", 0, 0, (x, n1 - D), (x, n1 + D), (x, n1))
        if x != e1:
            for y in (n0 - 3 * D / 4, n1 + D / 4):
                ent.append(["Point", "Param0", 0, x + D / 4, y, 0, 0, 0, 0, str(x)])
    for k in range(n0 // 100, n1 // 100 + 1):
        y = 100 * k
        linea("Param", 0, 0, (e0 - D, y), (e0 + D, y), (e0 - D, y))
        linea("Param", 0, 0, (e1 - D, y), (e1 + D, y), (e1 - D, y))
        if y != n1:
            for x in (e0 - D / 4, e1 + 3 * D / 4):
                ent.append(["Point", "Param90", 0, x, y + D / 4, 0, 0, 0, 0, str(y)])

    # A fiducial name matches the points whose id begins with it; the ids here are unique.
    def trova(nome):
        for p in punti:
            if p[0] == nome or (nome.startswith("PF") and p[0].startswith(nome)):
                return posizione[p[0]]
        return None
    fiduciali = ["PF01", "PF02", "PF03"]
    for k in range(3):
        da, a = trova(fiduciali[k]), trova(fiduciali[(k + 1) % 3])
        linea("Colleg_PF", 65280, 1, da, a, da)
    for k in range(stazioni - 1):
        primo, secondo = sorted([f"{k + 1}00", f"{k + 2}00"])
        linea("Poligonale", 255, 1, posizione[primo], posizione[secondo], posizione[primo])
    for primo, secondo, codice in confini:
        if primo not in posizione or secondo not in posizione:
            continue
        colore = {"R": 255, "V": 65280, "N": 0}.get(codice[0])
        stile = {"P": 2, "D": 1}.get(codice[-1])
        linea("Confini", colore or 0, stile or 0, posizione[primo], posizione[secondo],
              posizione[primo])

    for nome, righe in (("ord.csv", ord_righe), ("ent.csv", ent)):
        with open(os.path.join(cartella, nome), "w", newline="") as f:
            csv.writer(f, lineterminator="\n").writerows(righe)


if __name__ == "__main__":
    main()
