#!/usr/bin/env bash
# Builds the Debian packages as `cpack -G DEB` in the build tree does and checks them as a
# packager and a user upgrading would:
# - two packages, the window program's and the command line's, each with its own files under
#   /usr and its own documents; their dependencies (the libraries dpkg-shlibdeps finds, the
#   packages the window program needs by name, no Qt or X for the command line, nothing that a
#   later Qt release would break), and the relations that take the command line's files over
#   from the single package of 1.0.0;
# - the programs built hardened, and the same packages, byte for byte, from two builds of the
#   sources in two folders; a plain cpack dates the files by the last commit;
# - both installed, removed and purged by dpkg in a root of their own, alone and together;
# - on this machine: a package laid out as the single vellmarch 1.0.0 was, then the new ones
#   in every order (apt-get install of each alone and of both, dpkg -i in both orders, an
#   upgrade from a local repository), each time both programs, their manual pages and
#   completions there afterwards and nothing else removed; the file manager offering the
#   program for Rich Text and for its own JSON lists, and the desktop entry opening a file;
# - lintian reporting neither error nor warning.
# It installs packages on this machine, so it runs as root only, and not where either package
# is installed already; it purges what it installed, whatever happens.
#
# package_test.sh BUILD_DIR APP_ID VERSION OPEN_PROBE [CPACK]
set -euo pipefail
build="$1" id="$2" version="$3" probe="$4" cpack="${5:-cpack}"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
needs "cmake, dpkg-dev, lintian, apt, binutils, libglib2.0-bin, shared-mime-info, git" "$cpack" dpkg dpkg-deb \
    dpkg-shlibdeps dpkg-scanpackages lintian apt-get readelf objdump gio update-mime-database git
if [ "$(id -u)" -ne 0 ]; then
    echo "the test installs packages on this machine and runs as root only: it skips"
    exit 77
fi
for package in vellmarch vellmarch-roll; do
    if dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qv '^not-installed$'; then
        echo "$package is installed on this machine already; the test would replace it: it skips"
        exit 77
    fi
done

# dpkg on this machine, waiting while another dpkg or apt holds its lock (apt's own calls
# wait by DPkg::Lock::Timeout). The output goes where the caller sends it.
dpkg_here() {
    local try status
    for ((try = 0; try < 300; try++)); do
        dpkg "$@" >"$work/dpkg-here.log" 2>&1
        status=$?
        cat "$work/dpkg-here.log"
        if [ "$status" -eq 0 ] || ! grep -q 'lock.*locked by another process\|unable to acquire the dpkg' "$work/dpkg-here.log"; then
            return "$status"
        fi
        sleep 1
    done
    return "$status"
}
# Whatever happens, the machine is left as it was found.
purge_ours() {
    dpkg_here --purge vellmarch vellmarch-roll >>"$work/purge.log" 2>&1 || true
}
trap 'purge_ours; rm -rf "$work"' EXIT

