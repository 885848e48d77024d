#!/usr/bin/env bash
# The manual pages as a reader meets them at 80 columns and in a narrow terminal of 60: every
# line of an example or of the JSON sample comes out whole (no hyphen put in, no line wrapped
# into two commands) and, at 80, no line is wider than the terminal; vellmarch(1) lists every key of the help's table; and the
# pages are the same from one build to the next, dated by SOURCE_DATE_EPOCH, the last commit
# or, outside git, a fixed day, never by the day of the build.
#
# man_pages_test.sh SOURCE_DIR BUILT_MAN_DIR SCDOC GZIP
set -uo pipefail
source_dir="$1" built="$2" scdoc="$3" gzip="$4"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
needs "man-db, groff-base, git" man groff git

render() { LC_ALL=C.UTF-8 MANWIDTH="${2:-80}" man -E UTF-8 -l "$1" 2>/dev/null | col -b; }
trimmed() { sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//'; }

for width in 80 60; do
    for page in "$built"/*.1; do
        name="$(basename "$page" .1)"
        text="$(render "$page" "$width")"
        [ -n "$text" ] || { fail "$name(1) renders empty"; continue; }
        # A literal line longer than a narrow terminal runs past it, whole; text wraps.
        if [ "$width" -eq 80 ]; then
            wide="$(LC_ALL=C.UTF-8 grep -E '^.{81,}$' <<<"$text")"
            [ -z "$wide" ] || fail "$name(1) has lines wider than 80 columns: $wide"
        fi
        # The source's literal blocks, line by line (scdoc's "\\" is one backslash), each a whole
        # line of the page.
        blocks="$(awk '/^```/ {on = !on; next} on' "$source_dir/data/man/$name.1.scd" | sed 's/\\\\/\\/g' |
            trimmed | grep -v '^$')"
        # Whatever the source: no hyphen put into a word of the samples, and every command of
        # EXAMPLES on one line or continued by a "\\" or "|" the shell reads as one.
        samples="$(awk '/^(JSON|EXAMPLES)$/ {on = 1; next} /^[A-Z]/ {on = 0} on' <<<"$text")"
        if grep -q '‐' <<<"$samples"; then
            fail "$name(1) at $width columns hyphenates its samples: $(grep '‐' <<<"$samples" | head -3)"
        fi
        wrapped="$(awk '/^EXAMPLES$/ {on = 1; next} /^[A-Z]/ {on = 0}
            on && /^        [ ]*[^ ]/ { line = $0; sub(/^ +/, "", line)
                if (line !~ /^vellmarch-roll / && previous !~ /[\\|]$/) print line; previous = line }
            on && !/^        [ ]*[^ ]/ { previous = "" }' <<<"$(expand <<<"$text")")"
        [ -z "$wrapped" ] || fail "$name(1) at $width columns wraps an example into a second command: $wrapped"
        [ -n "$blocks" ] || continue
        lines="$(trimmed <<<"$text")"
        missing=0
        while IFS= read -r line; do
            [ -z "$line" ] && continue
            if ! grep -qxF -- "$line" <<<"$lines"; then
                fail "$name(1) at $width columns breaks the line: $line"
                missing=$((missing + 1))
            fi
        done <<<"$blocks"
        [ "$missing" -eq 0 ] && pass "$name(1): $(grep -c . <<<"$blocks") example lines whole at $width columns"
    done
done

# vellmarch(1)'s KEYS: each row of the help's "Keyboard shortcuts" table (rendered wide, so
# that no cell wraps).
if [ -f "$built/vellmarch.1" ]; then
    keys_section="$(render "$built/vellmarch.1" 1000 | awk '/^KEYS$/ {on = 1; next} /^[A-Z]/ {on = 0} on')"
    help_keys="$(sed -n '/>Keyboard shortcuts</,/<\/table>/p' "$source_dir/help/vellmarch.hlp" |
        sed -nE 's|^<tr><td>([^<]*)</td>.*|\1|p')"
    [ -n "$help_keys" ] || fail "the help has no rows of keys"
    while IFS= read -r keys; do
        grep -qF -- "$keys" <<<"$keys_section" || fail "vellmarch(1) KEYS lacks the help's '$keys'"
    done <<<"$help_keys"
    pass "vellmarch(1) KEYS checked against the help's $(wc -l <<<"$help_keys") rows"
fi

# Two renders of the same sources are the same, byte for byte, and dated as said.
make_page() { # SOURCE_TREE OUTPUT [VARIABLE=VALUE...]
    local tree="$1" output="$2"
    shift 2
    env -u SOURCE_DATE_EPOCH "$@" cmake -DSCDOC="$scdoc" -DGZIP="$gzip" \
        -DSOURCE="$tree/data/man/vellmarch-roll.1.scd" -DOUTPUT="$output" -DSOURCE_TREE="$tree" \
        -P "$source_dir/cmake/ManPage.cmake"
}
date_of() { sed -nE 's/^\.TH "[^"]*" "1" "([^"]*)".*/\1/p' "$1"; }
make_page "$source_dir" "$work/one/vellmarch-roll.1" && make_page "$source_dir" "$work/two/vellmarch-roll.1"
if cmp -s "$work/one/vellmarch-roll.1" "$work/two/vellmarch-roll.1" &&
    cmp -s "$work/one/vellmarch-roll.1.gz" "$work/two/vellmarch-roll.1.gz"; then
    pass "two renders are the same, compressed too"
else
    fail "two renders differ"
fi
committed="$(date -u -d "@$(git -C "$source_dir" log -1 --format=%ct)" +%F)"
[ "$(date_of "$work/one/vellmarch-roll.1")" = "$committed" ] ||
    fail "in git the page is dated $(date_of "$work/one/vellmarch-roll.1"), not by the last commit, $committed"
make_page "$source_dir" "$work/epoch/vellmarch-roll.1" SOURCE_DATE_EPOCH=86400
[ "$(date_of "$work/epoch/vellmarch-roll.1")" = 1970-01-02 ] ||
    fail "with SOURCE_DATE_EPOCH=86400 the page is dated $(date_of "$work/epoch/vellmarch-roll.1")"
mkdir -p "$work/tree/data/man"
cp "$source_dir/data/man/vellmarch-roll.1.scd" "$work/tree/data/man/"
make_page "$work/tree" "$work/outside/vellmarch-roll.1"
[ "$(date_of "$work/outside/vellmarch-roll.1")" = 2026-12-23 ] ||
    fail "outside git the page is dated $(date_of "$work/outside/vellmarch-roll.1"), not the fixed day"
pass "the pages' dates checked"
finish
