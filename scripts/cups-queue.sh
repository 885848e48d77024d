#!/usr/bin/env bash
# Starts the printing system and a PDF print queue for the printing tests.
#
# The queue "VellmarchPDF" is a cups-pdf printer of its own instance ("cups-pdf:/vellmarch"),
# so it has a configuration file of its own and the user's usual PDF printer, if any, is left
# as it was. Its PDFs land in one known folder, printed on the last line. Quick and harmless
# when everything is already in place; exits non-zero when no queue could be set up.
set -euo pipefail

QUEUE=VellmarchPDF
REFUSING=VellmarchRefusing
INSTANCE=vellmarch
OUT_DIR=/var/spool/cups-pdf/vellmarch
CONF=/etc/cups/cups-pdf-$INSTANCE.conf
BACKEND=/usr/lib/cups/backend/cups-pdf

fail() {
    echo "cups-queue: $*" >&2
    exit 1
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        fail "root rights are needed to run: $*"
    fi
}

for tool in cupsd lpadmin lpstat lpoptions cupsenable cupsaccept cupsreject; do
    command -v "$tool" >/dev/null || fail "'$tool' is missing: install the Debian packages cups cups-client cups-bsd"
done
[ -e "$BACKEND" ] || fail "the cups-pdf backend is missing: install the Debian package printer-driver-cups-pdf"

# The instance's settings: everything in one folder, each file named after its job number.
desired_conf() {
    cat <<EOF
# Written by the Vellmarch Events Generator's scripts/cups-queue.sh for its test queue.
Out $OUT_DIR
Label 1
Grp lpadmin
EOF
}

scheduler_running() {
    lpstat -r 2>/dev/null | grep -q "is running"
}

start_scheduler() {
    if [ -d /run/systemd/system ] && command -v systemctl >/dev/null; then
        as_root systemctl start cups || true
    fi
    if ! scheduler_running; then
        # No init system (a container, CI): the daemon goes to the background by itself.
        as_root cupsd || fail "cupsd would not start"
    fi
    local tries
    for tries in $(seq 100); do
        scheduler_running && return 0
        sleep 0.1
    done
    fail "the printing system did not come up within 10 seconds"
}

queue_ready() {
    lpstat -v "$QUEUE" 2>/dev/null | grep -q "cups-pdf:/$INSTANCE\$" || return 1
    lpstat -p "$QUEUE" 2>/dev/null | grep -q "enabled" || return 1
    lpstat -a "$QUEUE" 2>/dev/null | grep -q "accepting" || return 1
    lpoptions -p "$QUEUE" 2>/dev/null | grep -q "pdftops-renderer=pdftocairo" || return 1
    [ -d "$OUT_DIR" ] && [ -f "$CONF" ] && [ "$(cat "$CONF")" = "$(desired_conf)" ]
}

scheduler_running || start_scheduler

# The cups-pdf printer model.
model() {
    local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
    if [ -f "$ppd" ]; then
        echo -P "$ppd"
    else
        local name
        name="$(lpinfo -m 2>/dev/null | awk 'tolower($1) ~ /cups-pdf/ { print $1; exit }')"
        [ -n "$name" ] || fail "no cups-pdf printer model found (lpinfo -m)"
        echo -m "$name"
    fi
}

if ! queue_ready; then
    desired_conf | as_root tee "$CONF" >/dev/null
    # Shared by every user who prints to the queue, like /tmp: each PDF belongs to its user.
    as_root mkdir -p "$OUT_DIR"
    as_root chmod 1777 "$OUT_DIR"

    # Rendered through Cairo, the text of the PDFs can be read back (Ghostscript loses it);
    # not shared on the network. lpadmin warns that printer drivers are deprecated; the
    # queue works all the same.
    read -r -a model <<<"$(model)"
    as_root lpadmin -p "$QUEUE" -E -v "cups-pdf:/$INSTANCE" "${model[@]}" \
        -D "Vellmarch test PDF printer" -o pdftops-renderer-default=pdftocairo \
        -o printer-is-shared=false 2>/dev/null || fail "lpadmin could not add the queue $QUEUE"
    as_root cupsenable "$QUEUE"
    as_root cupsaccept "$QUEUE"
    queue_ready || fail "the queue $QUEUE is not ready"
fi

# A second queue that refuses every job, for the test that such a refusal is reported.
if ! lpstat -a "$REFUSING" 2>/dev/null | grep -q "not accepting"; then
    read -r -a model <<<"$(model)"
    as_root lpadmin -p "$REFUSING" -E -v "cups-pdf:/$INSTANCE" "${model[@]}" \
        -D "Vellmarch test printer refusing jobs" -o printer-is-shared=false 2>/dev/null ||
        fail "lpadmin could not add the queue $REFUSING"
    as_root cupsreject "$REFUSING"
fi

echo "Print queue $QUEUE is ready; its PDFs land in $OUT_DIR"
