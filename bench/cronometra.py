#!/usr/bin/env python3
"""Runs a command and prints its wall-clock time and the processor time (user and system) it
took, in seconds: `cronometra.py [--ingresso FILE] COMANDO ARGOMENTI...`. The command's output
is discarded; a failure stops the benchmark."""
import resource
import subprocess
import sys
import time


def main():
    argomenti = sys.argv[1:]
    ingresso = subprocess.DEVNULL
    if argomenti[:1] == ["--ingresso"]:
        ingresso = open(argomenti[1], "rb")
        argomenti = argomenti[2:]
    # The interpreter may have run processes of its own before: only the command's share counts.
    prima = processore_figli()
    inizio = time.perf_counter()
    subprocess.run(argomenti, stdin=ingresso, stdout=subprocess.DEVNULL, check=True)
    parete = time.perf_counter() - inizio
    print(f"{parete:.3f} {processore_figli() - prima:.3f}")


def processore_figli():
    uso = resource.getrusage(resource.RUSAGE_CHILDREN)
    return uso.ru_utime + uso.ru_stime


if __name__ == "__main__":
    main()
