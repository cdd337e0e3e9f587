#!/bin/sh
# Runs a command on the current X display with a window manager beside it,
# as a desktop has one: windows are mapped, activated and hidden at once
# instead of Wine waiting for a manager that never answers.
#
#   with-window-manager.sh COMMAND [ARG...]
#
# The window manager and the command get a home and XDG folders of their
# own, removed afterwards: openbox keeps its log in its cache folder, and
# nothing of a test run belongs in the user's home.
set -u

session=$(mktemp -d "${TMPDIR:-/tmp}/zarkel-wm.XXXXXX")
manager=
finish() {
    if [ -n "$manager" ]; then
        kill "$manager" 2>/dev/null
        wait "$manager" 2>/dev/null
    fi
    rm -rf "$session"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
HOME=$session/home
XDG_CONFIG_HOME=$HOME/.config
XDG_DATA_HOME=$HOME/.local/share
XDG_STATE_HOME=$HOME/.local/state
XDG_CACHE_HOME=$HOME/.cache
XDG_RUNTIME_DIR=$session/runtime
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# openbox runs its startup command once it has taken the screen; the test
# waits for that word through a pipe, at most ten seconds.
ready=$session/ready
mkfifo "$ready"
openbox --sm-disable --startup "sh -c 'echo ready > $ready'" >/dev/null 2>&1 &
manager=$!
if ! timeout 10 head -n 1 "$ready" >/dev/null; then
    echo "with-window-manager.sh: openbox did not start" >&2
fi

# The command's output goes through a file: a Wine process it leaves behind
# (a wineserver or explorer started on its behalf) would otherwise hold the
# test runner's pipe open after the command is done, and the runner would
# wait for it until its time-out.
output=$session/output
"$@" >"$output" 2>&1
status=$?
cat "$output"
exit $status
