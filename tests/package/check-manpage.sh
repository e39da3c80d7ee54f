#!/usr/bin/env bash
# The manual page formats without a warning, and names every option that
# `--help` of its program prints, so that the two cannot drift apart unseen.
# Usage: check-manpage.sh PROGRAM MANUAL_PAGE
set -euo pipefail
report="$1"
page="$2"
export LC_ALL=C.UTF-8 MANWIDTH=250 # wide lines: no option is broken across two

warnings="$(man --warnings -l "$page" 2>&1 >/dev/null)"
[ -z "$warnings" ] || { echo "man --warnings on $page:"; echo "$warnings"; exit 1; }
text="$(man -l "$page" 2>/dev/null)"

# Options as --help writes them: a dash or two and a name, after a space or a
# bracket (so 'quorvel-report' is no option), and the lone '--'.
options="$("$report" --help | grep -oP '(?<=^|[\s\[(,|])(--?[a-z][a-z0-9-]*|--)(?=[\s\]),|=]|$)' | sort -u)"
[ -n "$options" ] || { echo "--help printed no option"; exit 1; }
missing=0
while read -r option; do
  if ! grep -qE -- "(^|[^a-z0-9-])${option}([^a-z0-9-]|$)" <<<"$text"; then
    echo "the manual page does not name $option, which --help prints"
    missing=1
  fi
done <<<"$options"
[ "$missing" -eq 0 ]
echo "manual page: no warning; names all $(wc -l <<<"$options") options of --help"
