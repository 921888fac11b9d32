#!/bin/bash
# Takes the README pictures from the real program, played with xdotool, and
# the menu and the board again at the scale factors of finer screens (1.5, 2).
#   xvfb-run -a -s "-screen 0 2048x1536x24" bash docs/screenshots.sh BUILD_FOLDER OUT_FOLDER
# Needs xdotool, imagemagick and python3. The program runs from a folder of
# its own (a copy of the executable beside links to the asset tree), with a
# high-score file holding a few example rows and a settings folder of its own,
# so neither the build's scores nor the user's options are touched.
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cp "$build/tarvolo" "$run/"
for folder in plain right wrong StatesDown StatesUp; do ln -s "$build/$folder" "$run/$folder"; done
python3 - "$run/highscores.mdb" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for table in ("pickstates", "pickall", "picknames"):
    db.execute(f"CREATE TABLE {table} (Name TEXT, Time TEXT, Score INTEGER, Newscore BOOLEAN)")
for row in [("Maria", "01:21:07", 1487), ("Tomás", "01:35:52", 1241), ("Jo", "01:58:13", 918),
            ("Priya", "02:10:40", 696), ("Sam", "02:44:05", 155)]:
    db.execute("INSERT INTO pickstates VALUES (?, ?, ?, 0)", row)
db.commit()
PY
export HOME=$run XDG_CONFIG_HOME=$run/.config

geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
window() { xdotool search --onlyvisible --name "$1" | head -1; }

"$run/tarvolo" &
pid=$!
sleep 3
menu=$(window "Tarvolo:")
geometry "$menu"; MX=$X; MY=$Y
import -window "$menu" "$out/menu.png"

# F1: the help window.
xdotool mousemove $((MX + 300)) $((MY + 400)) click 1
xdotool key F1
sleep 1.5
help=$(window "Tarvolo Help")
import -window "$help" "$out/help.png"
geometry "$help"
xdotool mousemove $((X + 300)) $((Y + 20)) click 1 key Escape
sleep 1

# A short Pick States game given up after six answers: its misses, reviewed.
xdotool mousemove $((MX + 52 + 67)) $((MY + 123 + 22)) click 1
sleep 3
board=$(window "Pick States:")
geometry "$board"; BX=$X; BY=$Y
for point in "300 120" "480 330" "150 100" "600 300" "250 300" "700 100"; do
    set -- $point
    xdotool mousemove $((BX + $1)) $((BY + $2)) click 1
    sleep 0.3
done
xdotool key Escape
sleep 1.5
results=$(window "Your Score")
geometry "$results"; RX=$X; RY=$Y
xdotool mousemove $((RX + 209 + 30)) $((RY + 192 + 15)) click 1
sleep 2
review=$(window "Review")
geometry "$review"
# The mouse over the third miss highlights its pair on the map.
xdotool mousemove $((X + 120)) $((Y + 505 + 8 + 2 * 14 + 7))
sleep 0.5
import -window "$review" "$out/review.png"
xdotool key Escape
sleep 1
xdotool mousemove $((RX + 152 + 24)) $((RY + 192 + 15)) click 1
sleep 1.5

# A Pick States game: a dozen answers, then the board in play.
xdotool mousemove $((MX + 52 + 67)) $((MY + 123 + 22)) click 1
sleep 3
board=$(window "Pick States:")
geometry "$board"; BX=$X; BY=$Y
for point in "420 200" "300 120" "600 300" "200 250" "480 330" "650 150" "150 100" "350 380" "560 220" "260 300" "700 120" "400 270"; do
    set -- $point
    xdotool mousemove $((BX + $1)) $((BY + $2)) click 1
    sleep 0.25
done
xdotool mousemove $((BX + 330)) $((BY + 260))
sleep 1
import -window "$board" "$out/board.png"

# Answer on until the game ends (a click on the sea is no answer).
i=0
while [ $i -lt 400 ] && [ -n "$(window 'Pick States:')" ]; do
    xdotool mousemove $((BX + 120 + (i * 97) % 560)) $((BY + 90 + (i * 61) % 300)) click 1
    sleep 0.1
    i=$((i + 1))
done
sleep 2
results=$(window "Your Score")
import -window "$results" "$out/results.png"
geometry "$results"
xdotool mousemove $((X + 152 + 24)) $((Y + 192 + 15)) click 1
sleep 1.5

# The score qualifies: the name entry, then the list with the new row.
entry=$(window "Good score!")
geometry "$entry"
xdotool mousemove $((X + 16 + 70)) $((Y + 61 + 9)) click 1
xdotool type --delay 50 "Ada"
xdotool mousemove $((X + 60 + 28)) $((Y + 94 + 8)) click 1
sleep 1.2
scores=$(window "High Scores")
# The new row blinks: keep a picture in which it shows.
for k in 1 2 3 4 5 6; do import -window "$scores" "$run/scores$k.png"; sleep 0.1; done
best=$(ls -S "$run"/scores?.png | head -1)
cp "$best" "$out/highscores.png"
kill $pid
wait $pid 2>/dev/null || true

# The menu and the board in play at scale factors 1, 1.5 and 2. Positions are
# given in the windows' own (logical) pixels and scaled to the screen's.
scaled() { awk -v a="$1" -v s="$scale" 'BEGIN { printf "%d", a * s }'; }
for scale in 1 1.5 2; do
    QT_SCALE_FACTOR=$scale "$run/tarvolo" &
    pid=$!
    sleep 3
    menu=$(window "Tarvolo:")
    geometry "$menu"; MX=$X; MY=$Y
    import -window "$menu" "$out/menu-scale$scale.png"
    xdotool mousemove $((MX + $(scaled 119))) $((MY + $(scaled 145))) click 1
    sleep 3
    board=$(window "Pick States:")
    geometry "$board"; BX=$X; BY=$Y
    for point in "420 200" "300 120" "600 300" "200 250" "480 330" "650 150" "150 100" "350 380"; do
        set -- $point
        xdotool mousemove $((BX + $(scaled $1))) $((BY + $(scaled $2))) click 1
        sleep 0.25
    done
    xdotool mousemove $((BX + $(scaled 330))) $((BY + $(scaled 260)))
    sleep 1
    import -window "$board" "$out/board-scale$scale.png"
    kill $pid
    wait $pid 2>/dev/null || true
done

# The review of a game with 30 misses, capitals played, at scale factors 1 and
# 2: the review window itself, shown by the build's reviewshot with a game of
# exactly that many misses (a played game cannot choose its misses).
for scale in 1 2; do
    QT_SCALE_FACTOR=$scale "$build/reviewshot" 30 1 "$out/review-30-scale$scale.png"
done
