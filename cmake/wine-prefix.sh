#!/bin/sh
# Starts and ends the Wine prefix one build's Windows tests run in; the ctest
# fixture "wine" (cmake/WineTests.cmake) calls it with WINEPREFIX, WINEARCH,
# WINEDEBUG, WINEDLLOVERRIDES and WINESERVER set.
#
#   wine-prefix.sh start WINE FONT_DIR   create the prefix when it is missing,
#                                        copy the fonts in, start one
#                                        persistent wineserver
#   wine-prefix.sh stop                  end that wineserver
set -eu

: "${WINEPREFIX:?}" "${WINESERVER:?}"

case "${1:-}" in
start)
    wine=$2
    fonts=$3
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        # No menu entries or file associations for the user's desktop.
        WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d" "$wine" wineboot -i
        "$WINESERVER" -w
    fi
    if [ -z "$(ls -A "$fonts" 2>/dev/null)" ]; then
        echo "no Wine fonts in $fonts (Debian package fonts-wine)" >&2
        exit 1
    fi
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp -u "$fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # One persistent server for the whole run instead of one per program.
    # A server left running by an interrupted run is ended first.
    if ! "$WINESERVER" -p </dev/null >/dev/null 2>&1; then
        "$WINESERVER" -k || true
        "$WINESERVER" -w
        "$WINESERVER" -p </dev/null >/dev/null 2>&1
    fi
    # Start Wine's own services (services.exe, rpcss, ...) now: they live as
    # long as the server, and had a test program started them, they would
    # hold that test's output pipe open and ctest would wait for it. Neither
    # they nor the server may keep ctest's pipes. The program that starts
    # them also keeps winemenubuilder, which Wine runs at start, from
    # touching the user's menus and file associations, and from opening a
    # desktop without a display that the first test with windows would
    # then find in its way.
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d" "$wine" reg add \
        'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /t REG_SZ /d '' /f \
        </dev/null >/dev/null 2>&1
    ;;
stop)
    "$WINESERVER" -k || true
    ;;
*)
    echo "usage: $0 start WINE FONT_DIR | stop" >&2
    exit 2
    ;;
esac
