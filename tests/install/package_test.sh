#!/usr/bin/env bash
# Builds the Debian packages as `cpack -G DEB` in the build tree does and checks them: two
# packages, the window program's and the command line's, each with its own files under /usr
# and its own documents; their dependencies (the libraries dpkg-shlibdeps finds, the packages
# the window program needs by name, no Qt or X for the command line, nothing that a later Qt
# release would break); both installed, removed and purged by dpkg, alone and together; and
# lintian reporting no error.
#
# package_test.sh BUILD_DIR APP_ID [CPACK]
set -euo pipefail
build="$1" id="$2" cpack="${3:-cpack}"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
needs "cmake, dpkg-dev, lintian, apt" "$cpack" dpkg dpkg-deb dpkg-shlibdeps lintian apt-get

(cd "$build" && "$cpack" -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    exit 1
}
shopt -s nullglob
made=("$work"/*.deb)
gui=("$work"/vellmarch_*.deb)
roll=("$work"/vellmarch-roll_*.deb)
if [ "${#made[@]}" -ne 2 ] || [ "${#gui[@]}" -ne 1 ] || [ "${#roll[@]}" -ne 1 ]; then
    echo "FAIL: cpack made $(cd "$work" && echo *.deb), not vellmarch_*.deb and vellmarch-roll_*.deb"
    exit 1
fi
gui="${gui[0]}" roll="${roll[0]}"
echo "made $(basename "$gui") and $(basename "$roll")"

# Each package's files, and none of the other's.
files_of() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort; }
expected_gui="usr/bin/vellmarch
usr/share/applications/$id.desktop
usr/share/doc/vellmarch/README.md
usr/share/doc/vellmarch/changelog.gz
usr/share/doc/vellmarch/copyright
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/vellmarch.1.gz
usr/share/metainfo/$id.metainfo.xml
usr/share/vellmarch/vellmarch.hlp"
expected_roll="usr/bin/vellmarch-roll
usr/share/bash-completion/completions/vellmarch-roll
usr/share/doc/vellmarch-roll/README.md
usr/share/doc/vellmarch-roll/changelog.gz
usr/share/doc/vellmarch-roll/copyright
usr/share/fish/vendor_completions.d/vellmarch-roll.fish
usr/share/man/man1/vellmarch-roll.1.gz"
for package in gui roll; do
    deb="${!package}" expected="expected_$package"
    if [ "$(files_of "$deb")" = "$(LC_ALL=C sort <<<"${!expected}")" ]; then
        pass "$(basename "$deb") holds exactly its $(wc -l <<<"${!expected}") files"
    else
        fail "$(basename "$deb") holds other files than listed:"
        diff <(LC_ALL=C sort <<<"${!expected}") <(files_of "$deb") || true
    fi
done

field() { dpkg-deb -f "$1" "$2"; }

# Each package's section is the one of the desktop entry's main category.
categories="$(dpkg-deb --fsys-tarfile "$gui" | tar -xOf - "./usr/share/applications/$id.desktop" |
    sed -n 's/^Categories=//p')"
case ${categories%%;*} in
    Game) section=games ;; Utility) section=utils ;; Education) section=education ;;
    Office) section=misc ;; Graphics) section=graphics ;; *) section="(none for ${categories%%;*})" ;;
esac
for deb in "$gui" "$roll"; do
    [ "$(field "$deb" Section)" = "$section" ] ||
        fail "$(field "$deb" Package) is in the section $(field "$deb" Section), the desktop entry's Categories=$categories in $section"
done
names() { tr ',|' '\n\n' <<<"$1" | sed -E 's/^ +//; s/[ (].*//' | grep -v '^$'; }
for deb in "$gui" "$roll"; do
    echo "$(field "$deb" Package): Depends: $(field "$deb" Depends)"
    echo "$(field "$deb" Package): Recommends: $(field "$deb" Recommends); Suggests: $(field "$deb" Suggests)"
done
# From dpkg-shlibdeps (the libraries linked), and those named because they are loaded by name.
for package in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6printsupport6 libcups2 fonts-comic-neue; do
    names "$(field "$gui" Depends)" | grep -qxF "$package" || fail "vellmarch's Depends lacks $package"
done
names "$(field "$gui" Recommends)" | grep -qxF cups-client || fail "vellmarch's Recommends lacks cups-client"
# The window program needs nothing of the command line's, and the roller no Qt, X or
# printing system.
if names "$(field "$gui" Depends) , $(field "$gui" Pre-Depends)" | grep -qx 'vellmarch-roll'; then
    fail "vellmarch depends on vellmarch-roll"
fi
for package in libc6 libstdc++6; do
    names "$(field "$roll" Depends)" | grep -qxF "$package" || fail "vellmarch-roll's Depends lacks $package"
done
qt_or_x="$(names "$(field "$roll" Depends), $(field "$roll" Pre-Depends), $(field "$roll" Recommends)" |
    grep -Ei 'qt|^libx|xcb|^libgl|cups|font|vellmarch$' || true)"
