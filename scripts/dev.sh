#!/usr/bin/env bash
# Sets up a Debian 12 or 13 machine for Zarkel and builds it.
#
#   scripts/dev.sh run      install what is missing, build, start the program
#   scripts/dev.sh install [PREFIX]
#                           install what is missing, build, install the program
#                           under PREFIX (~/.local when not given)
#   scripts/dev.sh package  install what is missing, make the Debian package
#                           build/deb/zarkel_<version>_<arch>.deb with
#                           dpkg-buildpackage (beside a copy of the sources
#                           in build/deb/, as Debian makes it) and the
#                           download for Windows users,
#                           build/win32-app/zarkel-<version>-win32.zip
#   scripts/dev.sh test     install what is missing, build, check the format
#                           of the sources, run every test (the dev build,
#                           the sanitizer build, each fuzz target from its
#                           seeds (a minute for the commands'), then the
#                           Windows build's tests under Wine, that the run
#                           command's packages are all the app build needs,
#                           and last two builds of the Debian package and the
#                           win32-app preset in two folders, under other
#                           umasks, locales and time zones, which must give
#                           the same bits)
#   scripts/dev.sh test-loaded [CPU,CPU]
#                           the test command as a small CI machine runs it:
#                           pinned to two processors (0,1 when not given)
#                           with a busy loop on the first of them
#   scripts/dev.sh bench    install what is missing, build the release preset,
#                           run every benchmark and print one table of ratios
#   scripts/dev.sh packages run|package|test
#                           print the Debian packages each of them installs
#   scripts/dev.sh deps run|package|test
#                           install those that are missing, and nothing else
#
# What to install comes from one list, the Build-Depends of debian/control,
# read with its build profiles: run and install take what building and
# running the program needs (the profiles nocheck and pkg.zarkel.nowindows,
# less debhelper), package adds making the package and the Windows zip
# (nocheck), test and bench take it whole. Missing Debian packages are
# installed with apt-get, through sudo when not run as root.
set -euo pipefail

cd "$(dirname "$0")/.."

# The packages of debian/control's Build-Depends that apply with the build
# profiles given, one a line: comments are skipped, versions dropped, and an
# entry whose restrictions (<!nocheck>, <a b> <c>: any list whose terms all
# hold) rule it out is left out. debhelper-compat stands for debhelper and
# dpkg-buildpackage's build-essential.
control_packages() {
    awk -v active=" $* " '
        /^#/ { next }
        /^$/ { field = 0; next }
        /^[^ \t]/ {
            field = ($0 ~ /^Build-Depends:/)
            if (!field) next
            sub(/^Build-Depends:/, "")
        }
        field { list = list " " $0 }
        END {
            count = split(list, entries, ",")
            for (i = 1; i <= count; i++) {
                entry = entries[i]
                gsub(/\([^)]*\)/, "", entry)
                if (split(entry, words, " ") == 0) continue
                name = words[1]
                restrictions = entry
                if (restrictions !~ /</) {
                    wanted = 1
                } else {
                    wanted = 0
                    while (match(restrictions, /<[^>]*>/)) {
                        terms = substr(restrictions, RSTART + 1, RLENGTH - 2)
                        restrictions = substr(restrictions, RSTART + RLENGTH)
                        holds = 1
                        n = split(terms, term, " ")
                        for (t = 1; t <= n; t++) {
                            profile = term[t]
                            negated = sub(/^!/, "", profile)
                            on = index(active, " " profile " ") > 0
                            if (on == negated) holds = 0
                        }
                        if (holds) wanted = 1
                    }
                }
                if (!wanted) continue
                if (name == "debhelper-compat") print "debhelper\nbuild-essential"
                else print name
            }
        }' debian/control
}

packages_for() {
    case "$1" in
    run) control_packages nocheck pkg.zarkel.nowindows | grep -vx -e debhelper -e build-essential ;;
    package) control_packages nocheck ;;
    test | bench) control_packages ;;
    *)
        echo "$0: no package list for '$1'" >&2
        exit 2
        ;;
    esac
}

install_for() {
    local packages
    mapfile -t packages < <(packages_for "$1")
    install_missing "${packages[@]}"
}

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
            cat >&2 <<MESSAGE
$0: these Debian packages are missing: ${missing[*]}
Installing them needs root, and sudo is not installed. Either run this
command as root, or install sudo and join the sudo group, then log in again:
    su -c 'apt-get install sudo && adduser $(id -un) sudo'
MESSAGE
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    # wine32 is an i386 package: that architecture is turned on first.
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
# page from the locale (ja_JP.UTF-8 gives Japanese, code page 932), and the
# same-bits check builds its second copy in it. Debian's package locales
# lists the locales to make in /etc/locale.gen.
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

# The Debian package, made as Debian makes its own: dpkg-buildpackage in a
# copy of the sources under build/deb/, which then holds the .deb.
package_deb() {
    local top=build/deb/zarkel
    rm -rf build/deb
    mkdir -p "$top"
    tar -c --exclude=./build --exclude=./.git --exclude='./obj-*' . | tar -x -C "$top"
    # nocheck: this build runs no tests, so their packages need not be there.
    (cd "$top" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b -Pnocheck -j"$(nproc)")
    ls build/deb/zarkel_*.deb
}

