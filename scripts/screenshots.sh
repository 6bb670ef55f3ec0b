#!/usr/bin/env bash
# Takes the README's screenshots: the program in a private X server, a sample
# list harvested from the clipboard, each dialog opened in turn, a file run part way.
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

# A file run caught part way: eight files of 1 GiB, a few addresses and then a hole each
# (sparse: they take no disk), read on one thread, so that the run lasts well past the shot.
big="$work/Old mail"
mkdir -p "$big"
for i in 1 2 3 4 5 6 7 8; do
    printf 'From: ann@example.com\nTo: desk%d@mail.example.org\ncc: box%d@shop.example, team%d@dev.example.net\n' \
        "$i" "$i" "$i" > "$big/archive-0$i.txt"
    truncate -s 1G "$big/archive-0$i.txt"
done
printf '[folder]\ndrive=/\ndir=%s\n' "$big" > "$XDG_CONFIG_HOME/ozra_email_extractor/ozra_email_extractor.conf"
# Waits at most $3 seconds until a line of the accessibility dump of $1 matches the
# extended regular expression $2 (with $4 = absent: until none does).
dump_wait() {
    local end=$((SECONDS + $3)) nodes
    while ((SECONDS < end)); do
        nodes=$(/usr/bin/python3 "$tool" dump "$1" || true)
        if grep -Eq -- "$2" <<<"$nodes"; then
            [[ ${4-} != absent ]] && return 0
        elif [[ ${4-} == absent ]]; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}
# The status bar of program $1: its message, then the names of the controls in it, a line
# each; with $2 = stop it presses Stop too. While a run reads, the window answers the bus
# only between two reads, so a walk of the whole window would take many seconds: this asks
# for the few nodes on the way to the status bar alone.
status_bar() {
    /usr/bin/python3 - "$@" <<'EOF_PY' 2>/dev/null || true
import sys
import pyatspi

def status_bar(acc, depth=0):
    if acc.getRoleName() == "status bar":
        return acc
    for i in range(acc.childCount if depth < 3 else 0):
        found = status_bar(acc.getChildAtIndex(i), depth + 1)
        if found is not None:
            return found
    return None

for app in pyatspi.Registry.getDesktop(0):
    try:
        if app is not None and app.get_process_id() == int(sys.argv[1]):
            break
    except Exception:
        pass
else:
    sys.exit(1)
bar = status_bar(app)
if bar is None:
    sys.exit(1)
print(bar.name)
for i in range(bar.childCount):
    child = bar.getChildAtIndex(i)
    print(child.name)
    if sys.argv[2:] == ["stop"] and child.getRoleName() == "push button" and child.name == "Stop":
        child.queryAction().doAction(0)
EOF_PY
}
OZRA_THREADS=1 "$program" & pid=$!; pids+=($pid)
/usr/bin/python3 "$tool" wait "$pid" frame "Ozra Email Address Extractor" 20
wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Ozra Email Address Extractor$' | head -1)
/usr/bin/python3 "$tool" do "$pid" "push button" "Folder" & pids+=($!)
/usr/bin/python3 "$tool" wait "$pid" dialog "Choose Folder" 15
/usr/bin/python3 "$tool" do "$pid" "push button" "OK" & pids+=($!)
dump_wait "$pid" '"role": "dialog", "name": "Choose Folder"' 15 absent
/usr/bin/python3 "$tool" do "$pid" "push button" "Files" & pids+=($!)
/usr/bin/python3 "$tool" wait "$pid" dialog "Files & File Types" 15
/usr/bin/python3 "$tool" do "$pid" "push button" "Select File Type" >/dev/null
/usr/bin/python3 "$tool" do "$pid" "push button" "OK" & pids+=($!)
dump_wait "$pid" '"name": "Files and file types", "text": "\*\.\*, "' 15
/usr/bin/python3 "$tool" do "$pid" "push button" "Extract From File(s)" & pids+=($!)
# Two files read whole and the third under way: the bar is a quarter of the way or more.
end=$((SECONDS + 60))
until [[ $(status_bar "$pid") =~ ^[2-7]\ files\ read.*$'\n'Stop ]]; do
    ((SECONDS < end)) || { echo "the file run never came to its third file" >&2; exit 1; }
    sleep 0.2
done
sleep 0.5
import -window "$wid" "$out/file_run.png"
[[ $(status_bar "$pid" stop) == *$'\n'Stop* ]] ||
    { echo "the file run had ended before its screenshot was taken" >&2; exit 1; }
# Stop ends the run once the file being read is done.
end=$((SECONDS + 30))
until [[ $(status_bar "$pid") == *"Email Address found"* ]]; do
    ((SECONDS < end)) || { echo "the file run did not end after Stop" >&2; exit 1; }
    sleep 0.2
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

# The same window on a screen at twice the scale: the layout follows the logical DPI.
QT_SCALE_FACTOR=2 "$program" & pid=$!; pids+=($pid)
/usr/bin/python3 "$tool" wait "$pid" frame "Ozra Email Address Extractor" 20
sleep 1
import -window "$(xdotool search --onlyvisible --pid "$pid" --name '^Ozra Email Address Extractor$' | head -1)" \
    "$out/main_window_scale2.png"
echo "screenshots written to $out"
