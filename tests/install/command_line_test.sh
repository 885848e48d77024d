#!/usr/bin/env bash
# Both programs' command lines as a user meets them: the short options do what the long ones
# do (-h, -v) in both; the window program without a display says so in one line on standard
# error and exits with status 1, a file named or not, while --help and --version need none;
# and where Qt is told its platform (QT_QPA_PLATFORM, -platform) the program starts.
#
# command_line_test.sh VELLMARCH VELLMARCH_ROLL
set -uo pipefail
window="$1" roll="$2"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

for program in "$window" "$roll"; do
    name="$(basename "$program")"
    for pair in "-h --help" "-v --version"; do
        short="${pair% *}" long="${pair#* }"
        if out_short="$("$program" "$short" 2>&1)" && out_long="$("$program" "$long" 2>&1)" &&
            [ -n "$out_long" ] && [ "$out_short" = "$out_long" ]; then
            pass "$name $short prints what $long prints"
        else
            fail "$name $short: '$out_short' (status $?), $long: '$out_long'"
        fi
    done
done

headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
touch "$work/list.rtf"
for arguments in "" "$work/list.rtf"; do
    # shellcheck disable=SC2086 # no file, or one without blanks
    headless timeout 20 "$window" $arguments >"$work/out" 2>"$work/err"
    status=$?
    if [ "$status" -eq 1 ] && [ ! -s "$work/out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
        grep -q "^vellmarch: no display could be opened" "$work/err" && grep -q "vellmarch-roll" "$work/err"; then
        pass "without a display, 'vellmarch $arguments' says so and exits with status 1"
    else
        fail "without a display, 'vellmarch $arguments' exits with status $status: $(cat "$work/out" "$work/err")"
    fi
done
for option in --help --version; do
    if headless "$window" "$option" | grep -q "vellmarch"; then
        pass "vellmarch $option needs no display"
    else
        fail "vellmarch $option without a display"
    fi
done
# Told its platform, the program starts and runs until it is stopped.
for told in "env QT_QPA_PLATFORM=offscreen timeout 3 $window" "timeout 3 $window -platform offscreen"; do
    # shellcheck disable=SC2086 # the words as written above
    headless $told >/dev/null 2>"$work/err"
    status=$?
    if [ "$status" -eq 124 ]; then
        pass "without a display, '$told' runs"
    else
        fail "without a display, '$told' exits with status $status: $(cat "$work/err")"
    fi
done
finish
