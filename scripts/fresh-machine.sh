#!/usr/bin/env bash
# Runs the README's two commands as a new user would, on a fresh Debian
# machine of either release: a minimal chroot (debootstrap --variant=minbase
# with git, sudo and ca-certificates), a normal user in the sudo group, this
# repository's current commit cloned into the user's home, then
#
#   run   scripts/dev.sh run as that user, on a private Xvfb display of this
#         machine: passes when the program's main window is mapped, which is
#         then closed
#   test  scripts/dev.sh test as that user: the packages it installs first,
#         with the network, then the whole command in a network namespace of
#         its own, without it
#   package
#         scripts/dev.sh package as that user, then, as root, the release's
#         own lintian on the .deb and its autopkgtest (debian/tests), which
#         installs the package and starts it as a user would
#
#   sudo scripts/fresh-machine.sh bookworm|trixie [--root] [run] [test] [package]
#
# run and test when no step is named. With --root, the machine has no sudo and the
# commands run as root. The chroot is made afresh under /var/tmp/zarkel-fresh/
# (ZARKEL_FRESH_DIR), in a mount namespace of its own, so that /proc, /sys,
# /dev, /dev/pts, /dev/shm and /tmp mounted in it go away with the script
# whatever happens; it is left for a look afterwards and removed by the next
# run of the same release. Packages come from the mirror of this machine's
# own APT sources (ZARKEL_MIRROR to choose another). Needs root, debootstrap,
# Xvfb, xdotool and x11-utils on this machine. Prints each step's time and
# how many packages the machine then has.
set -euo pipefail

usage() {
    echo "usage: $0 bookworm|trixie [--root] [run] [test] [package]" >&2
    exit 2
}

[ $# -ge 1 ] || usage
release=$1
shift
case "$release" in bookworm | trixie) ;; *) usage ;; esac
as_root=0
steps=()
for arg in "$@"; do
    case "$arg" in
    --root) as_root=1 ;;
    run | test | package) steps+=("$arg") ;;
    *) usage ;;
    esac