mkdir -p "$work/new"
(cd "$build" && env -u SOURCE_DATE_EPOCH "$cpack" -G DEB -B "$work/new" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    exit 1
}
shopt -s nullglob
made=("$work"/new/*.deb)
gui=("$work"/new/vellmarch_*.deb)
roll=("$work"/new/vellmarch-roll_*.deb)
if [ "${#made[@]}" -ne 2 ] || [ "${#gui[@]}" -ne 1 ] || [ "${#roll[@]}" -ne 1 ]; then
    echo "FAIL: cpack made $(cd "$work/new" && echo *.deb), not vellmarch_*.deb and vellmarch-roll_*.deb"
    exit 1
fi
gui="${gui[0]}" roll="${roll[0]}"
echo "made $(basename "$gui") and $(basename "$roll")"

# Each package's files, and none of the other's; beside the window program's README the
# pictures it shows.
files_of() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort; }
member() { dpkg-deb --fsys-tarfile "$1" | tar -xOf - "./$2"; }
pictures="$(member "$gui" usr/share/doc/vellmarch/README.md.gz | zcat |
    sed -nE 's|^!\[[^]]*\]\(([^)]+)\)$|usr/share/doc/vellmarch/\1|p')"
[ -n "$pictures" ] || fail "vellmarch's README shows no pictures"
expected_gui="usr/bin/vellmarch
usr/share/applications/$id.desktop
usr/share/bash-completion/completions/vellmarch
usr/share/doc/vellmarch/README.md.gz
usr/share/doc/vellmarch/changelog.gz
usr/share/doc/vellmarch/copyright
$pictures
usr/share/fish/vendor_completions.d/vellmarch.fish
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/vellmarch.1.gz
usr/share/metainfo/$id.metainfo.xml
usr/share/mime/packages/$id.xml
usr/share/vellmarch/vellmarch.hlp"
expected_roll="usr/bin/vellmarch-roll
usr/share/bash-completion/completions/vellmarch-roll
usr/share/doc/vellmarch-roll/README.md.gz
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
names() { tr ',|' '\n\n' <<<"$1" | sed -E 's/^ +//; s/[ (].*//' | grep -v '^$'; }
for deb in "$gui" "$roll"; do
    package="$(field "$deb" Package)"
    echo "$package: Depends: $(field "$deb" Depends)"
    echo "$package: Recommends: $(field "$deb" Recommends); Suggests: $(field "$deb" Suggests)"
    echo "$package: Breaks: $(field "$deb" Breaks); Replaces: $(field "$deb" Replaces)"
    [ "$(field "$deb" Version)" = "$version" ] || fail "$package's version is $(field "$deb" Version), not $version"
    # The changelog's newest entry is this version.
    newest="$(member "$deb" "usr/share/doc/$package/changelog.gz" | zcat | sed -nE '1s/^[^ ]+ \(([^)]*)\).*/\1/p')"
    [ "$newest" = "$version" ] || fail "$package's changelog starts with $newest, not $version"
done
# From dpkg-shlibdeps (the libraries linked), and those named because they are loaded by name.
for package in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6printsupport6 libcups2 fonts-comic-neue; do
    names "$(field "$gui" Depends)" | grep -qxF "$package" || fail "vellmarch's Depends lacks $package"
done
# An upgrade of the single package keeps the command line: apt installs what is recommended.
for package in vellmarch-roll cups-client; do
    names "$(field "$gui" Recommends)" | grep -qxF "$package" || fail "vellmarch's Recommends lacks $package"
done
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
# vellmarch-roll takes over the files of vellmarch 1.0.0, which held them, and of no later one.
for relation in Breaks Replaces; do
    value="$(field "$roll" "$relation")"
    if [[ $value =~ ^vellmarch\ \(\<\<\ ([^\)]+)\)$ ]] && dpkg --compare-versions 1.0.0 lt "${BASH_REMATCH[1]}" &&
        dpkg --compare-versions "$version" ge "${BASH_REMATCH[1]}"; then
        pass "vellmarch-roll's $relation: $value"
    else
        fail "vellmarch-roll's $relation is '$value', not vellmarch (<< a version after 1.0.0 and up to $version)"
    fi
done

# No relation pins one Qt release: each versioned one on a Qt package must still hold for a
# later Qt 6 release (6.99.0 standing in for it), as the Qt of a later Debian point release
# or of a backport is.
while IFS= read -r relation; do
    relation="$(sed -E 's/^ +//; s/ +$//' <<<"$relation")"
    [[ $relation =~ ^([a-z0-9.+-]+)\ \((<<|<=|=|>=|>>)\ ([^\)]+)\)$ ]] || continue
    name="${BASH_REMATCH[1]}" op="${BASH_REMATCH[2]}" qt="${BASH_REMATCH[3]}"
    [[ $name == *qt6* ]] || continue
    case $op in '<<') op=lt ;; '<=') op=le ;; '=') op=eq ;; '>=') op=ge ;; '>>') op=gt ;; esac
    dpkg --compare-versions 6.99.0 "$op" "$qt" || fail "vellmarch's '$relation' refuses a later Qt"
done < <(tr ',|' '\n\n' <<<"$(field "$gui" Depends)")

# A plain cpack dates the packed files by the last commit of the sources.
source_dir="$(sed -n 's/^vellmarch_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")"
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    committed="$(git -C "$source_dir" log -1 --format=%ct)"
    dates="$(dpkg-deb --fsys-tarfile "$roll" | tar -tv --full-time | awk '{print $4 " " $5}' | sort -u)"
    if [ "$dates" = "$(date -u -d "@$committed" '+%F %T')" ]; then
        pass "a plain cpack dates the files by the last commit, $dates"
    else
        fail "a plain cpack dates the files $(tr '\n' ',' <<<"$dates") and not by the last commit"
    fi
fi

