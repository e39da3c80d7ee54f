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
