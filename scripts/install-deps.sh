#!/usr/bin/env bash
# Installs from Debian's packages what the build, the program and its tests need; with
# --bench also the benchmarks' references (make bench), with fuzz also clang with its libFuzzer
# and sanitizer runtimes (make fuzz). Neither the program nor its tests use those.
# Idempotent: packages already present are not asked for again.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libsqlite3-dev libshp-dev libgtest-dev libgmock-dev libbenchmark-dev
  # run
  qt6-qpa-plugins qt6-image-formats-plugins fonts-liberation2 qt6-translations-l10n
  # test tools: independent readers of our outputs and a display for manual runs
  sqlite3 poppler-utils python3-ezdxf shapelib gdal-bin proj-bin imagemagick xvfb xdotool xauth strace
  # independent computations to compare ours with: scipy's Delaunay for the terrain's volumes,
  # ezdxf's rendering of a drawing for the maps in trials
  python3-scipy python3-matplotlib
  # the stroke glyphs that scripts/genera_font.sh turns into data/fontscr.def
  hershey-fonts-data
)
case "${1:-}" in
  # the references the mesh builder (CGAL) and the contour lines (GDAL) are timed against
  --bench) PACKAGES+=(libcgal-dev python3-gdal) ;;
  fuzz) PACKAGES+=(clang-14 libclang-rt-14-dev) ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
