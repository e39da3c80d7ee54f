# Shared by the compare scripts (source it): whole-process timings from the
# shell's own clock and the kernel's CPU accounting, and their medians.
TIMEFORMAT='%3R %3U %3S'
# Appends "wall cpu" seconds of one run of the command to a file; the
# command's output is thrown away.
timed() { # file, command...
  local out="$1"; shift
  { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' >>"$out"
}
median() { # file, column
  cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", (b > 0) ? a / b : 0 }'; }