[ -z "$qt_or_x" ] || fail "vellmarch-roll needs $qt_or_x"

# No relation pins one Qt release: each versioned one on a Qt package must still hold for a
# later Qt 6 release (6.99.0 standing in for it), as the Qt of a later Debian point release
# or of a backport is.
while IFS= read -r relation; do
    relation="$(sed -E 's/^ +//; s/ +$//' <<<"$relation")"
    [[ $relation =~ ^([a-z0-9.+-]+)\ \((<<|<=|=|>=|>>)\ ([^\)]+)\)$ ]] || continue
    name="${BASH_REMATCH[1]}" op="${BASH_REMATCH[2]}" version="${BASH_REMATCH[3]}"
    [[ $name == *qt6* ]] || continue
    case $op in '<<') op=lt ;; '<=') op=le ;; '=') op=eq ;; '>=') op=ge ;; '>>') op=gt ;; esac
    dpkg --compare-versions 6.99.0 "$op" "$version" || fail "vellmarch's '$relation' refuses a later Qt"
done < <(tr ',|' '\n\n' <<<"$(field "$gui" Depends)")

# This system's apt would install both as they are, removing nothing.
if apt-get install -s "$gui" "$roll" >"$work/apt.txt" 2>&1; then
    if grep -q '^Remv ' "$work/apt.txt"; then
        fail "installing the packages would remove: $(grep '^Remv ' "$work/apt.txt" | tr '\n' ' ')"
    else
        pass "apt-get install -s of both removes nothing"
    fi
else
    fail "apt-get install -s of both fails: $(cat "$work/apt.txt")"
fi

# Installed, removed and purged by dpkg into a root of their own (the machine's packages stay
# as they are): alone and both together, every file there after the install and nothing left
# after the purge. Dependencies are apt's matter, checked above.
dpkg_in() {
    dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless \
        --log=/dev/null "$@" >>"$work/dpkg.log" 2>&1
}
left_in() { (cd "$root" && find . -mindepth 1 -not -type d -not -path './var/lib/dpkg/*' | sed 's|^\./||'); }
try_packages() { # WHAT DEB...
    local what="$1" deb expected=""
    shift
    root="$work/root-$what"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    : >"$root/var/lib/dpkg/status"
    dpkg_in --install "$@" || { fail "$what: dpkg --install fails: $(tail -5 "$work/dpkg.log")"; return; }
    for deb in "$@"; do expected+="$(files_of "$deb")"$'\n'; done
    if [ "$(left_in | LC_ALL=C sort)" = "$(grep -v '^$' <<<"$expected" | LC_ALL=C sort)" ]; then
        pass "$what: installed, every file in place"
    else
        fail "$what: the installed files differ:"
        diff <(grep -v '^$' <<<"$expected" | LC_ALL=C sort) <(left_in | LC_ALL=C sort) || true
    fi
    local packages=()
    for deb in "$@"; do packages+=("$(field "$deb" Package)"); done
    dpkg_in --remove "${packages[@]}" || fail "$what: dpkg --remove fails: $(tail -5 "$work/dpkg.log")"
    dpkg_in --purge "${packages[@]}" || fail "$what: dpkg --purge fails: $(tail -5 "$work/dpkg.log")"
    if [ -z "$(left_in)" ] && ! dpkg --root="$root" -l "${packages[@]}" 2>/dev/null | grep -q '^[a-z][a-z] '; then
        pass "$what: removed and purged, nothing left"
    else
        fail "$what: left after the purge: $(left_in | tr '\n' ' ')"
    fi
}
try_packages vellmarch "$gui"
try_packages vellmarch-roll "$roll"
try_packages both "$gui" "$roll"

# lintian's findings, all shown; an error fails the test.
lintian --allow-root --display-level ">=info" "$gui" "$roll" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q "^E: " "$work/lintian.txt"; then
    fail "lintian reports errors"
fi
if grep -q "^W: " "$work/lintian.txt"; then
    echo "lintian warns (see above)"
fi
finish
