#!/usr/bin/env bash
# Installs the build into a DESTDIR as a package would (prefix /usr) and checks the install
# as a desktop and a Debian user meet it: every file where it belongs and nothing else (the
# README's pictures beside it), the desktop entry and the metainfo valid and offering the
# program for the same MIME types, the READMEs compressed, the manual pages rendering without
# a warning, both programs running from there, and the window program finding its help file,
# there and once the whole tree is moved to another prefix.
#
# install_test.sh BUILD_DIR APP_ID VERSION HELP_PROBE
set -euo pipefail
build="$1" id="$2" version="$3" probe="$4"

source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
needs "desktop-file-utils, appstream, groff-base, man-db, file" desktop-file-validate appstreamcli groff man file

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" || {
    cat "$work/install.log"
    exit 1
}
usr="$work/root/usr"

# Every file, and only these: beside the window program's README the pictures it shows.
pictures="$(zcat "$usr/share/doc/vellmarch/README.md.gz" 2>/dev/null |
    sed -nE 's|^!\[[^]]*\]\(([^)]+)\)$|share/doc/vellmarch/\1|p')"
[ "$(grep -c . <<<"$pictures")" -ge 1 ] || fail "the installed README shows no pictures"
expected="bin/vellmarch
bin/vellmarch-roll
share/applications/$id.desktop
share/bash-completion/completions/vellmarch
share/bash-completion/completions/vellmarch-roll
share/doc/vellmarch-roll/README.md.gz
share/doc/vellmarch-roll/changelog.gz
share/doc/vellmarch-roll/copyright
share/doc/vellmarch/README.md.gz
share/doc/vellmarch/changelog.gz
share/doc/vellmarch/copyright
$pictures
share/fish/vendor_completions.d/vellmarch-roll.fish
share/fish/vendor_completions.d/vellmarch.fish
share/icons/hicolor/16x16/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/man/man1/vellmarch-roll.1.gz
share/man/man1/vellmarch.1.gz
share/metainfo/$id.metainfo.xml
share/mime/packages/$id.xml
share/vellmarch/vellmarch.hlp"
actual="$(cd "$usr" && find . -mindepth 1 -not -type d | sed 's|^\./||' | LC_ALL=C sort)"
others="$(cd "$work/root" && find . -mindepth 1 -maxdepth 1 -not -name usr)"
if [ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] && [ -z "$others" ]; then
    pass "the install holds exactly the $(wc -l <<<"$expected") files listed"
else
    fail "installed files differ from the list:"
    diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") || true
    echo "$others"
fi
for program in vellmarch vellmarch-roll; do
    [ -x "$usr/bin/$program" ] || fail "$program is not executable"
done

# The icon at each size it claims, and the same drawing as scalable.
for size in 16 48 256; do
    if file "$usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size"; then
        pass "the $size px icon is a $size x $size PNG"
    else
        fail "the $size px icon: $(file "$usr/share/icons/hicolor/${size}x${size}/apps/$id.png")"
    fi
done
grep -q "<svg" "$usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

# The desktop entry and the metainfo: valid, and naming the program by the one id.
desktop="$usr/share/applications/$id.desktop"
if out="$(desktop-file-validate "$desktop" 2>&1)" && [ -z "$out" ]; then
    pass "desktop-file-validate"
else
    fail "desktop-file-validate: $out"
fi
entry() { sed -n "s/^$1=//p" "$desktop"; }
for pair in "Icon=$id" "StartupWMClass=$id" "Exec=vellmarch %F" "TryExec=vellmarch" \
    "GenericName=Random Events Generator" "Categories=Game;RolePlaying;"; do
    [ "$(entry "${pair%%=*}")" = "${pair#*=}" ] || fail "the desktop entry's ${pair%%=*} is '$(entry "${pair%%=*}")', not '${pair#*=}'"
done
metainfo="$usr/share/metainfo/$id.metainfo.xml"
if out="$(appstreamcli validate --no-net "$metainfo" 2>&1)"; then
    pass "appstreamcli validate --no-net"
else
    fail "appstreamcli validate --no-net: $out"
fi
for needle in "<id>$id</id>" "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "<binary>vellmarch</binary>" "<release version=\"$version\"" \
    "<content_rating type=\"oars-1.1\">"; do
    grep -qF "$needle" "$metainfo" || fail "the metainfo lacks $needle"
done
# The software centre offers the program for what the menu's entry opens; the program's own
# JSON type is defined by the install, and no other JSON is claimed.
desktop_types="$(entry MimeType | tr ';' '\n' | grep -v '^$' | LC_ALL=C sort)"
metainfo_types="$(sed -nE 's|^ *<mediatype>(.*)</mediatype>$|\1|p' "$metainfo" | LC_ALL=C sort)"
if [ -n "$desktop_types" ] && [ "$desktop_types" = "$metainfo_types" ]; then
    pass "the desktop entry and the metainfo name the same $(wc -l <<<"$desktop_types") MIME types"
else
    fail "the MIME types differ (< desktop entry, > metainfo):"
    diff <(echo "$desktop_types") <(echo "$metainfo_types") || true
fi
grep -qx 'application/json' <<<"$desktop_types" && fail "the desktop entry claims all of application/json"
for type in $desktop_types; do
    case $type in
        application/rtf | text/rtf) ;;
        *) grep -qF "<mime-type type=\"$type\">" "$usr/share/mime/packages/$id.xml" ||
            fail "the desktop entry's $type is neither Rich Text nor defined by the install" ;;
    esac
