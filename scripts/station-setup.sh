#!/usr/bin/env bash
# The station's setup as scripts/run.sh makes it: the classroom start on or
# off (and the teacher password from BILLORA_TEACHER_PASSWORD when that is
# set). A station that has a setup keeps it unless asked: the online
# walkthrough must not turn a classroom station into an online one. "on"
# is such an ask (it changes the classroom start only, the other lines
# stay); --rewrite writes "off" over an existing setup too.
#
#   scripts/station-setup.sh STATION_TOOL CONFIG_DIR on|off [--rewrite]
#
# The tool runs through sudo when the folder is not the caller's to write.
set -euo pipefail

tool="$1" config_dir="${2%/}" classroom="$3" rewrite="${4:-}"
setup="$config_dir/BQSETUP.DAT"

as_root=()
if [[ "$(id -u)" -ne 0 ]] &&
   ! { [[ -d "$config_dir" && -w "$config_dir" ]] ||
       [[ ! -e "$config_dir" && -w "$(dirname "$config_dir")" ]]; }; then
  as_root=(sudo)
fi

if [[ -e "$setup" && "$classroom" == off && "$rewrite" != --rewrite ]]; then
  echo "The station's setup $setup is left as it is" \
    "(scripts/run.sh --rewrite-station makes it an online station)."
else
  "${as_root[@]}" "$tool" --config-dir "$config_dir" --classroom "$classroom"
fi
if [[ -n "${BILLORA_TEACHER_PASSWORD:-}" ]]; then
  printf '%s\n' "$BILLORA_TEACHER_PASSWORD" |
    "${as_root[@]}" "$tool" --config-dir "$config_dir" --teacher-password-stdin
fi
