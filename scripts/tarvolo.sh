#!/usr/bin/env bash
# Set-up, build, and then either start the game or run the whole test suite.
#   bash scripts/tarvolo.sh play   - install what is missing, build, start the game
#   bash scripts/tarvolo.sh test   - install what is missing, build, run every test,
#                                    then the same suite again under AddressSanitizer
#                                    and UndefinedBehaviorSanitizer
# Run as root (or with sudo rights) from anywhere on a Debian 12 machine.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-play}
jobs=$(nproc 2>/dev/null || echo 2)

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libpq-dev libgl-dev
    libgif-dev
    fonts-liberation2 fonts-dejavu-core
    postgresql
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        echo "Installing: ${missing[*]}"
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

build() { # build FOLDER [cmake options...]
    local dir=$1
    shift
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$dir" -j "$jobs"
}

install_missing

case "$mode" in
play)
    build "$here/build"
    exec "$here/build/tarvolo"
    ;;
test)
    export QT_QPA_PLATFORM=offscreen
    build "$here/build"
    (cd "$here/build" && ctest --output-on-failure -j "$jobs")
    # Qt and fontconfig keep caches for the life of the process; leaks are not what this run is for.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build "$here/build-sanitize" -DTARVOLO_SANITIZE=ON -DTARVOLO_BENCHMARKS=OFF
    (cd "$here/build-sanitize" && ctest --output-on-failure -j "$jobs")
    ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