done
# Both READMEs as Debian's policy has documents of their size, the command line's without the
# window's pictures.
for package in vellmarch vellmarch-roll; do
    gzip -t "$usr/share/doc/$package/README.md.gz" || fail "$package's README.md.gz is not gzip"
done
if zcat "$usr/share/doc/vellmarch-roll/README.md.gz" | grep -q '^!\['; then
    fail "vellmarch-roll's README shows pictures its package does not have"
fi

if grep -qE "<url|<screenshot" "$metainfo"; then
    fail "the metainfo names a web address"
fi
# The window program's package ships no vellmarch-roll, so its metadata does not offer it.
grep -qF "<binary>vellmarch-roll</binary>" "$metainfo" && fail "the metainfo provides vellmarch-roll"
# A search finds the program by the same words in the menu and in the software centre.
desktop_keywords="$(entry Keywords | tr ';' '\n' | grep -v '^$' | LC_ALL=C sort)"
metainfo_keywords="$(sed -nE 's|^ *<keyword>(.*)</keyword>$|\1|p' "$metainfo" | LC_ALL=C sort)"
if [ -n "$desktop_keywords" ] && [ "$desktop_keywords" = "$metainfo_keywords" ]; then
    pass "the desktop entry and the metainfo have the same $(wc -l <<<"$desktop_keywords") keywords"
else
    fail "the keywords differ (< desktop entry, > metainfo):"
    diff <(echo "$desktop_keywords") <(echo "$metainfo_keywords") || true
fi

# The manual pages render without a warning from groff or man.
for page in "$usr"/share/man/man1/*.1.gz; do
    name="$(basename "$page" .1.gz)"
    warnings="$(zcat "$page" | groff -man -ww -z 2>&1)"
    warnings+="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$work/$name.txt")"
    if [ -n "$warnings" ]; then
        fail "$name(1) renders with warnings: $warnings"
    elif ! grep -q "^NAME" "$work/$name.txt" || ! grep -q "^ *$name - " "$work/$name.txt"; then
        fail "$name(1) has no NAME line for $name"
    else
        pass "$name(1) renders without warnings"
    fi
done

# The installed command-line program runs from the DESTDIR and rolls what the build rolls.
if [ "$("$usr/bin/vellmarch-roll" --version)" = "vellmarch-roll $version" ]; then
    pass "the installed vellmarch-roll --version"
else
    fail "the installed vellmarch-roll --version: $("$usr/bin/vellmarch-roll" --version 2>&1)"
fi
if "$usr/bin/vellmarch-roll" scenes --ward dock --seed 42 >"$work/installed.txt" &&
    "$build/roll/vellmarch-roll" scenes --ward dock --seed 42 >"$work/built.txt" &&
    cmp -s "$work/installed.txt" "$work/built.txt" && [ -s "$work/installed.txt" ]; then
    pass "the installed vellmarch-roll rolls the build's list for a seed"
else
    fail "the installed vellmarch-roll rolls otherwise than the build"
fi

# The window program, started offscreen from the install, presses Help and reports.
check_window() {
    local prefix="$1" what="$2" report
    report="$(cd / && QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" timeout 30 "$prefix/bin/vellmarch" 2>"$work/window.err")" || {
        fail "$what: the window program failed: $report $(cat "$work/window.err")"
        return
    }
    local help
    help="$(sed -n 's/^help-file: //p' <<<"$report")"
    if [ "$help" = "$(realpath "$prefix/share/vellmarch/vellmarch.hlp")" ] &&
        grep -q "^help-starts: Vellmarch Events Generator" <<<"$report"; then
        pass "$what: Help shows $help"
    else
        fail "$what: Help shows '$help' instead of the installed help file: $report"
    fi
    grep -q "^desktop-file-name: $id$" <<<"$report" || fail "$what: the desktop file name: $report"
    grep -q "^icon-sizes: 16 48 256$" <<<"$report" || fail "$what: the window icon: $report"
}
check_window "$usr" "installed under /usr"
mkdir -p "$work/elsewhere"
mv "$usr" "$work/elsewhere/prefix"
check_window "$work/elsewhere/prefix" "moved to another prefix"

# The uninstall target removes a staged install from its stage, whatever DESTDIR is now, and
# the program's own folders with it; a file that is not the install's stays.
DESTDIR="$work/again" cmake --install "$build" --prefix /usr >"$work/install.log"
mkdir -p "$work/again/usr/share/man/man1"
touch "$work/again/usr/share/man/man1/other.1.gz"
# The manifest names the stage's files: were it to name /usr's, the uninstall would go there.
if grep -qv "^$work/again/" "$build/install_manifest.txt"; then
    fail "the manifest of a staged install names files outside the stage: $(grep -v "^$work/again/" "$build/install_manifest.txt" | head -3)"
elif DESTDIR="$work/elsewhere" cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1; then
    left="$(cd "$work/again" && find . -mindepth 1 -not -type d | sed 's|^\./||')"
    folders="$(cd "$work/again" && find . -type d -name 'vellmarch*')"
    if [ "$left" = "usr/share/man/man1/other.1.gz" ] && [ -z "$folders" ]; then
        pass "the uninstall target removes the install, and only it"
    else
        fail "after the uninstall target: files '$left', folders '$folders'"
    fi
    [ -e "$build/install_manifest.txt" ] && fail "the uninstall target leaves its manifest"
else
    fail "the uninstall target fails: $(cat "$work/uninstall.log")"
fi

finish
