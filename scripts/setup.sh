# Shared by the start and test commands: installs what is missing from Debian's packages,
# then configures and builds. Source it; it defines functions and changes nothing by itself.

VELLMARCH_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building and running need.
VELLMARCH_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
    fonts-comic-neue fonts-dejavu-core
    libcups2-dev cups
    librsvg2-bin scdoc
)

# What the tests need besides: print queues that write PDF files and the tools that read
# them, three RTF readers of their own, a virtual display with a window manager, a Wayland
# compositor with Qt's Wayland platform, AT-SPI with its Python bindings and a session bus
# for reading the window as a screen reader does, and what
# checks the install and the package (validators, the manual reader, lintian, fish for its
# completion; the MIME database and gio to see what the file manager offers, binutils to read
# the programs' hardening, git for the sources of the reproducible builds).
VELLMARCH_TEST_PACKAGES=(
    cups-client cups-bsd printer-driver-cups-pdf poppler-utils unrtf jq
    libreoffice-writer-nogui abiword
    xvfb openbox x11-utils x11-xserver-utils xdotool
    weston qt6-wayland at-spi2-core python3-pyatspi dbus-daemon
    desktop-file-utils appstream groff-base man-db file dpkg-dev lintian fish
    libglib2.0-bin shared-mime-info binutils git
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the named Debian packages that are not installed yet.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

# build_tree DIR [cmake options...]: configures DIR and builds it.
build_tree() {
    local dir="$1"
    shift
    cmake -S "$VELLMARCH_ROOT" -B "$VELLMARCH_ROOT/$dir" -G Ninja "$@"
    cmake --build "$VELLMARCH_ROOT/$dir" --parallel "$(nproc)"
}
