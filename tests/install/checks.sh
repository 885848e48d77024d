# What the install and package tests share; sourced. needs skips the test (exit 77) when a
# tool is missing; fail counts a failed check and the test goes on; finish ends it.

needs() {
    local packages="$1" tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$tool is not installed (Debian packages $packages): the test skips"
            exit 77
        fi
    done
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures checks failed"
        exit 1
    fi
    exit 0
}
