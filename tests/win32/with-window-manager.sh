#!/bin/sh
# Runs a command on the current X display with a window manager beside it,
# as a desktop has one: windows are mapped, activated and hidden at once
# instead of Wine waiting for a manager that never answers.
#
#   with-window-manager.sh COMMAND [ARG...]
set -u

# openbox runs its startup command once it has taken the screen; the test
# waits for that word through a pipe, at most ten seconds.
ready=$(mktemp -u "${TMPDIR:-/tmp}/zarkel-wm.XXXXXX")
mkfifo "$ready"
openbox --sm-disable --startup "sh -c 'echo ready > $ready'" >/dev/null 2>&1 &
manager=$!
if ! timeout 10 head -n 1 "$ready" >/dev/null; then
    echo "with-window-manager.sh: openbox did not start" >&2
fi
rm -f "$ready"

"$@"
result=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit "$result"
