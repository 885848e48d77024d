#!/usr/bin/env bash
# Runs a test program on a machine with two screens: the window manager's display of
# run-under-openbox.sh, split by xrandr into two monitors side by side.
VELLMARCH_SCREENS=two exec bash "$(dirname "${BASH_SOURCE[0]}")/run-under-openbox.sh" "$@"
