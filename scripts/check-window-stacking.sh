#!/usr/bin/env bash
# Runs Shelvista under openbox on a display of its own (Xvfb), opens the import tool as a user does
# (log in as "owner", "Add Book..."), clicks into its windows and runs an import with xdotool, and
# prints the stacking after each step, bottom to top. While the tool is open its "Source files" and
# "Log" windows must stay above the main window. Then it takes the library away and closes the
# tool: the main window's reopening of the library fails under its status window, and the error
# box must lie on top, covered by no status window. The script ends with status 1 where either
# does not hold.
# Usage: scripts/check-window-stacking.sh [display number, default 47]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
display=":${1:-47}"
program="$root/build/bin/shelvista"
home=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP
export DISPLAY=$display

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# The ids of the managed windows, bottom to top.
stacking_ids() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,//g'; }
title() { xprop -id "$1" WM_NAME | sed 's/^[^=]*= //; s/"//g'; }
# Waits until a window whose title has the text is managed, and prints its id.
wait_for() {
  for _ in $(seq 200); do
    for id in $(stacking_ids); do
      case "$(title "$id")" in *"$1"*) echo "$id"; return 0 ;; esac
    done
    sleep 0.1
  done
  echo "no window \"$1\" came up" >&2
  return 1
}
failed=0
# Prints the stacking; fails when the main window lies above "Source files" or "Log".
report() {
  local line="" position=0 main=-1 files=-1 log=-1
  for id in $(stacking_ids); do
    local name; name=$(title "$id")
    line+="$name < "
    [ "$id" = "$main_id" ] && main=$position
    [ "$id" = "$files_id" ] && files=$position
    [ "$id" = "$log_id" ] && log=$position
    position=$((position + 1))
  done
  local verdict=ok
  if [ "$main" -gt "$files" ] || [ "$main" -gt "$log" ]; then verdict=FAULT; failed=1; fi
  echo "$1: ${line% < }  [$verdict]"
}
# Clicks at a point of a window, the point given from the window's top left corner.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 1; }

mkdir -p "$home/books"
printf '%s\n' '<?xml version="1.0" encoding="utf-8"?>' \
  '<FictionBook xmlns="http://www.gribuser.ru/xml/fictionbook/2.0"><description><title-info>' \
  '<genre>prose_classic</genre><author><first-name>Anna</first-name><last-name>Smith</last-name></author>' \
  '<book-title>One</book-title><lang>en</lang></title-info><document-info><id>smith-one</id>' \
  '<version>1.0</version></document-info></description><body><section><p>Text.</p></section></body></FictionBook>' \
  > "$home/books/one.fb2"
printf '[Scanner]\nLastFolder=%s/books/\n' "$home" > "$home/tomestack.ini"
SHELVISTA_HOME=$home QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 & pids+=($!)
main_id=$(wait_for "Shelvista-")
sleep 1
# "Add Book..." on the main toolbar asks to log in first: as "owner", without a password.
click "$main_id" 89 37
xdotool key Return
sleep 1
xdotool key ctrl+a type owner
xdotool key Return
# The tool's three windows: the toolbar window belongs to the main window, "Source files" (on the
# left) and "Log" (on the right) to the toolbar window.
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*# //p'; }
left_edge() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $NF}'; }
for _ in $(seq 200); do [ "$(stacking_ids | wc -w)" -ge 4 ] && break; sleep 0.1; done
toolbar_id="" files_id="" log_id=""
for id in $(stacking_ids); do [ "$(transient_for "$id")" = "$main_id" ] && toolbar_id=$id; done
for id in $(stacking_ids); do
  [ "$id" = "$main_id" ] || [ "$id" = "$toolbar_id" ] && continue
  if [ -z "$files_id" ] || [ "$(left_edge "$id")" -lt "$(left_edge "$files_id")" ]; then
    log_id=$files_id; files_id=$id
  else
    log_id=$id
  fi
done
sleep 1
report "tool opened"
click "$toolbar_id" 1200 60;             report "click into the toolbar window"
click "$files_id" 200 600;               report "click into Source files"
click "$toolbar_id" 1200 60;             report "click into the toolbar window again"
click "$toolbar_id" 45 50;               report "click on \"Search for FB2 files\""
click "$toolbar_id" 218 50;             report "click on \"Process selecting files\""
click "$log_id" 400 400;                 report "click into Log"
click "$toolbar_id" 1200 60;             report "click into the toolbar window, last"

mkdir "$home/away"
mv "$home"/Library/* "$home/away/"
xdotool key --window "$toolbar_id" Escape
box_id=""
for _ in $(seq 100); do
  for id in $(stacking_ids); do
    [ "$id" != "$toolbar_id" ] && xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL && box_id=$id
  done
  [ -n "$box_id" ] && break
  sleep 0.1
done
sleep 1
line=""
for id in $(stacking_ids); do line+="$(title "$id")$(xwininfo -id "$id" | awk '/Width|Height/ {printf " %s", $NF}' | sed 's/^ \(.*\) /(\1x/; s/$/)/') < "; done
verdict=ok
if [ -z "$box_id" ] || [ "$(stacking_ids | awk '{print $NF}')" != "$box_id" ]; then verdict=FAULT; failed=1; fi
echo "error box of the failed reopening: ${line% < }  [$verdict]"
exit $failed
