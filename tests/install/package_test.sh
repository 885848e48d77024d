#!/usr/bin/env bash
# Builds the Debian package as `cpack -G DEB` in the build tree does and checks it: the
# files of the install in place under /usr, the libraries found by dpkg-shlibdeps and the
# packages the program needs by name among its dependencies, and lintian reporting no error.
#
# package_test.sh BUILD_DIR APP_ID [CPACK]
set -euo pipefail
build="$1" id="$2" cpack="${3:-cpack}"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
needs "cmake, dpkg-dev, lintian" "$cpack" dpkg-deb dpkg-shlibdeps lintian

(cd "$build" && "$cpack" -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    exit 1
}
shopt -s nullglob
debs=("$work"/vellmarch_*.deb)
[ "${#debs[@]}" -eq 1 ] || { echo "FAIL: cpack made ${#debs[@]} packages named vellmarch_*.deb"; ls "$work"; exit 1; }
deb="${debs[0]}"
echo "made $(basename "$deb")"

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for file in usr/bin/vellmarch usr/bin/vellmarch-roll usr/share/vellmarch/vellmarch.hlp \
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$id.svg" "usr/share/icons/hicolor/48x48/apps/$id.png" \
    "usr/share/icons/hicolor/256x256/apps/$id.png" usr/share/man/man1/vellmarch.1.gz \
    usr/share/man/man1/vellmarch-roll.1.gz usr/share/bash-completion/completions/vellmarch-roll \
    usr/share/doc/vellmarch/copyright usr/share/doc/vellmarch/changelog.gz; do
    grep -qx "./$file" <<<"$contents" || fail "the package lacks /$file"
done

depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
echo "Depends: $depends"
echo "Recommends: $recommends"
names() { tr ',' '\n' <<<"$1" | sed -E 's/^ +//; s/[ (].*//'; }
# From dpkg-shlibdeps (the libraries linked), and those named because they are loaded by name.
for package in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6printsupport6 libcups2 fonts-comic-neue; do
    names "$depends" | grep -qxF "$package" || fail "Depends lacks $package"
done
names "$recommends" | grep -qxF cups-client || fail "Recommends lacks cups-client"
# No dependency pins one Qt release: the package must survive Qt's own updates.
if tr ',' '\n' <<<"$depends" | grep -E '(qt6|Qt6)' | grep -qE '\(= '; then
    fail "Depends names an exact Qt version: $depends"
fi

# lintian's findings, all shown; an error fails the test.
lintian --allow-root --display-level ">=info" "$deb" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q "^E: " "$work/lintian.txt"; then
    fail "lintian reports errors"
fi
if grep -q "^W: " "$work/lintian.txt"; then
    echo "lintian warns (see above)"
fi
finish
