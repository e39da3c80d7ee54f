#!/usr/bin/env bash
# Takes docs/main-window.png, the window under Xvfb with a generated AVI file
# open, and docs/open-failed.png, the box after a file that is not an AVI file,
# over the window; driven from outside with xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target quorvel

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -y -nostdin -f lavfi -i testsrc=size=320x240:rate=25 -frames:v 60 -c:v mpeg4 "$work/MOVIE.AVI"
echo "meeting notes, not a video" >"$work/notes.avi"

cat >"$work/drive.sh" <<'DRIVE'
set -euo pipefail
program=$1 folder=$2 picture=$3 failed=$4 helpers=$5

source "$helpers"

(cd "$folder" && exec "$program") &
dialog=$(window "Quorvel V0.01")
focus "$dialog"
xdotool key Tab Return            # the focus starts on 終了; Tab reaches 開く
chooser=$(window "開く")
choose "$chooser" MOVIE.AVI
focus "$dialog"
sleep 0.5                          # let the fields repaint before the picture
import -window "$dialog" "$picture"

xdotool key Return                 # the focus came back to 開く
choose "$(window "開く")" notes.avi
box=$(window quorvel)
sleep 0.5
# The box over the window: the smallest part of the screen that holds both.
left=100000 top=100000 right=0 bottom=0
for win in "$dialog" "$box"; do
  eval "$(xdotool getwindowgeometry --shell "$win")"
  left=$((X < left ? X : left)) top=$((Y < top ? Y : top))
  right=$((X + WIDTH > right ? X + WIDTH : right)) bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
done
import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$failed"
# Without a window manager the box has no frame of its own: draw one.
eval "$(xdotool getwindowgeometry --shell "$box")"
mogrify -fill none -stroke '#8a8a8a' -strokewidth 2 \
  -draw "rectangle $((X - left)),$((Y - top)) $((X - left + WIDTH - 1)),$((Y - top + HEIGHT - 1))" "$failed"
focus "$box"
xdotool key Return
for _ in $(seq 200); do gone "$box" && break; sleep 0.1; done
focus "$dialog"
xdotool key Escape
wait
DRIVE

GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  bash "$work/drive.sh" "$PWD/build/app/quorvel" "$work" "$PWD/docs/main-window.png" "$PWD/docs/open-failed.png" \
  "$PWD/scripts/window-driver.sh"
echo "docs/main-window.png docs/open-failed.png"
