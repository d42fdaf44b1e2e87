#!/usr/bin/env bash
# Takes the README's screenshots of the desktop program: the main window at a
# classroom station, the etalon window while a student types, and an
# evaluation. The program built in build/ (scripts/test.sh or scripts/run.sh
# builds it) runs on a virtual X display in a station set up in a temporary
# folder, the way scripts/run.sh sets one up, and is driven with xdotool like
# a person: the identification, Ctrl+E and the etalon's file name, the
# questions answered, text typed, Ctrl+J. The pictures go to
# docs/screenshots/ as PNG files.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
out="$root/docs/screenshots"

if [[ "${1:-}" != --on-display ]]; then
  for tool in xvfb-run xdotool import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "screenshots: $tool is missing (scripts/install-deps.sh installs it)" >&2
      exit 1
    fi
  done
  for program in app/billora tools/billora-station; do
    if [[ ! -x "$build/$program" ]]; then
      echo "screenshots: build/$program is missing; build first (scripts/test.sh)" >&2
      exit 1
    fi
  done
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --on-display
fi

work="$(mktemp -d)"
program_pid=""
cleanup() {
  if [[ -n "$program_pid" ]]; then kill "$program_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The station: the program's folder is its data folder.
station="$work/station"
mkdir -p "$station/ETALON" "$work/home" "$out"
cp "$build/app/billora" "$station/"
cp "$root/samples/etalon.txt" "$station/ETALON/Minta_etalon.txt"
cp "$root/server/sample-content/practice/magyar/"*.txt "$station/ETALON/"
printf -- '-9.A-\nKiss Anna, KA\nNagy Péter, NP\n\n-10.B-\nSzabó Éva, SZE\n' |
  iconv -f UTF-8 -t CP1250 | sed 's/$/\r/' >"$station/Nevsor.txt"
as_root=()
if [[ "$(id -u)" -ne 0 ]]; then as_root=(sudo); fi
"${as_root[@]}" "$build/tools/billora-station" --classroom on >/dev/null

work_failed="${TMPDIR:-/tmp}/billora-screenshots-failed.png"

# The newest visible window whose title matches the pattern.
wait_window() {
  local id=""
  for _ in $(seq 1 150); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)"
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "screenshots: no window titled '$1' appeared; the screen is in $work_failed" >&2
  import -window root "$work_failed"
  for shown in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "  shown: $(xdotool getwindowname "$shown")" >&2
  done
  return 1
}

# Without a window manager nothing hands the keyboard to a window: the
# pointer goes over it and it gets the focus, as a click into it would give.
keys_to() {
  local id="$1"
  shift
  xdotool mousemove --window "$id" 40 40
  xdotool windowfocus "$id"
  sleep 0.3
  xdotool key --delay 120 "$@"
}

# A message box of the program ("Billora"), answered with one key.
answer() {
  local id
  id="$(wait_window '^Billora$')"
  keys_to "$id" "$1"
  for _ in $(seq 1 50); do
    if ! xdotool search --onlyvisible --name '^Billora$' >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
}

shot() {
  sleep 1
  import -window root "$out/$1"
  echo "screenshots: docs/screenshots/$1"
}

(cd "$station" && HOME="$work/home" LANG=hu_HU.UTF-8 LC_ALL= exec ./billora) &
program_pid=$!

# Before the consent the program may speak up: the virtual display's
# keyboard is not Hungarian (the student agrees to switch it), or the word
# processor is missing (noted).
while true; do
  first="$(wait_window '^(Billora|N.*vjegy)$')"
  [[ "$(xdotool getwindowname "$first")" == Billora ]] || break
  answer Return
done

# The consent: both boxes ticked, then OK once it is enabled.
consent="$(wait_window '^N.*vjegy$')"
keys_to "$consent" space Tab space
sleep 1
keys_to "$consent" Tab Return

# The identification: class 9.A, the first student of it (Kiss Anna).
users="$(wait_window 'azonos.*t.*s$')"
keys_to "$users" Down Return

main="$(wait_window 'Kiss Anna')"
# A window manager would give the maximised window the whole screen.
xdotool windowmove "$main" 0 0 windowsize "$main" 100% 100%
shot main-window.png

# The etalon: Ctrl+E, its name typed into the file dialog.
keys_to "$main" ctrl+e
dialog="$(wait_window 'Etalon kijel')"
xdotool mousemove --window "$dialog" 200 200
xdotool windowfocus "$dialog"
sleep 0.5
xdotool type --delay 40 "Minta_etalon.txt"
xdotool key Return
answer Return   # Dolgozat megírása ebben a szerkesztőben? Yes
answer Return   # the new margins for the etalon's long lines
answer Return   # Másolás írása időre? Yes
answer Return   # the stopwatch's 10 minutes suit

# The student types into the editor, the pointer resting on the typing area.
sleep 1
xdotool mousemove --window "$main" 300 400
xdotool windowfocus "$main"
sleep 0.3
# Each line ends with the Enter key.
type_line() {
  xdotool type --delay 60 "$1"
  xdotool key Return
}
type_line "A kis falu szélén, a domb lábánál állt egy régi vízimalom."
# The next line in the second minute.
sleep 62
type_line "Kerekét évtizedek óta nem hajtotta a patak, mégis minden regel"
# The last line in the third minute: the minute chart shows two whole ones.
sleep 52
xdotool type --delay 60 "odajártak a gyerekek, hogy "
shot etalon-window.png
type_line "megnézzék a mohás lapátokat."
# The evaluation, on request.
xdotool key ctrl+j
sleep 3
shot evaluation.png

# A modal window of the program, photographed and closed with Escape.
shot_window() {
  local id
  id="$(wait_window "$1")"
  shot "$2"
  keys_to "$id" Escape
}

# The keys and fingers the work's errors fell on: Dolgozat › Hibatérkép.
keys_to "$main" alt+d h
map="$(wait_window '^Hibat.*rk.*p .* megjelen.*')"
shot key-error-map.png
# The drill made from the weak keys the map lists.
keys_to "$map" alt+g
shot_window '^Gyakorl.* sz.*veg$' weak-key-drill.png
keys_to "$map" Escape

# Keystrokes and corrections minute by minute: Dolgozat › Percenkénti sebesség.
keys_to "$main" alt+d s
shot_window '^Percenk.*nti sebess.*g$' minute-chart.png

# The map over the last 14 days: Előzmények › Hibatérkép az időszakra.
keys_to "$main" alt+k h
period="$(wait_window '^Hibat.*rk.*p az id.*szakra')"
shot key-map-period-choice.png
keys_to "$period" Return
shot_window '^Hibat.*rk.*p .* utols.* 14 nap' key-error-map-period.png

# The student's works for a spreadsheet: Előzmények › Táblázat (CSV).
keys_to "$main" alt+k t
shot_window '^T.*bl.*zat \(CSV\)' history-csv.png
