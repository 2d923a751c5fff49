#!/usr/bin/env python3
"""Writes the inputs of the benchmark of the readings computed from coordinates.

    genera_letture_coordinate.py CARTELLA [PUNTI_NAVIG] [PUNTI_COORDINATE] [RIGHE_LIBRETTO]

Into the folder: libretto.tsv (type TAB fields), coordinate.tsv (point TAB east TAB north TAB
height) and navig.tsv (station TAB point TAB east TAB north TAB height TAB target height), one row
a line, UTF-8. National-grid coordinates; stations of 19 readings each. Among them, as a real
points grid holds them: a few rows without a station or of a station that the listing or the book
lacks, stations whose first reading is to a point without coordinates or that read none at all,
points re-read, ids repeated in the listing (the first counts), heights and target heights
missing. A fixed seed: two runs write the same bytes.
"""
import os
import random
import sys

LETTURE_PER_STAZIONE = 19


def main():
    cartella = sys.argv[1]
    navig = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    n_coordinate = int(sys.argv[3]) if len(sys.argv) > 3 else 20000
    n_libretto = int(sys.argv[4]) if len(sys.argv) > 4 else 20000
    caso = random.Random(49)
    # Enough stations to fill the book though some of them have no record; the book is then
    # cut to its size.
    stazioni = (n_libretto - 2) // (LETTURE_PER_STAZIONE + 1) * 98 // 97 + 2

    def quota():
        return "0" if caso.random() < 0.05 else f"{caso.uniform(90, 130):.3f}"

    coordinate = []
    posizione = {}
    for s in range(stazioni):
        nome = f"S{s:05d}"
        e, n = 1_500_000 + caso.uniform(0, 20000), 5_000_000 + caso.uniform(0, 20000)
        posizione[nome] = (e, n)
        coordinate.append((nome, f"{e:.3f}", f"{n:.3f}", quota()))
    punti = []
    while len(coordinate) < n_coordinate:
        k = len(coordinate)
        if k % 500 == 0 and punti:
            # An id listed twice: the later coordinates are not the ones that count.
            nome = caso.choice(punti)
        else:
            nome = f"P{k:06d}"
            punti.append(nome)
        s = posizione[f"S{caso.randrange(stazioni):05d}"]
        coordinate.append((nome, f"{s[0] + caso.uniform(-300, 300):.3f}",
                           f"{s[1] + caso.uniform(-300, 300):.3f}", quota()))

    libretto = [("0", "12345|01012026|D123|12|TECNICO|GEOMETRA|PD|"), ("9", "1|2|3|")]
    letti = {}
    for s in range(stazioni):
        nome = f"S{s:05d}"
        if s % 97 == 5:
            continue  # a station of the listing with no record in the book
        libretto.append(("1", f"{nome}|1.{caso.randrange(400, 700):03d}|CHIODO|"))
        letti[nome] = []
        for r in range(LETTURE_PER_STAZIONE):
            if (r == 0 and s % 31 == 3) or s % 211 == 7:
                punto = f"X{s:05d}{r:02d}"  # no coordinates
            else:
                punto = caso.choice(punti)
            letti[nome].append(punto)
            libretto.append(("2", f"{punto}|{caso.uniform(0, 400):.4f}|"
                                  f"{caso.uniform(90, 110):.4f}|{caso.uniform(5, 300):.3f}|"
                                  f"1.600||"))

    del libretto[n_libretto:]
    righe = []
    for i in range(navig):
        scelta = caso.random()
        stazione = f"S{caso.randrange(stazioni):05d}"
        if scelta < 0.01:
            stazione = ""
        elif scelta < 0.02:
            stazione = f"Z{i:05d}"
        if stazione in letti and caso.random() < 0.03:
            punto = caso.choice(letti[stazione])  # a point the block already reads
        else:
            punto = f"N{i:05d}"
        e, n = posizione.get(stazione, (1_500_000, 5_000_000))
        altezza = f"1.{caso.randrange(0, 999):03d}" if caso.random() < 0.5 else ""
        righe.append((stazione, punto, f"{e + caso.uniform(-250, 250):.3f}",
                      f"{n + caso.uniform(-250, 250):.3f}", quota(), altezza))

    os.makedirs(cartella, exist_ok=True)
    for nome, tabella in (("libretto.tsv", libretto), ("coordinate.tsv", coordinate),
                          ("navig.tsv", righe)):
        with open(os.path.join(cartella, nome), "w", encoding="utf-8", newline="\n") as f:
            f.writelines("\t".join(r) + "\n" for r in tabella)


if __name__ == "__main__":
    main()
