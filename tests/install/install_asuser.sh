#!/usr/bin/env bash
# Installs the build into a fresh prefix, then lets two ordinary users and
# root play a game of the installed program, which only root could change:
# each one's score must land in their own data folder, and the installation
# must be byte for byte what it was.
#   install_asuser.sh BUILD_FOLDER PLAYER_PLUGIN
# Needs root to switch users; otherwise it says so and is skipped (status 77).
set -euo pipefail

build=$1
plugin=$2
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
    echo "SKIP: switching users needs root and setpriv; the installed program was not played as another user"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
# Root-owned and read-only to everybody, as a distribution installs it.
chmod -R a-w "$prefix"
program=$(ls "$prefix"/bin/tarvolo)
fingerprint() { (cd "$prefix" && find . -printf '%p %m %U %s\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
fingerprint > "$work/before"

mkdir -p "$work/plugins/generic"
cp "$plugin" "$work/plugins/generic/"
chmod -R a+rX "$work/plugins"

play_as() { # play_as UID NAME
    local uid=$1 name=$2 home=$work/home-$1
    mkdir -p "$home"
    chown "$uid:$uid" "$home"
    local run=(setpriv --reuid="$uid" --regid="$uid" --clear-groups
               env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
               QT_PLUGIN_PATH="$work/plugins" QT_QPA_GENERIC_PLUGINS=tarvoloplayer TARVOLO_PLAYER_NAME="$name"
               ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
    "${run[@]}" "$program" --version | grep -qx "Tarvolo [0-9.]*" || { echo "FAIL: --version as user $uid"; exit 1; }
    local log=$work/play-$uid.log
    if ! timeout 120 "${run[@]}" "$program" >"$log" 2>&1; then
        cat "$log"; echo "FAIL: the game as user $uid did not end cleanly"; exit 1
    fi
    grep -q "tarvolo-player: high-score window shows the new row" "$log" \
        || { cat "$log"; echo "FAIL: user $uid did not see their score on the high-score window"; exit 1; }
    local scores=$home/.local/share/Tarvolo/highscores.mdb
    [ -f "$scores" ] || { echo "FAIL: no score file in $scores"; exit 1; }
    [ "$(stat -c %u "$scores")" = "$uid" ] || { echo "FAIL: $scores is not user $uid's"; exit 1; }
    grep -aq "$name" "$scores" || { echo "FAIL: $name is not in $scores"; exit 1; }
    echo "user $uid played; score stored in $scores"
}

play_as 65534 "First Player"
play_as 65533 "Second Player"
# Root may write the installation, and still keeps its scores in its own home.
play_as 0 "Root Player"
if grep -aq "First Player" "$work/home-65533/.local/share/Tarvolo/highscores.mdb"; then
    echo "FAIL: the second user's list holds the first user's score"; exit 1
fi
fingerprint > "$work/after"
if ! diff -u "$work/before" "$work/after"; then
    echo "FAIL: the installation changed"; exit 1
fi
echo "the installation is unchanged"
