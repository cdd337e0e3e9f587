#!/bin/sh
# Runs a Windows test program under Wine at other screen resolutions, in a
# Wine prefix of its own (the DPI is the prefix's setting, which tests
# running beside in the build's prefix must not see): for each DPI the
# prefix's HKCU\Control Panel\Desktop\LogPixels is set and the program runs
# on a display of its own with a window manager. The ctest environment
# (WINEARCH, WINEDEBUG, WINESERVER, ...) is taken as it is; WINEPREFIX is
# replaced, and ZARKEL_EXPECTED_DPI tells the program the DPI it should see.
# The display is 1024x768, or as ZARKEL_SCREEN gives it ("640x480"), which
# ZARKEL_EXPECTED_SCREEN then tells the program (empty when none was given).
#
#   at-dpi.sh PREFIX WINE FONT_DIR "DPI..." PROGRAM [ARG...]
set -eu

prefix=$1
wine=$2
fonts=$3
dpis=$4
shift 4
here=$(dirname "$0")
screen=${ZARKEL_SCREEN:-1024x768}
# The size the program is told to check it sees: only one asked for. At
# another DPI in the same prefix Wine 10 scales the screen's metrics that it
# gives a program aware of the DPI (1229x922 for 1024x768 at 144 after 120).
expected_screen=${ZARKEL_SCREEN:-}
export WINEPREFIX="$prefix"

# The prefix's server is ended however the run ends.
trap 'sh "$here/../../../cmake/wine-prefix.sh" stop' EXIT
sh "$here/../../../cmake/wine-prefix.sh" start "$wine" "$fonts"
result=0
# Wine 10, like Windows, gives the prefix's DPI only to a program aware of the
# system's DPI (Zarkel.exe's manifest, SetProcessDPIAware); any other sees 96.
for dpi in $dpis; do
    echo "--- at $dpi DPI"
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        </dev/null >/dev/null 2>&1
    # The program may check that it runs at that DPI (ZARKEL_EXPECTED_DPI).
    ZARKEL_EXPECTED_DPI=$dpi ZARKEL_EXPECTED_SCREEN=$expected_screen xvfb-run -a -s "-screen 0 ${screen}x24" \
        sh "$here/../support/with-window-manager.sh" "$wine" "$@" || result=1
done
exit "$result"