# The programs as built for the packages: position-independent, relocations read-only and
# bound at start-up, the stack protector and the checked C library functions in use, and the
# stack probed in the functions with large frames.
mkdir -p "$work/unpacked"
for deb in "$gui" "$roll"; do dpkg-deb -x "$deb" "$work/unpacked"; done
for program in vellmarch vellmarch-roll; do
    binary="$work/unpacked/usr/bin/$program" missing=()
    # Read whole before they are searched: grep -q stops reading early, and pipefail would
    # count the reader's broken pipe as a missing flag.
    header="$(readelf -h -l -d "$binary")" symbols="$(readelf --dyn-syms -W "$binary")"
    code="$(objdump -d --no-show-raw-insn "$binary")"
    grep -q 'Type: *DYN' <<<"$header" || missing+=(PIE)
    grep -q 'GNU_RELRO' <<<"$header" || missing+=(RELRO)
    grep -Eq 'BIND_NOW|FLAGS.*NOW' <<<"$header" || missing+=(BIND_NOW)
    grep -q ' __stack_chk_fail' <<<"$symbols" || missing+=(-fstack-protector-strong)
    grep -Eq ' __[a-z]+_chk' <<<"$symbols" || missing+=(_FORTIFY_SOURCE)
    # A frame past a page is entered a page at a time, each page touched.
    grep -Eq 'or[q]? +\$0x0,\(%rsp\)' <<<"$code" || missing+=(-fstack-clash-protection)
    if [ "${#missing[@]}" -eq 0 ]; then
        pass "$program is built hardened"
    else
        fail "$program is built without ${missing[*]}"
    fi
done
compiles="$(grep -c '"command"' "$build/compile_commands.json" || true)"
for flag in -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security; do
    with="$(grep '"command"' "$build/compile_commands.json" | grep -c -- " $flag " || true)"
    [ "$with" = "$compiles" ] || fail "$with of the $compiles compiles have $flag"
done

