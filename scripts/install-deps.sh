#!/usr/bin/env bash
# Installs from Debian's packages what the build, the program and its tests need.
# Idempotent: packages already present are not asked for again. With the argument "fuzz" it
# installs instead what `make fuzz` needs (clang and its libFuzzer and sanitizer runtimes), which
# the ordinary build and the tests do not.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
  # run
  qt6-qpa-plugins fonts-liberation2 qt6-translations-l10n
  # test tools: independent readers of our outputs and a display for manual runs
  sqlite3 poppler-utils python3-ezdxf shapelib gdal-bin proj-bin xvfb xdotool xauth
  # the stroke glyphs that scripts/genera_font.sh turns into data/fontscr.def
  hershey-fonts-data
)
if [ "${1:-}" = fuzz ]; then
  PACKAGES=(clang-14 libclang-rt-14-dev cmake ninja-build ccache qt6-base-dev libsqlite3-dev)
fi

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
