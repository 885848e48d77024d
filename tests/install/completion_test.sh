#!/usr/bin/env bash
# The shell completion of vellmarch-roll offers what the program accepts: its commands, each
# command's options and the values of --ward, --time, --season and --format, as the program
# itself lists them when it refuses a word; and, given the window program, the completion of
# vellmarch: its options as its --help lists them, and the lists it opens (.rtf and .json
# files, and folders). Bash always; fish where it is installed.
#
# completion_test.sh VELLMARCH_ROLL BASH_COMPLETION FISH_COMPLETION [VELLMARCH BASH FISH]
set -uo pipefail
roll="$1" bash_completion="$2" fish_completion="$3"
window="${4:-}" window_bash="${5:-}" window_fish="${6:-}"

# What the program accepts in place of a wrong word, from its message, as sorted words.
accepted() {
    "$roll" "$@" 2>&1 >/dev/null | sed -nE 's/.*\(accepted: (.*)\)$/\1/p' | tr -d ',' | tr ' ' '\n' |
        LC_ALL=C sort | tr '\n' ' '
}
sorted() { tr ' ' '\n' | grep -v '^$' | LC_ALL=C sort | tr '\n' ' '; }

# What bash offers at the end of a command line, as the shell splits it.
source "$bash_completion"
bash_offers() {
    local line="$1"
    COMP_LINE="$line"
    COMP_POINT=${#line}
    COMP_WORDS=()
    # Split as readline does: blanks separate words, "=" stands as a word of its own, and a
    # line ending in a blank ends in an empty word.
    read -ra COMP_WORDS <<<"${line//=/ = }"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vellmarch_roll vellmarch-roll "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sorted
}

failures=0
expect() {
    local what="$1" offered="$2" wanted="$3"
    if [ -n "$wanted" ] && [ "$offered" = "$wanted" ]; then
        echo "ok: $what offers $offered"
    else
        echo "FAIL: $what offers '$offered', the program accepts '$wanted'"
        failures=$((failures + 1))
    fi
}

wards="$(accepted pockets --ward nowhere)"
expect "bash after 'pockets --ward '" "$(bash_offers "vellmarch-roll pockets --ward ")" "$wards"
expect "bash after 'scenes --ward='" "$(bash_offers "vellmarch-roll scenes --ward=")" "$wards"
expect "bash after 'scenes --time '" "$(bash_offers "vellmarch-roll scenes --time ")" "$(accepted scenes --time never)"
expect "bash after 'scenes --season '" "$(bash_offers "vellmarch-roll scenes --season ")" "$(accepted scenes --season none)"
expect "bash after 'pockets --format '" "$(bash_offers "vellmarch-roll pockets --format ")" "$(accepted pockets --format none)"
expect "bash after 'pockets --'" "$(bash_offers "vellmarch-roll pockets --")" "$(accepted pockets --none)"
expect "bash after 'scenes --ward sea --'" "$(bash_offers "vellmarch-roll scenes --ward sea --")" "$(accepted scenes --none)"
# The tables command lists its options with their values' names: the options are offered.
tables_options="$(echo "$(accepted tables --none) --help --version" | tr ' ' '\n' | grep -E '^--' | sorted)"
expect "bash after 'tables --'" "$(bash_offers "vellmarch-roll tables --")" "$tables_options"
expect "bash after 'convert --'" "$(bash_offers "vellmarch-roll convert --")" "$(accepted convert --none)"
expect "bash after 'convert FILE --'" "$(bash_offers "vellmarch-roll convert list.rtf --")" "$(accepted convert --none)"
expect "bash after 'convert FILE --format '" "$(bash_offers "vellmarch-roll convert list.rtf --format ")" \
    "$(accepted convert list.rtf --format none)"
expect "bash after 'vellmarch-roll '" "$(bash_offers "vellmarch-roll ")" "$(echo "$(accepted) -h --help -v --version" | sorted)"
# -h and -v work wherever --help and --version do, so they are offered with them.
expect "bash after 'pockets -'" "$(bash_offers "vellmarch-roll pockets -")" "$(echo "$(accepted pockets --none) -h -v" | sorted)"
# pockets refuses --time and --season: no values for them there.
for option in --time --season; do
    offered="$(bash_offers "vellmarch-roll pockets $option ")"
    if "$roll" pockets "$option" x >/dev/null 2>&1; then
        echo "FAIL: pockets takes $option, which this test takes for refused"
        failures=$((failures + 1))
    elif [ -n "$offered" ]; then
        echo "FAIL: bash after 'pockets $option ' offers '$offered', which pockets refuses"
        failures=$((failures + 1))
    else
        echo "ok: bash after 'pockets $option ' offers nothing"
    fi
done

# "tables --check" takes several files: the second and later are completed as the first is,
# and after "--" a name that begins with "-" too.
tables="$(mktemp -d)"
trap 'rm -rf "$tables"' EXIT
touch "$tables/dock.txt" "$tables/sea.txt" "$tables/-odd.txt"
# And a folder for --export, which takes folders only.
folder="$(mktemp -d)"
trap 'rm -rf "$tables" "$folder"' EXIT
mkdir "$folder/sub"
touch "$folder/file.txt"
in_tables="$tables/-odd.txt $tables/dock.txt $tables/sea.txt "
expect "bash after 'tables --check FILE '" "$(bash_offers "vellmarch-roll tables --check $tables/dock.txt $tables/")" "$in_tables"
expect "bash after 'tables --check FILE FILE '" \
    "$(bash_offers "vellmarch-roll tables --check $tables/dock.txt $tables/sea.txt $tables/")" "$in_tables"
expect "bash after 'tables --check -- FILE -'" "$(cd "$tables" && bash_offers "vellmarch-roll tables --check -- dock.txt -")" "-odd.txt "
expect "bash after 'tables --check FILE --'" "$(bash_offers "vellmarch-roll tables --check $tables/dock.txt --")" "$tables_options"
# convert's list is a file, and after "--" one whose name begins with "-".
expect "bash after 'convert DIR/'" "$(bash_offers "vellmarch-roll convert $tables/")" "$in_tables"
expect "bash after 'convert -- -'" "$(cd "$tables" && bash_offers "vellmarch-roll convert -- -")" "-odd.txt "
expect "bash after 'pockets --ward s'" "$(bash_offers "vellmarch-roll pockets --ward s")" \
    "$(tr ' ' '\n' <<<"$wards" | grep '^s' | sorted)"

if command -v fish >/dev/null; then
    fish_offers() {
        fish --no-config -c "source '$fish_completion'; complete -C '$1'" | cut -f1 | sorted
    }
    expect "fish after 'pockets --ward '" "$(fish_offers "vellmarch-roll pockets --ward ")" "$wards"
    expect "fish after 'scenes --time '" "$(fish_offers "vellmarch-roll scenes --time ")" "$(accepted scenes --time never)"
    expect "fish after 'scenes --season '" "$(fish_offers "vellmarch-roll scenes --season ")" "$(accepted scenes --season none)"
    expect "fish after 'tables --'" "$(fish_offers "vellmarch-roll tables --")" "$tables_options"
    expect "fish after 'convert --'" "$(fish_offers "vellmarch-roll convert --")" "$(accepted convert --none)"
    expect "fish after 'convert DIR/'" "$(fish_offers "vellmarch-roll convert $tables/")" "$in_tables"
    expect "fish after 'pockets --format '" "$(fish_offers "vellmarch-roll pockets --format ")" "$(accepted pockets --format none)"
    expect "fish after 'tables --check FILE '" "$(fish_offers "vellmarch-roll tables --check $tables/dock.txt $tables/")" "$in_tables"
    # Only what tables takes: the options of the lists are refused there.
    expect "fish after 'tables --check FILE --'" "$(fish_offers "vellmarch-roll tables --check $tables/dock.txt --")" "$tables_options"
    # --export takes a folder: folders only.
    expect "fish after 'tables --export DIR/'" "$(fish_offers "vellmarch-roll tables --export $folder/")" "$folder/sub/ "
else
    echo "fish is not installed (Debian package fish): its completion is not checked"
fi
expect "bash after 'tables --export DIR/'" "$(bash_offers "vellmarch-roll tables --export $folder/")" "$folder/sub "

# The window program: the options its --help lists, the lists it opens, and folders.
if [ -n "$window" ]; then
    source "$window_bash"
    window_offers() {
        local line="$1"
        COMP_WORDS=()
        read -ra COMP_WORDS <<<"$line"
        [[ $line == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _vellmarch vellmarch "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf '%s\n' "${COMPREPLY[@]}" | sorted
    }
    window_options="$("$window" --help | sed -nE 's/^  (-[^ ,]+(, -[^ ,]+)?) .*/\1/p' | tr -d ',' | sorted)"
    lists="$(mktemp -d)"
    trap 'rm -rf "$tables" "$folder" "$lists"' EXIT
    touch "$lists/a.rtf" "$lists/b.json" "$lists/C.RTF" "$lists/notes.txt"
    mkdir "$lists/more"
    expect "bash after 'vellmarch -'" "$(window_offers "vellmarch -")" "$window_options"
    expect "bash after 'vellmarch DIR/'" "$(window_offers "vellmarch $lists/")" \
        "$lists/C.RTF $lists/a.rtf $lists/b.json $lists/more "
    if command -v fish >/dev/null; then
        window_fish_offers() {
            fish --no-config -c "source '$window_fish'; complete -C '$1'" | cut -f1 | sorted
        }
        expect "fish after 'vellmarch -'" "$(window_fish_offers "vellmarch -")" \
            "$(echo "$window_options" | tr ' ' '\n' | grep -vx -- '--' | sorted)"
        expect "fish after 'vellmarch DIR/'" "$(window_fish_offers "vellmarch $lists/")" \
            "$lists/C.RTF $lists/a.rtf $lists/b.json $lists/more/ "
    fi
fi
exit $((failures > 0))