# The same packages from the same sources built in two folders of different names and depths:
# only what the packages hold, as a release is built.
copy_sources() { # INTO
    mkdir -p "$1"
    if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
        (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard --deduplicate |
            xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
            tar --null -T - -cf -) | tar -xf - -C "$1"
    else
        (cd "$source_dir" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$1"
    fi
}
epoch="${committed:-1798012800}"
jobs="$(nproc)"
[ "$jobs" -le 4 ] || jobs=4
release_build() { # FOLDER
    copy_sources "$1/src"
    SOURCE_DATE_EPOCH="$epoch" cmake -S "$1/src" -B "$1/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DVELLMARCH_BENCHMARKS=OFF >"$1.log" 2>&1 &&
        SOURCE_DATE_EPOCH="$epoch" cmake --build "$1/build" --parallel "$jobs" >>"$1.log" 2>&1 &&
        (cd "$1/build" && SOURCE_DATE_EPOCH="$epoch" "$cpack" -G DEB -B "$1/debs" >>"$1.log" 2>&1)
}
started=$SECONDS
if release_build "$work/one" && release_build "$work/second/build-in-another-folder"; then
    same=0
    for deb in "$work"/one/debs/*.deb; do
        other="$work/second/build-in-another-folder/debs/$(basename "$deb")"
        if cmp -s "$deb" "$other"; then
            same=$((same + 1))
        else
            fail "$(basename "$deb") differs between the two folders:"
            mkdir -p "$work/diff/one" "$work/diff/other"
            dpkg-deb -R "$deb" "$work/diff/one" && dpkg-deb -R "$other" "$work/diff/other"
            diff -r "$work/diff/one" "$work/diff/other" | head -5 || true
            rm -rf "$work/diff"
        fi
    done
    [ "$same" -eq 2 ] && pass "two builds in two folders give the same two packages, byte for byte ($((SECONDS - started)) s)"
else
    fail "a release build failed: $(tail -20 "$work/one.log" "$work/second/build-in-another-folder.log" 2>/dev/null)"
fi
rm -rf "$work/one" "$work/second"

# Installed, removed and purged by dpkg into a root of their own: alone and both together,
# every file there after the install and nothing left after the purge. Dependencies are apt's
# matter, checked on the machine below.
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
    rm -rf "$root"
}
try_packages vellmarch "$gui"
try_packages vellmarch-roll "$roll"
try_packages both "$gui" "$roll"

# The single package as 1.0.0 laid it out: both programs, both manual pages, the command
# line's completions, and the window program's desktop files, help and documents, from
# today's files.
old_root="$work/old"
mkdir -p "$old_root/DEBIAN"
for path in usr/bin/vellmarch usr/bin/vellmarch-roll usr/share/applications/$id.desktop \
    usr/share/bash-completion/completions/vellmarch-roll usr/share/fish/vendor_completions.d/vellmarch-roll.fish \
    usr/share/doc/vellmarch/changelog.gz usr/share/doc/vellmarch/copyright usr/share/icons \
    usr/share/man/man1/vellmarch.1.gz usr/share/man/man1/vellmarch-roll.1.gz \
    usr/share/metainfo/$id.metainfo.xml usr/share/vellmarch; do
    mkdir -p "$old_root/$(dirname "$path")"
    cp -a "$work/unpacked/$path" "$old_root/$path"
done
old_files="$(cd "$old_root" && find usr -not -type d | LC_ALL=C sort)"
cat >"$old_root/DEBIAN/control" <<EOF
Package: vellmarch
Version: 1.0.0
Architecture: $(dpkg --print-architecture)
Maintainer: $(field "$gui" Maintainer)
Section: utils
Priority: optional
Depends: $(field "$gui" Depends)
Description: random street scenes and pickpocket lists for a game master
 The window program and the command-line roller in one package, as up to 1.0.0.
EOF
dpkg-deb --root-owner-group --build "$old_root" "$work/vellmarch_1.0.0.deb" >/dev/null

# A local repository of the new packages, the only source apt reads here: lists, caches, the
# marks of what was installed automatically and logs of its own, so that the machine's own
# stay as they are.
mkdir -p "$work/repo" "$work/lists/partial" "$work/cache/archives/partial" "$work/log"
cp "$gui" "$roll" "$work/repo/"
(cd "$work/repo" && dpkg-scanpackages --multiversion . /dev/null >Packages 2>/dev/null)
echo "deb [trusted=yes] file:$work/repo ./" >"$work/sources.list"
apt_options=(-q -y -o "Dir::Etc::sourcelist=$work/sources.list" -o Dir::Etc::sourceparts=-
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o APT::Get::List-Cleanup=0
    -o "Dir::State::extended_states=$work/extended_states" -o "Dir::Log=$work/log"
    -o DPkg::Lock::Timeout=300)
apt_local() { DEBIAN_FRONTEND=noninteractive apt-get "${apt_options[@]}" "$@"; }
apt_local update >"$work/apt-update.log" 2>&1 || fail "apt-get update of the local repository: $(cat "$work/apt-update.log")"

installed_packages() { dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" {print $2}' | LC_ALL=C sort; }
# What every way of upgrading must leave: both packages at this version, both programs
# running, their pages found by man, their completions.
check_both() { # WHAT BEFORE
    local what="$1" before="$2" package missing=() file
    for package in vellmarch vellmarch-roll; do
        [ "$(dpkg-query -W -f='${db:Status-Status} ${Version}' "$package" 2>/dev/null)" = "installed $version" ] ||
            missing+=("$package $version")
    done
    for file in /usr/bin/vellmarch /usr/bin/vellmarch-roll /usr/share/man/man1/vellmarch.1.gz \
        /usr/share/man/man1/vellmarch-roll.1.gz /usr/share/bash-completion/completions/vellmarch-roll \
        /usr/share/fish/vendor_completions.d/vellmarch-roll.fish /usr/share/bash-completion/completions/vellmarch \
        /usr/share/fish/vendor_completions.d/vellmarch.fish; do
        [ -e "$file" ] || missing+=("$file")
    done
    [ "$(/usr/bin/vellmarch-roll --version 2>&1)" = "vellmarch-roll $version" ] || missing+=("a running vellmarch-roll")
    [ "$(/usr/bin/vellmarch --version 2>&1)" = "vellmarch $version" ] || missing+=("a running vellmarch")
    local removed
    removed="$(LC_ALL=C comm -23 <(echo "$before") <(installed_packages) | tr '\n' ' ')"
    if [ "${#missing[@]}" -eq 0 ] && [ -z "$removed" ]; then
        pass "$what: both programs, pages and completions there, nothing removed"
    else
        fail "$what: missing ${missing[*]:-nothing}; removed: ${removed:-nothing}"
    fi
}
from_single_package() { # WHAT COMMAND...
    local what="$1" before
    shift
    purge_ours
    if ! dpkg_here -i "$work/vellmarch_1.0.0.deb" >"$work/old.log" 2>&1; then
        fail "$what: the single package 1.0.0 does not install: $(tail -5 "$work/old.log")"
        return
    fi
    before="$(installed_packages)"
    if "$@" >"$work/step.log" 2>&1; then
        check_both "$what" "$before"
    else
        fail "$what fails: $(grep -E '^(E|dpkg): |error' "$work/step.log" | head -5)"
    fi
}
from_single_package "apt-get install ./vellmarch-roll.deb over 1.0.0" apt_local install "$roll"
from_single_package "apt-get install ./vellmarch.deb over 1.0.0" apt_local install "$gui"
from_single_package "apt-get install of both over 1.0.0" apt_local install "$gui" "$roll"
# dpkg takes the archives one by one, in the order given: the command line's first, it may
# unpack it over the 1.0.0 that it breaks only if it may deconfigure that one meanwhile, as
# apt lets it. Without the option it refuses it and says so, and the command line comes with
# the next dpkg -i of it.
from_single_package "dpkg -i --auto-deconfigure vellmarch-roll vellmarch over 1.0.0" \
    dpkg_here -i --auto-deconfigure "$roll" "$gui"
refused_then_again() {
    ! dpkg_here -i "$roll" "$gui" >"$work/refused.log" 2>&1 &&
        grep -q -- "--auto-deconfigure might help" "$work/refused.log" && dpkg_here -i "$roll"
}
from_single_package "dpkg -i vellmarch-roll vellmarch over 1.0.0, refused, then vellmarch-roll again" \
    refused_then_again
from_single_package "dpkg -i vellmarch vellmarch-roll over 1.0.0" dpkg_here -i "$gui" "$roll"
from_single_package "apt-get dist-upgrade from a repository over 1.0.0" apt_local dist-upgrade
from_single_package "apt upgrade from a repository over 1.0.0" \
    env DEBIAN_FRONTEND=noninteractive apt "${apt_options[@]}" upgrade

# Once installed, the file manager offers the program for Rich Text, beside what it offered
# before (the default stays as it was), and for the program's own JSON lists; a JSON list is
# of that type, other JSON stays JSON; and the desktop entry opens a file it is given.
default_of() { gio mime "$1" 2>/dev/null | sed -nE 's/^Default application for .*: (.*)$/\1/p'; }
purge_ours
rtf_default_before="$(default_of application/rtf)"
before="$(installed_packages)"
apt_local install "$gui" "$roll" >"$work/step.log" 2>&1 || fail "apt-get install of both: $(tail -5 "$work/step.log")"
check_both "apt-get install of both" "$before"
for type in application/rtf application/x-vellmarch-list+json; do
    if gio mime "$type" 2>/dev/null | sed -n '/^Registered applications:/,/^[A-Z]/p' | grep -qx "[[:space:]]*$id.desktop"; then
        pass "gio mime $type offers $id.desktop"
    else
        fail "gio mime $type does not offer the program: $(gio mime "$type" 2>&1 | tr '\n' ' ')"
    fi
done
if [ -n "$rtf_default_before" ] && [ "$(default_of application/rtf)" != "$rtf_default_before" ]; then
    fail "Rich Text opens with $(default_of application/rtf) now, not $rtf_default_before as before"
fi
/usr/bin/vellmarch-roll scenes --ward dock --seed 42 --format json --output "$work/scenes.json" 2>/dev/null
/usr/bin/vellmarch-roll pockets --ward sea --seed 42 --format rtf --output "$work/pockets.rtf" 2>/dev/null
echo '{"format":"something else","lines":[]}' >"$work/other.json"
type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
[ "$(type_of "$work/scenes.json")" = application/x-vellmarch-list+json ] ||
    fail "a JSON list is of the type $(type_of "$work/scenes.json")"
[ "$(type_of "$work/other.json")" = application/json ] || fail "other JSON is of the type $(type_of "$work/other.json")"
for list in scenes.json:"scenes --ward dock" pockets.rtf:"pockets --ward sea"; do
    file="$work/${list%%:*}" arguments="${list#*:}"
    # shellcheck disable=SC2086 # the command's words
    wanted="$(/usr/bin/vellmarch-roll $arguments --seed 42 2>/dev/null | head -1)"
    rm -f "$work/launched"
    (cd / && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen LD_PRELOAD="$probe" \
        gio launch "/usr/share/applications/$id.desktop" "$file" >"$work/launched" 2>"$work/launch.err")
    for ((i = 0; i < 300; i++)); do
        grep -q '^\(pane-starts\|error\):' "$work/launched" && break
        sleep 0.1
    done
    shown="$(sed -n 's/^pane-starts: //p' "$work/launched")"
    if [ -n "$wanted" ] && [ "$shown" = "$wanted" ]; then
        pass "the desktop entry opens $(basename "$file"): \"$shown\""
    else
        fail "the desktop entry given $(basename "$file") shows '$shown', not '$wanted': $(cat "$work/launched" "$work/launch.err")"
    fi
done
purge_ours
for file in $old_files; do
    [ -e "/$file" ] && fail "/$file is left on the machine after the purge"
done
pass "the machine's packages purged again"

# lintian's findings, all shown; an error or a warning fails the test.
lintian --allow-root --display-level ">=info" "$gui" "$roll" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q "^[EW]: " "$work/lintian.txt"; then
    fail "lintian reports errors or warnings"
else
    pass "lintian: no error, no warning"
fi
finish
