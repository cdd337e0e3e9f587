#!/bin/sh
# Runs a command on the current X display with a window manager beside it,
# as a desktop has one: windows are mapped, activated and hidden at once
# instead of Wine waiting for a manager that never answers.
#
#   with-window-manager.sh COMMAND [ARG...]
set -u

openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# Until the manager has taken the screen, at most ten seconds.
tries=0
while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "with-window-manager.sh: openbox did not start" >&2
        break
    fi
    sleep 0.1
done

"$@"
result=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit "$result"
