#!/usr/bin/env bash
# Sets up a Debian 12 machine for Zarkel and builds it.
#
#   scripts/dev.sh run      install what is missing, build, start the program
#   scripts/dev.sh install [PREFIX]
#                           install what is missing, build, install the program
#                           under PREFIX (~/.local when not given)
#   scripts/dev.sh package  install what is missing, build, make the Debian
#                           package build/app/zarkel_<version>_<arch>.deb and
#                           the download for Windows users,
#                           build/win32-app/zarkel-<version>-win32.zip
#   scripts/dev.sh test     install what is missing, build, check the format
#                           of the sources, run every test (the dev build,
#                           the sanitizer build, each fuzz target from its
#                           seeds (a minute for the commands'), then the
#                           Windows build's tests under Wine, and last two
#                           builds of the app and win32-app presets in two
#                           folders, which must give the same bits)
#   scripts/dev.sh bench    install what is missing, build the release preset,
#                           run every benchmark and print one table of ratios
#
# Missing Debian packages are installed with apt-get, through sudo when not
# run as root.
set -euo pipefail

cd "$(dirname "$0")/.."

# What building and running the program needs.
RUN_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # The front end asks the X11 window manager for its frames over XCB.
    libxcb1-dev
    # Qt6Gui's CMake files look for xkbcommon; without it configuring says
    # "Could NOT find XKB" (harmless, but noise).
    libxkbcommon-dev
    fonts-liberation fonts-dejavu-core
    # Qt's Wayland platform: the program runs natively in a Wayland session
    # that has no X display.
    qt6-wayland
)
# What making the Debian package needs on top (dpkg-shlibdeps works out its
# dependencies; cpack asks file which files are programs), and the zip for
# Windows: the mingw-w64 cross compiler builds Zarkel.exe, Python's zipfile
# packs it.
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-i686-win32 mingw-w64-i686-dev)
PACKAGE_PACKAGES=(dpkg-dev file python3 "${WINDOWS_BUILD_PACKAGES[@]}")
# What the tests need on top.
TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth openbox xdotool x11-utils imagemagick
    # The headless Wayland compositor of the Wayland whole-program test.
    weston
    # The window managers of Debian's desktops the program is tested under
    # besides openbox (kwin draws no frames without its Breeze style).
    xfwm4 metacity kwin-x11 kwin-style-breeze fluxbox icewm
    dbus dbus-x11 at-spi2-core python3 python3-pyatspi python3-gi
    desktop-file-utils appstream lintian
    clang libclang-rt-14-dev clang-format
    # hardening-check, which the package test runs on the packaged program.
    devscripts
)
# What the Windows build and its tests under Wine need on top: the mingw-w64
# cross compiler, GoogleTest's sources to build for it, and 32-bit Wine with
# its fonts (wine32 is an i386 package: installing it turns on that
# architecture first), and the locales that some of those tests run Wine in.
WINDOWS_PACKAGES=(
    "${WINDOWS_BUILD_PACKAGES[@]}" googletest
    wine wine32:i386 fonts-wine locales
)

install_missing() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            cat >&2 <<EOF
$0: these Debian packages are missing: ${missing[*]}
Installing them needs root, and sudo is not installed. Either run this
command as root, or install sudo and join the sudo group, then log in again:
    su -c 'apt-get install sudo && adduser $(id -un) sudo'
EOF
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${as_root[@]}" dpkg --add-architecture i386
    fi
    # env sets the variable after sudo has reset the environment, so that
    # debconf asks nothing.
    local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)
    "${apt[@]}" update
    "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

# Generates the locale $1 (say ja_JP.UTF-8) when the system has not got it:
# the Windows build's tests run Wine in it, since Wine takes the ANSI code
# page from the locale (ja_JP.UTF-8 gives Japanese, code page 932). Debian's
# package locales lists the locales to make in /etc/locale.gen.
ensure_locale() {
    local name=$1
    local short=${name%%.*}.utf8
    if locale -a 2>/dev/null | grep -qix "$short"; then
        return 0
    fi
    local as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    echo "Generating the locale $name"
    if grep -qE "^# *$name UTF-8" /etc/locale.gen; then
        "${as_root[@]}" sed -i -E "s/^# *($name UTF-8)/\\1/" /etc/locale.gen
    elif ! grep -qE "^$name UTF-8" /etc/locale.gen; then
        echo "$name UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${as_root[@]}" locale-gen
}

build() {
    cmake --preset "$1"
    cmake --build --preset "$1"
}

case "${1:-}" in
run)
    install_missing "${RUN_PACKAGES[@]}"
    build app
    exec build/app/bin/zarkel
    ;;
install)
    install_missing "${RUN_PACKAGES[@]}"
    build app
    cmake --install build/app --prefix "${2:-$HOME/.local}" --strip
    ;;
package)
    install_missing "${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    build app
    (cd build/app && cpack -G DEB)
    build win32-app
    python3 scripts/win32_zip.py build/win32-app
    ;;
test)
    install_missing "${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
        "${WINDOWS_PACKAGES[@]}"
    # The suites run side by side (the presets' 8 at a time); on a machine
    # with few processors, twice as many as it has, since most tests spend
    # their time waiting on the program. nproc counts the processors this
    # command may use (taskset, a container's share). Each whole-program
    # test counts as two of those jobs (its PROCESSORS), so that two
    # processors run two of them at once, beside the unit tests.
    cpus=$(nproc)
    jobs=$((cpus * 2 < 8 ? cpus * 2 : 8))
    build dev
    cmake --build build/dev --target format-check
    ctest --preset dev --parallel "$jobs"
    build asan
    ctest --preset asan --parallel "$jobs"
    build fuzz
    ctest --preset fuzz
    # The Windows build: PE32 programs cross-built, their tests under Wine,
    # some of them in Japanese (code page 932).
    ensure_locale ja_JP.UTF-8
    build win32
    ctest --preset win32 --parallel "$((jobs < 4 ? jobs : 4))"
    # The same bits from the same sources: the .deb, Zarkel.exe and the
    # Windows zip built twice, in two folders, compared byte for byte; the
    # packaged program's hardening.
    python3 tests/reproducible/check_same_bits.py
    ;;
bench)
    # The build's output to stderr: stdout is the table alone.
    install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" >&2
    build release >&2
    # Zarkel.exe and its yardsticks under Wine (scripts/bench_wine.py).
    build win32-bench >&2
    python3 scripts/bench.py build/release
    ;;
*)
    echo "usage: $0 run|install [PREFIX]|package|test|bench" >&2
    exit 2
    ;;
esac