# The test command's stages, each timed: stage NAME ends the one running and
# starts NAME; at the command's end, passed or stopped by a failure (set -e),
# a table gives each stage's time and which stage failed.
stage_names=()
stage_seconds=()
stage_name=
stage_start=0
command_start=$SECONDS

stage() {
    stage_done
    stage_name=$1
    stage_start=$SECONDS
}

stage_done() {
    if [ -n "$stage_name" ]; then
        stage_names+=("$stage_name")
        stage_seconds+=($((SECONDS - stage_start)))
        stage_name=
    fi
}

minutes() {
    printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
}

# The EXIT trap: the status is the command's own, which the shell keeps as
# its exit status since the trap ends without exit.
stage_table() {
    local status=$?
    local failed=$stage_name
    local i
    [ "$status" -ne 0 ] || failed=
    stage_done
    [ ${#stage_names[@]} -gt 0 ] || return 0
    echo
    echo "Stages of the test command:"
    for i in "${!stage_names[@]}"; do
        local outcome=done
        if [ -n "$failed" ] && [ $((i + 1)) -eq ${#stage_names[@]} ]; then
            outcome=FAILED
        fi
        printf '  %-28s %8s  %s\n' "${stage_names[$i]}" "$(minutes "${stage_seconds[$i]}")" "$outcome"
    done
    if [ -n "$failed" ]; then
        echo "The test command stopped in the stage \"$failed\" after $(minutes $((SECONDS - command_start))), exit status $status."
    else
        echo "The test command ran every stage, in $(minutes $((SECONDS - command_start)))."
    fi
}

case "${1:-}" in
run)
    install_for run
    build app
    exec build/app/bin/zarkel
    ;;
install)
    install_for run
    build app
    cmake --install build/app --prefix "${2:-$HOME/.local}" --strip
    ;;
package)
    install_for package
    package_deb
    build win32-app
    python3 scripts/win32_zip.py build/win32-app
    ;;
test)
    trap stage_table EXIT
    stage install
    install_for test
    # The suites run side by side (the presets' 8 at a time); on a machine
    # with few processors, twice as many as it has, since most tests spend
    # their time waiting on the program. nproc counts the processors this
    # command may use (taskset, a container's share). Each whole-program
    # test counts as two of those jobs (its PROCESSORS), so that two
    # processors run two of them at once, beside the unit tests.
    cpus=$(nproc)
    jobs=$((cpus * 2 < 8 ? cpus * 2 : 8))
    stage "dev build"
    build dev
    stage "format check"
    cmake --build build/dev --target format-check
    stage "dev tests"
    ctest --preset dev --parallel "$jobs"
    stage "asan build"
    build asan
    stage "asan tests"
    ctest --preset asan --parallel "$jobs"
    stage "fuzz build"
    build fuzz
    stage "fuzz tests"
    ctest --preset fuzz
    # The Windows build: PE32 programs cross-built, their tests under Wine,
    # some of them in Japanese (code page 932).
    stage "win32 build"
    ensure_locale ja_JP.UTF-8
    build win32
    stage "win32 tests"
    ctest --preset win32 --parallel "$((jobs < 4 ? jobs : 4))"
    # That a machine with the run command's packages alone builds what the
    # run command builds: every file the app preset's configure and build
    # read or run belongs to one of those packages or what they depend on.
    stage "run packages"
    python3 scripts/check_run_packages.py
    # The same bits from the same sources: the .deb, Zarkel.exe and the
    # Windows zip built twice, in two folders, under two umasks, locales and
    # time zones, compared byte for byte; the package test on the .deb.
    stage "same bits, package test"
    python3 tests/reproducible/check_same_bits.py
    ;;
test-loaded)
    # A CI machine may have two processors, shared: the test command pinned
    # to two of this machine's, a busy loop taking most of the first.
    cores=${2:-0,1}
    if ! [[ $cores =~ ^[0-9]+,[0-9]+$ ]]; then
        echo "usage: $0 test-loaded [CPU,CPU]" >&2
        exit 2
    fi
    taskset -c "${cores%%,*}" sh -c 'while :; do :; done' &
    busy=$!
    trap 'kill "$busy"' EXIT
    echo "The test command on processors $cores, a busy loop (process $busy) on ${cores%%,*}"
    taskset -c "$cores" "$0" test
    ;;
bench)
    # The build's output to stderr: stdout is the table alone.
    install_for bench >&2
    build release >&2
    # Zarkel.exe and its yardsticks under Wine (scripts/bench_wine.py).
    build win32-bench >&2
    python3 scripts/bench.py build/release
    ;;
packages)
    packages_for "${2:-}"
    ;;
deps)
    install_for "${2:-}"
    ;;
*)
    echo "usage: $0 run|install [PREFIX]|package|test|test-loaded [CPU,CPU]|bench|packages|deps run|package|test" >&2
    exit 2
    ;;
esac