done
[ ${#steps[@]} -gt 0 ] || steps=(run test)
[ "$(id -u)" -eq 0 ] || {
    echo "$0: debootstrap and chroot need root" >&2
    exit 1
}

top=$(cd "$(dirname "$0")/.." && pwd)
name=$release$([ $as_root -eq 1 ] && echo -root || true)
root=${ZARKEL_FRESH_DIR:-/var/tmp/zarkel-fresh}/$name

# The mounts live in a private mount namespace: the script runs itself again
# inside one.
if [ -z "${ZARKEL_FRESH_INSIDE:-}" ]; then
    exec env ZARKEL_FRESH_INSIDE=1 unshare --mount --propagation private "$0" "$release" "$@"
fi

mirror=${ZARKEL_MIRROR:-$(cat /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null |
    grep -oE '(URIs:|^deb) +https?://[^ ]*/debian/?( |$)' | head -1 | awk '{print $2}' || true)}
mirror=${mirror:-http://deb.debian.org/debian}
user=zuser
home=/home/$user
[ $as_root -eq 1 ] && home=/root

started=$(date +%s)
lap=$started
report() {
    local now
    now=$(date +%s)
    printf '%-40s %5d s   %4d packages\n' "$1" $((now - lap)) \
        "$(chroot "$root" dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii')" | tee -a "$root.times"
    lap=$now
}

display=
xvfb=
program=
cleanup() {
    set +e
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    for mount in tmp/.X11-unix tmp dev/shm dev/pts dev sys proc; do
        mountpoint -q "$root/$mount" && umount -l "$root/$mount"
    done
}
trap cleanup EXIT

# Mounting the file systems a running Debian has.
mount_all() {
    mount -t proc proc "$root/proc"
    mount -t sysfs sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs shm "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmp "$root/tmp"
}

# Runs the shell command $1 in a login shell of the machine's user (root
# with --root), with this script's display when it has one.
in_chroot() {
    local command=$1
    [ -n "${DISPLAY:-}" ] && command="export DISPLAY=$DISPLAY; $command"
    chroot "$root" env -i TERM=dumb su -l "$([ $as_root -eq 1 ] && echo root || echo $user)" -c "$command"
}

echo "A fresh Debian $release in $root, from $mirror"
rm -f "$root.times"
if [ -d "$root" ]; then
    # A chroot of an earlier run: nothing may still be mounted in it.
    if grep -q " $root/" /proc/mounts; then
        echo "$0: something is still mounted under $root" >&2
        exit 1
    fi
    rm -rf --one-file-system "$root"
fi
mkdir -p "$root"
include=git,ca-certificates
[ $as_root -eq 0 ] && include=$include,sudo
debootstrap --variant=minbase --include=$include "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
    tail -20 "$root.debootstrap.log" >&2
    exit 1
}
cp /etc/resolv.conf "$root/etc/resolv.conf"
# sudo looks the machine's own name up.
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
report "debootstrap --variant=minbase"
mount_all
if [ $as_root -eq 0 ]; then
    chroot "$root" useradd --create-home --shell /bin/bash --groups sudo "$user"
    # A user of the sudo group whom sudo asks no password (no one is there to
    # type it).
    echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
    chmod 0440 "$root/etc/sudoers.d/$user"
fi
git clone --quiet --no-local "$top" "$root$home/zarkel"
chroot "$root" chown -R "$(
    [ $as_root -eq 1 ] && echo root:root || echo $user:$user
)" "$home/zarkel"
echo "cloned $(git -C "$top" log -1 --format='%h %s' | cut -c1-70)"

for step in "${steps[@]}"; do
    case "$step" in
    run)
        # The display: Xvfb of this machine, its socket shown in the chroot.
        for number in $(seq 90 140); do
            [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || break
        done
        display=:$number
        Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$root.xvfb.log" 2>&1 &
        xvfb=$!
        deadline=$(($(date +%s) + 30))
        until xdpyinfo -display "$display" >/dev/null 2>&1; do
            [ "$(date +%s)" -lt $deadline ] || {
                echo "$0: Xvfb did not start" >&2
                exit 1
            }
            sleep 0.2
        done
        export DISPLAY=$display
        # The chroot's own X servers (the tests' Xvfb) need the folder as
        # X makes it, sticky and open to all, once this one is gone again.
        mkdir -p -m 1777 "$root/tmp/.X11-unix"
        mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
        in_chroot "cd ~/zarkel && exec scripts/dev.sh run" >"$root.run.log" 2>&1 &
        program=$!
        # Installing and building take minutes; then the window maps.
        deadline=$(($(date +%s) + 1800))
        window=
        while [ -z "$window" ]; do
            if ! kill -0 "$program" 2>/dev/null; then
                tail -30 "$root.run.log" >&2
                echo "$0: scripts/dev.sh run ended without showing a window" >&2
                exit 1
            fi
            [ "$(date +%s)" -lt $deadline ] || {
                echo "$0: no window after 30 minutes" >&2
                exit 1
            }
            sleep 1
            window=$(xdotool search --onlyvisible --class zarkel 2>/dev/null | head -1 || true)
        done
        xwininfo -id "$window" | grep -E 'Map State|geometry|xwininfo'
        report "scripts/dev.sh run: window mapped"
        # The program is what the command became (exec); it ends as a
        # session that logs out ends it.
        pid=$(xdotool getwindowpid "$window")
        kill "$pid"
        deadline=$(($(date +%s) + 30))
        while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt $deadline ]; do sleep 0.2; done
        kill "$pid" 2>/dev/null || true
        wait "$program" || true
        program=
        umount "$root/tmp/.X11-unix"
        rmdir "$root/tmp/.X11-unix"
        kill "$xvfb"
        wait "$xvfb" 2>/dev/null || true
        xvfb=
        unset DISPLAY
        ;;
    test)
        in_chroot "cd ~/zarkel && scripts/dev.sh deps test" >"$root.deps.log" 2>&1 || {
            tail -30 "$root.deps.log" >&2
            exit 1
        }
        report "the test command's packages"
        # The tests without the network: a namespace whose loopback alone is
        # up.
        set +e
        export -f in_chroot
        export root as_root user
        unshare --net bash -c 'ip link set lo up 2>/dev/null || true; in_chroot "$1"' bash \
            "cd ~/zarkel && scripts/dev.sh test" >"$root.test.log" 2>&1
        status=$?
        set -e
        report "scripts/dev.sh test (exit status $status)"
        if [ $status -ne 0 ]; then
            grep -E 'tests passed|\*\*\*Failed|Failed  |Timeout|Error' "$root.test.log" | tail -40 >&2
            echo "$0: scripts/dev.sh test failed; the log is $root.test.log" >&2
            exit 1
        fi
        grep -E 'tests passed' "$root.test.log"
        ;;
    package)
        in_chroot "cd ~/zarkel && scripts/dev.sh package" >"$root.package.log" 2>&1 || {
            tail -30 "$root.package.log" >&2
            exit 1
        }
        report "scripts/dev.sh package"
        as_root=1 in_chroot "export DEBIAN_FRONTEND=noninteractive
            apt-get install -y --no-install-recommends lintian autopkgtest >/dev/null &&
            cd $home/zarkel/build/deb &&
            lintian --fail-on error,warning --display-info zarkel_*.deb &&
            autopkgtest zarkel_*.deb zarkel/ -- null" >"$root.autopkgtest.log" 2>&1 || {
            tail -40 "$root.autopkgtest.log" >&2
            exit 1
        }
        grep -E '^(E|W|I): |PASS|FAIL|SKIP' "$root.autopkgtest.log" || true
        report "lintian and autopkgtest"
        ;;
    esac
done
echo "Debian $release: done in $(($(date +%s) - started)) s (times in $root.times)"
