#!/usr/bin/env bash
# The manual page of vellmarch-roll and its --help say the same options: both read from the
# real sources, the built program's --help and the built page. Compared are every long
# option with its value's name ("--ward W"), and for each command the options its synopsis
# line names; a short alias the page gives beside a long option ("-h, --help") is the page's
# own.
#
# man_options_test.sh VELLMARCH_ROLL MAN_PAGE
set -euo pipefail
roll="$1" page="$2"
command -v man >/dev/null || { echo "man is not installed (Debian package man-db): the test skips"; exit 77; }

help="$("$roll" --help)"
manual="$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -E UTF-8 -l "$page" 2>/dev/null | col -b)"

# "--ward W" for each option line of --help: an indented line that starts with an option.
help_options="$(sed -nE 's/^  (--[a-z-]+( [A-Z]+(\.\.\.)?)?)( .*)?$/\1/p' <<<"$help" | LC_ALL=C sort)"
# The same from the page's OPTIONS section, whose entries stand at the first indent.
man_options="$(awk '/^OPTIONS$/ {on = 1; next} /^[A-Z]/ {on = 0} on' <<<"$manual" |
    sed -nE 's/^ {7}(-.*)$/\1/p' | tr ',' '\n' | sed -E 's/^ +//; s/ +$//' | grep -E '^--' | LC_ALL=C sort)"

# For each command, the options its synopsis names.
synopsis() { grep -oE -- '--[a-z-]+' | LC_ALL=C sort -u | tr '\n' ' '; }
help_usage() { awk -v c="$1" '/^Usage:/ {on = 1; next} /^$/ {on = 0} on' <<<"$help" |
    awk -v c="$1" '/^  vellmarch-roll / {keep = ($2 == c)} keep' | synopsis; }
man_usage() { awk '/^SYNOPSIS$/ {on = 1; next} /^[A-Z]/ {on = 0} on' <<<"$manual" |
    grep -E "^ +vellmarch-roll $1 " | synopsis; }

failures=0
if [ -z "$help_options" ] || [ "$help_options" != "$man_options" ]; then
    echo "FAIL: the options of --help and of the manual page differ (< --help, > manual):"
    diff <(echo "$help_options") <(echo "$man_options") || true
    failures=$((failures + 1))
else
    echo "ok: --help and the manual page list the same $(wc -l <<<"$help_options") options"
fi
for command in pockets scenes tables convert; do
    from_help="$(help_usage "$command")" from_man="$(man_usage "$command")"
    if [ -z "$from_help" ] || [ "$from_help" != "$from_man" ]; then
        echo "FAIL: the '$command' synopsis: --help has '$from_help', the manual page '$from_man'"
        failures=$((failures + 1))
    else
        echo "ok: the '$command' synopsis names the same options: $from_help"
    fi
done
exit $((failures > 0))
