#!/bin/sh
# Runs the core tests of suite DiscoVeroPieno on a file system of 1 MiB of their own: a tmpfs
# mounted in a user and mount namespace, seen by no other process. Where the machine does not
# allow such namespaces the test is skipped (77), since nothing else gives a disk that fills.
programma="$1"
cartella=$(mktemp -d)
trap 'rmdir "$cartella" 2>/dev/null' EXIT
if ! unshare -rm sh -c "mount -t tmpfs -o size=1m tmpfs '$cartella'" 2>/dev/null; then
    echo "Questa macchina non permette di montare un file system di prova: test saltato."
    exit 77
fi
unshare -rm sh -c "mount -t tmpfs -o size=1m tmpfs '$cartella' && \
    GRAVO_DISCO_PICCOLO='$cartella' exec '$programma' --gtest_filter='DiscoVeroPieno.*'"
