#!/usr/bin/env bash
# Runs a test inside a private D-Bus session with an unlocked gnome-keyring whose
# files live in a throw-away home folder.
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  # --login creates and unlocks the login keyring from the password on stdin,
  # so no prompt (which needs a display) is ever asked for.
  eval "$(printf "kova-test" | gnome-keyring-daemon --login)" >/dev/null
  eval "$(gnome-keyring-daemon --start --components=secrets)" >/dev/null
  "$@"
' keyring "$@" 2> >(grep -v -e "fd limit" -e "SystemPrompter" -e "cannot open display" >&2)
