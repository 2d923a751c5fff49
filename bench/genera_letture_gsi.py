#!/usr/bin/env python3
"""Writes a field download in GSI-8 words and the rows a correct import in mode "I" stores.

    genera_letture_gsi.py GSI CSV [STAZIONI] [LETTURE_PER_STAZIONE]

The download is made of set-ups: a station line (point number 11, orientation 25, known
coordinates 84-86, instrument height 88) followed by the readings taken from it (point 11,
horizontal and zenith angles 21 and 22 in gon, slope and horizontal distance and height
difference 31-33, coordinates 81-83, prism height 87, code 71). Everything follows from the
line numbers, so two runs write the same bytes. The CSV holds, in the order the file gives
them, the readings table's eight fields of every row: the key (station and point, each in 16
characters), station, point, code, prism or instrument height, distance, zenith angle,
horizontal angle; numbers as the program stores them.
"""
import csv
import sys


def parola(codice, info, valore):
    """One 16-character word: code, four information characters, sign, eight data characters."""
    segno = "-" if valore.startswith("-") else "+"
    return f"{codice}{info}{segno}{valore.lstrip('-').rjust(8, '0')[-8:]} "


def numero(cifre, intere, negativo=False):
    """The number a word's eight digits hold, as stored: point after `intere` digits, no
    leading zeros, the sign kept when a digit is not zero."""
    testo = (cifre[:intere] + "." + cifre[intere:]).lstrip("0")
    return "-" + testo if negativo and any(c in "123456789" for c in testo) else testo


def chiave(stazione, punto):
    return stazione.ljust(16)[:16] + punto.ljust(16)[:16]


def main():
    gsi, tabella = sys.argv[1], sys.argv[2]
    stazioni = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    per_stazione = int(sys.argv[4]) if len(sys.argv) > 4 else 100
    codici = ["PALO", "SPIGOLO", "RECINZ", "CONFINE", "FABBR", "MURO"]
    riga = 0
    with open(gsi, "w", newline="", encoding="ascii") as righe_gsi, \
            open(tabella, "w", newline="", encoding="ascii") as righe_csv:
        scrivi = csv.writer(righe_csv, lineterminator="\n")
        for s in range(1, stazioni + 1):
            riga += 1
            stazione = f"ST{s:04d}"
            altezza = f"{1400 + (s * 37) % 300:08d}"
            righe_gsi.write(
                parola("11", f"{riga % 10000:04d}", stazione) + parola("25", ".322", "00000000")
                + parola("84", "..10", f"{(s * 7919) % 99999999:08d}")
                + parola("85", "..10", f"{(s * 104729) % 99999999:08d}")
                + parola("86", "..10", f"{10000 + s:08d}") + parola("88", "..10", altezza)
                + "\r\n")
            scrivi.writerow([chiave(stazione, ""), stazione, "", "", numero(altezza, 5),
                             "", "", ""])
            for _ in range(per_stazione):
                riga += 1
                punto = str(riga)
                azimut = f"{(riga * 2654435761) % 40000000:08d}"
                zenit = f"{9000000 + (riga * 40503) % 2000000:08d}"
                inclinata = f"{1000 + (riga * 7877) % 40000000:08d}"
                orizzontale = f"{1000 + (riga * 7873) % 40000000:08d}"
                dislivello = f"{(riga * 613) % 500000:08d}"
                prisma = f"{1300 + (riga % 4) * 100:08d}"
                codice = codici[riga % len(codici)]
                righe_gsi.write(
                    parola("11", f"{riga % 10000:04d}", punto) + parola("21", ".322", azimut)
                    + parola("22", ".322", zenit) + parola("31", "..00", inclinata)
                    + parola("32", "..00", orizzontale)
                    + parola("33", "..00", ("-" if riga % 3 == 0 else "") + dislivello)
                    + parola("81", "..10", f"{(riga * 31) % 99999999:08d}")
                    + parola("82", "..10", f"{(riga * 37) % 99999999:08d}")
                    + parola("83", "..10", f"{(riga * 41) % 99999999:08d}")
                    + parola("87", "..10", prisma) + parola("71", "....", codice) + "\r\n")
                scrivi.writerow([chiave(stazione, punto), stazione, punto, codice,
                                 numero(prisma, 5), numero(inclinata, 5), numero(zenit, 3),
                                 numero(azimut, 3)])


if __name__ == "__main__":
    main()
