#!/bin/sh
# Runs the core tests of suite DiscoVeroPieno (or those the filter given second names) on a file
# system of their own: a tmpfs of 1 MiB (or of the mount options given third) mounted in a user
# and mount namespace, seen by no other process. Where the machine does not allow such
# namespaces the test is skipped (77), since nothing else gives a disk that fills.
programma="$1"
filtro="${2:-DiscoVeroPieno.*}"
opzioni="${3:-size=1m}"
cartella=$(mktemp -d)
trap 'rmdir "$cartella" 2>/dev/null' EXIT
if ! unshare -rm sh -c "mount -t tmpfs -o '$opzioni' tmpfs '$cartella'" 2>/dev/null; then
    echo "Questa macchina non permette di montare un file system di prova: test saltato."
    exit 77
fi
unshare -rm sh -c "mount -t tmpfs -o '$opzioni' tmpfs '$cartella' && \
    GRAVO_DISCO_PICCOLO='$cartella' exec '$programma' --gtest_filter='$filtro'"
