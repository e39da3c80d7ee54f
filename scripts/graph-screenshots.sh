#!/usr/bin/env bash
# Takes docs/graph-window.png (the graph window beside the dialog, the pointer
# on a bar) and docs/graph-plot.png (quorvel-report --plot) of one generated
# AVI file whose bitrate rises for a while in the middle,
# docs/graph-window-range.png (the same graph with a second file compared and
# a range picked), docs/graph-window-compare.png (two files compared with it
# and the buffer model on), docs/graph-window-streams.png (the streams view of
# a file of video and two sound streams, the pointer on a second) and
# docs/graph-plot-1m.png, the English graph of a million frames.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target quorvel quorvel-report

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Two minutes at 25 fps, a key frame every 2 s; noise from 0:40 to 1:10.
ffmpeg -v error -y -nostdin -f lavfi \
  -i "testsrc2=size=640x360:rate=25,noise=alls=10:allf=t:enable='between(t,40,70)'" \
  -frames:v 3000 -c:v mpeg4 -q:v 5 -g 50 "$work/MOVIE.AVI"
# The file compared with it: coarser, its noise from 0:15 to 0:35.
ffmpeg -v error -y -nostdin -f lavfi \
  -i "testsrc2=size=640x360:rate=25,noise=alls=10:allf=t:enable='between(t,15,35)'" \
  -frames:v 3000 -c:v mpeg4 -q:v 7 -g 50 "$work/OTHER.AVI"
# A third, finer, its noise from 1:25 to 1:45.
ffmpeg -v error -y -nostdin -f lavfi \
  -i "testsrc2=size=640x360:rate=25,noise=alls=10:allf=t:enable='between(t,85,105)'" \
  -frames:v 3000 -c:v mpeg4 -q:v 4 -g 50 "$work/THIRD.AVI"

# The same picture with two sound streams beside it: MP3 and AC-3.
ffmpeg -v error -y -nostdin -f lavfi \
  -i "testsrc2=size=640x360:rate=25,noise=alls=10:allf=t:enable='between(t,40,70)'" \
  -f lavfi -i sine=f=440:sample_rate=44100 -f lavfi -i sine=f=220:sample_rate=48000 \
  -frames:v 3000 -t 120 -map 0 -map 1 -map 2 -c:v mpeg4 -q:v 5 -g 50 -ac 2 \
  -c:a:0 libmp3lame -b:a:0 128k -c:a:1 ac3 -b:a:1 192k "$work/SHOW.AVI"

build/cli/quorvel-report --plot docs/graph-plot.png --plot-size 1600x600 "$work/MOVIE.AVI"

# Eleven hours at 25 fps, tiny pictures; noise for 25 minutes every two hours
# and for a minute every 50 minutes.
ffmpeg -v error -y -nostdin -f lavfi \
  -i "testsrc2=size=64x36:rate=25,noise=alls=12:allf=t:enable='lt(mod(t\,7200)\,1500)+between(mod(t\,3000)\,100\,160)'" \
  -frames:v 1000000 -c:v mpeg4 -q:v 4 -g 250 "$work/long-1m.avi"
build/cli/quorvel-report --plot docs/graph-plot-1m.png --plot-lang en "$work/long-1m.avi"
rm "$work/long-1m.avi"

cat >"$work/drive.sh" <<'DRIVE'
set -euo pipefail
program=$1 folder=$2 picture=$3 helpers=$4

source "$helpers"

open_movie_graph "$program" "$folder"
# A wheel notch in around 0:40, then the pointer on a bar.
xdotool mousemove --window "$graph" 380 300 click 4
sleep 0.3
xdotool mousemove --window "$graph" 420 380 mousemove --window "$graph" 421 380
sleep 0.5
take_graph_and_end "$picture"
DRIVE

cat >"$work/drive-range.sh" <<'DRIVE'
set -euo pipefail
program=$1 folder=$2 picture=$3 helpers=$4

source "$helpers"

open_movie_graph "$program" "$folder"
# 比較ファイルを追加… at the top, then a range picked with shift held and
# the pointer on a tall bar inside it, its tip over the other tall bars.
xdotool mousemove --window "$graph" 330 20 click 1
choose "$(window "開く")" OTHER.AVI
sleep 0.5
xdotool mousemove --window "$graph" 300 300 keydown shift mousedown 1
xdotool mousemove --window "$graph" 450 300 sleep 0.1 mousemove --window "$graph" 600 300 mouseup 1 keyup shift
xdotool mousemove --window "$graph" 470 260 mousemove --window "$graph" 471 260
sleep 0.5
take_graph_and_end "$picture"
DRIVE

cat >"$work/drive-compare.sh" <<'DRIVE'
set -euo pipefail
program=$1 folder=$2 picture=$3 helpers=$4

source "$helpers"

open_movie_graph "$program" "$folder"
# Two files compared through 比較ファイルを追加…, then the buffer model ticked
# on the row under the buttons and its rate and buffer typed.
for file in OTHER.AVI THIRD.AVI; do
  xdotool mousemove --window "$graph" 330 20 click 1
  choose "$(window "開く")" "$file"
  sleep 0.5
done
xdotool mousemove --window "$graph" 16 66 click 1
xdotool key Tab ctrl+a
xdotool type --delay 50 4000
xdotool key Tab ctrl+a
xdotool type --delay 50 4000
xdotool mousemove --window "$graph" 5 300
sleep 0.5
take_graph_and_end "$picture"
DRIVE

cat >"$work/drive-streams.sh" <<'DRIVE'
set -euo pipefail
program=$1 folder=$2 picture=$3 helpers=$4

source "$helpers"

open_graph "$program" "$folder" SHOW.AVI "SHOW.AVI - 映像 1 - フレーム"
# The streams view from its key, then the pointer on a second of the noise.
focus "$graph"
xdotool key 4
window "SHOW.AVI - ストリーム別" >/dev/null
xdotool mousemove --window "$graph" 470 300 mousemove --window "$graph" 471 300
sleep 0.5
take_graph_and_end "$picture"
DRIVE

# A wide screen: the graph opens beside the dialog at its full size.
GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 2560x1440x24 -noreset" \
  bash "$work/drive.sh" "$PWD/build/app/quorvel" "$work" "$PWD/docs/graph-window.png" \
  "$PWD/scripts/window-driver.sh"
GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 2560x1440x24 -noreset" \
  bash "$work/drive-range.sh" "$PWD/build/app/quorvel" "$work" "$PWD/docs/graph-window-range.png" \
  "$PWD/scripts/window-driver.sh"
GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 2560x1440x24 -noreset" \
  bash "$work/drive-compare.sh" "$PWD/build/app/quorvel" "$work" "$PWD/docs/graph-window-compare.png" \
  "$PWD/scripts/window-driver.sh"
GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 2560x1440x24 -noreset" \
  bash "$work/drive-streams.sh" "$PWD/build/app/quorvel" "$work" "$PWD/docs/graph-window-streams.png" \
  "$PWD/scripts/window-driver.sh"
echo "docs/graph-window.png docs/graph-window-range.png docs/graph-window-compare.png" \
  "docs/graph-window-streams.png docs/graph-plot.png docs/graph-plot-1m.png"
