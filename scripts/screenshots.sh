#!/usr/bin/env bash
# Takes the README's screenshots: the program in a private X server, a sample
# list harvested from the clipboard, each dialog opened in turn.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
program=$build/ozra_email_extractor
out=$root/docs/screenshots
tool=$root/tests/e2e/atspi_tool.py
mkdir -p "$out"

for p in xvfb xdotool xclip imagemagick python3-pyatspi dbus; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ -n ${missing[*]-} ]]; then
    sudo_cmd=(); [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[[ -x $program ]] || { echo "build the program first: scripts/run.sh, or pass the build folder" >&2; exit 1; }

if [[ -z ${DBUS_SESSION_BUS_ADDRESS-} || ${OZRA_SCREENSHOTS_INNER-} != 1 ]]; then
    OZRA_SCREENSHOTS_INNER=1 exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

Xvfb :93 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
export DISPLAY=:93 HOME=$work XDG_CONFIG_HOME=$work/config LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
sleep 1
/usr/bin/python3 "$tool" dump 1 >/dev/null || true

# A small sample tree for the dialogs.
mkdir -p "$work/Mail archive/2025" "$work/Mail archive/2026"
printf 'From: ann@example.com\n' > "$work/Mail archive/inbox.txt"
printf 'To: bob@example.org\n' > "$work/Mail archive/sent.eml"
printf 'cc: sales@shop.example\n' > "$work/Mail archive/notes.md"
mkdir -p "$XDG_CONFIG_HOME/ozra_email_extractor"
printf '[folder]\ndrive=/\ndir=%s\n' "$work/Mail archive" > "$XDG_CONFIG_HOME/ozra_email_extractor/ozra_email_extractor.conf"

"$program" & pid=$!; pids+=($pid)
/usr/bin/python3 "$tool" wait "$pid" frame "Ozra Email Address Extractor" 20
wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Ozra Email Address Extractor$' | head -1)
xdotool windowfocus --sync "$wid"

printf 'Write to ann@example.com or bob.smith@mail.example.org.\nSales: sales@shop.example, support@shop.example\nList: team-lead@dev.example.net; x_y@old.example (ann@example.com)\n' |
    xclip -quiet -selection clipboard -i >/dev/null 2>&1 & pids+=($!)
sleep 0.5
xdotool key --clearmodifiers ctrl+v
sleep 1
import -window "$wid" "$out/main_window.png"

/usr/bin/python3 "$tool" do "$pid" "push button" "Folder" & pids+=($!)
/usr/bin/python3 "$tool" wait "$pid" dialog "Choose Folder" 15
sleep 0.5
import -window "$(xdotool search --onlyvisible --name '^Choose Folder$' | head -1)" "$out/choose_folder.png"
/usr/bin/python3 "$tool" do "$pid" "push button" "OK" & pids+=($!)
sleep 1

/usr/bin/python3 "$tool" do "$pid" "push button" "Files" & pids+=($!)
/usr/bin/python3 "$tool" wait "$pid" dialog "Files & File Types" 15
sleep 0.5
import -window "$(xdotool search --onlyvisible --name '^Files & File Types$' | head -1)" "$out/files_and_file_types.png"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

# The same window on a screen at twice the scale: the layout follows the logical DPI.
QT_SCALE_FACTOR=2 "$program" & pid=$!; pids+=($pid)
/usr/bin/python3 "$tool" wait "$pid" frame "Ozra Email Address Extractor" 20
sleep 1
import -window "$(xdotool search --onlyvisible --pid "$pid" --name '^Ozra Email Address Extractor$' | head -1)" \
    "$out/main_window_scale2.png"
echo "screenshots written to $out"
