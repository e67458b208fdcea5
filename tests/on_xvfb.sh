#!/usr/bin/env bash
# Runs a test program on the xcb platform against an X server of its own, so
# the events a real display sends (exposure, focus, pointer crossings) reach
# the tests. Usage: on_xvfb.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

if ! command -v Xvfb >/dev/null; then
  echo "on_xvfb.sh: Xvfb is not installed (tools/setup-deps.sh installs it)" >&2
  exit 1
fi

# The server picks a free display itself and writes its number down the pipe
# once it is ready. -terminate ends it when its last client goes, should this
# script be killed before it can stop the server.
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -terminate; }
server=$XVFB_PID
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
trap 'exit 143' TERM INT

display=""
read -r -t 20 display <&"${XVFB[0]}" || true
if [[ ! "$display" =~ ^[0-9]+$ ]]; then
  echo "on_xvfb.sh: Xvfb did not start" >&2
  exit 1
fi

# The X keyboard library copies atom names, which are not NUL-terminated, with
# strndup; AddressSanitizer's strict string checks read past them and abort.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi

status=0
QT_QPA_PLATFORM=xcb DISPLAY=":$display" "$@" || status=$?
exit "$status"
