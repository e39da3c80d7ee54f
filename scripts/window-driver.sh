# Helpers for driving the program's windows with xdotool under Xvfb; sourced
# by the screenshot scripts' drivers.

# The program's visible window with this title, once it is there.
window() {
  for _ in $(seq 200); do
    for w in $(xdotool search --onlyvisible --class quorvel 2>/dev/null); do
      [ "$(xdotool getwindowname "$w")" = "$1" ] && { echo "$w"; return; }
    done
    sleep 0.1
  done
  echo "no window titled $1" >&2; exit 1
}
gone() { ! xdotool search --onlyvisible --class quorvel 2>/dev/null | grep -qx "$1"; }
focus() { xdotool mousemove --window "$1" 1 1 windowfocus --sync "$1"; }
# Types a name into the file chooser and confirms it.
choose() {
  local chooser=$1
  focus "$chooser"
  xdotool key ctrl+l
  xdotool type --delay 50 "$2"
  xdotool key Return
  for _ in $(seq 20); do gone "$chooser" && break; sleep 0.1; done
  gone "$chooser" || xdotool key Return   # the first Return may only close the completion list
  for _ in $(seq 200); do gone "$chooser" && break; sleep 0.1; done
}
# Starts the program in folder $2 ($1 the program), opens file $3 and its
# graph, titled $4; sets dialog and graph to their windows.
open_graph() {
  (cd "$2" && exec "$1") &
  dialog=$(window "Quorvel V0.01")
  focus "$dialog"
  xdotool key Tab Return            # 開く
  choose "$(window "開く")" "$3"
  # グラフ表示 spans the dialog's bottom strip: (5, 235) to (135, 250) of 139 × 255 units.
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove --window "$dialog" $((WIDTH * 70 / 139)) $((HEIGHT * 242 / 255)) click 1
  graph=$(window "$4")
  sleep 0.5
}
# The same for MOVIE.AVI, a file of video alone.
open_movie_graph() {
  open_graph "$1" "$2" MOVIE.AVI "MOVIE.AVI - フレーム"
}
# The graph window as the screen shows it, so that the tip by the pointer
# shows as it does there; then the program is ended.
take_graph_and_end() {
  eval "$(xdotool getwindowgeometry --shell "$graph")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
  focus "$dialog"
  xdotool key Escape
  wait
}
