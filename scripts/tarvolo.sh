#!/usr/bin/env bash
# Set-up, build, and then either start the game or run the whole test suite.
#   bash scripts/tarvolo.sh play   - install what is missing, build the game, start it
#   bash scripts/tarvolo.sh test   - install what is missing, build the Debian package
#                                    and check it, then build everything with
#                                    AddressSanitizer and UndefinedBehaviorSanitizer
#                                    and run every test
# Run as root (or with sudo rights) from anywhere on a Debian 12 machine.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-play}
jobs=$(nproc 2>/dev/null || echo 2)

case "$mode" in
play | test) ;;
*)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql libpq-dev libgl-dev
    libgif-dev libpng-dev libfontconfig-dev
    fonts-liberation2 fonts-dejavu-core
)
# For the tests only: a throwaway PostgreSQL server for the class-server tests,
# and Debian's own tools to build the package and check it.
test_tools=(
    postgresql
    build-essential dpkg-dev debhelper lintian desktop-file-utils appstream
)

install_missing() { # install_missing PACKAGE...
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These packages are missing: ${missing[*]}" >&2
            echo "Install them as root, for example:" >&2
            echo "    su -c 'apt-get install ${missing[*]}'" >&2
            echo "then run this command again." >&2
            exit 1
        fi
        sudo=sudo
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Whether a window can be shown: a Wayland or X display that answers, or a Qt
# platform that needs none.
display_reachable() {
    case "${QT_QPA_PLATFORM:-}" in
    offscreen* | minimal* | vnc* | eglfs* | linuxfb*) return 0 ;;
    esac
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        local socket=$WAYLAND_DISPLAY
        [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket
        [ -S "$socket" ] && return 0
    fi
    [ -n "${DISPLAY:-}" ] || return 1
    local host=${DISPLAY%%:*} number=${DISPLAY#*:}
    number=${number%%.*}
    if [ -z "$host" ] || [ "$host" = unix ]; then
        [ -S "/tmp/.X11-unix/X$number" ]
    else
        timeout 3 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null
    fi
}

build() { # build FOLDER TARGET [cmake options...]
    local dir=$1 target=$2
    shift 2
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$dir" -j "$jobs" --target "$target"
}

case "$mode" in
play)
    if ! display_reachable; then
        echo "No display to show the game on (DISPLAY='${DISPLAY:-}', WAYLAND_DISPLAY='${WAYLAND_DISPLAY:-}')." >&2
        echo "Run this from a desktop session, or with ssh -X; nothing was installed or built." >&2
        exit 1
    fi
    install_missing "${packages[@]}"
    build "$here/build" tarvolo
    exec "$here/build/tarvolo"
    ;;
test)
    install_missing "${packages[@]}" "${test_tools[@]}"
    export QT_QPA_PLATFORM=offscreen
    # The game as it ships: built as the Debian package and checked by Debian's tools.
    bash "$here/scripts/package.sh" "$here/build-package"
    # The whole suite, once, in a build with AddressSanitizer and
    # UndefinedBehaviorSanitizer (which also compiles the benchmarks).
    # Qt and fontconfig keep caches for the life of the process; leaks are not what this run is for.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    build "$here/build-sanitize" all -DTARVOLO_SANITIZE=ON
    (cd "$here/build-sanitize" && ctest --output-on-failure -j "$jobs")
    ;;
esac
