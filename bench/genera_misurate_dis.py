#!/usr/bin/env python3
"""Writes a file of measured distances between fiducial points (.DIS).

    genera_misurate_dis.py DIS [RIGHE]

RIGHE lines (200 000 unless told) in fixed columns (municipality 1-4, section 6, sheet 8-10,
annex 12-13, PF 15-17 for each point, the second from column 19; protocol 37-51, distance
53-62, deviation 64-75), Windows-1252 with CR LF. Points are drawn from municipalities A000 to
A019, sheets 1 to 30 and PF 1 to 40; one line in fifty pairs two of PF 1 to 20 of sheet 12 of
A001 (the field book of gravo-bench coppie-pf), in either order, some with annex B, some with
the municipality in lower case. Everything follows from the line numbers, so two runs write
the same bytes.
"""
import sys


def colloca(campi):
    riga = [" "] * 75
    for colonna, testo in campi:
        riga[colonna - 1:colonna - 1 + len(testo)] = testo
    return "".join(riga)


def punto(i, lato):
    """Municipality, sheet, annex and PF of one side of line i."""
    h = (i * 2654435761 + lato * 40503) % 4294967296
    if i % 50 == 0:
        comune = "a001" if (h >> 3) % 7 == 0 else "A001"
        allegato = "B " if (h >> 5) % 11 == 0 else "  "
        return comune, 12, allegato, (h >> 8) % 20 + 1
    return f"A{h % 20:03d}", (h >> 5) % 30 + 1, "  ", (h >> 10) % 40 + 1


def main():
    dis = sys.argv[1]
    righe = int(sys.argv[2]) if len(sys.argv) > 2 else 200_000
    with open(dis, "w", encoding="cp1252", newline="") as f:
        for i in range(righe):
            c1, f1, a1, p1 = punto(i, 1)
            c2, f2, a2, p2 = punto(i, 2)
            campi = [(1, c1), (6, "A"), (8, f"{f1:3d}"), (12, a1), (15, f"{p1:3d}"),
                     (19, c2), (24, "A"), (26, f"{f2:3d}"), (30, a2), (33, f"{p2:3d}"),
                     (37, f"{2000 + i % 25}/{i:08d}"[:15]),
                     (53, f"{10 + (i * 37) % 900 + (i % 1000) / 1000:10.3f}"),
                     (64, f"{((i * 13) % 200 - 100) / 1000:12.3f}")]
            f.write(colloca(campi) + "\r\n")


if __name__ == "__main__":
    main()
