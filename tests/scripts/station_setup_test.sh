#!/usr/bin/env bash
# scripts/station-setup.sh, as scripts/run.sh runs it, against the real
# billora-station in a scratch folder: a first run writes the setup, an
# online run leaves a classroom station's setup alone, --classroom and
# --rewrite change it.
#   station_setup_test.sh SOURCE_DIR BILLORA_STATION
set -euo pipefail
source_dir="$1" tool="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
config="$scratch/etc-billora"
setup="$config/BQSETUP.DAT"
run() { env -u BILLORA_TEACHER_PASSWORD "$source_dir/scripts/station-setup.sh" "$tool" "$config/" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
classroom_line() { iconv -f CP1250 -t UTF-8 "$setup" | tr -d '\r' | grep '^Tantermi indítás: >'; }

run on >/dev/null
[[ "$(classroom_line)" == "Tantermi indítás: >igen" ]] || fail "first classroom run: $(classroom_line)"
printf 'Saját sor\r\n' | iconv -f UTF-8 -t CP1250 >>"$setup"
before="$(cat "$setup" | od -c)"

out="$(run off)"
[[ "$(cat "$setup" | od -c)" == "$before" ]] || fail "an online run rewrote the setup"
[[ "$out" == *"left as it is"* ]] || fail "no word about the kept setup: $out"

run off --rewrite >/dev/null
[[ "$(classroom_line)" == "Tantermi indítás: >nem" ]] || fail "--rewrite: $(classroom_line)"
run on >/dev/null
[[ "$(classroom_line)" == "Tantermi indítás: >igen" ]] || fail "--classroom again: $(classroom_line)"
iconv -f CP1250 -t UTF-8 "$setup" | grep -q '^Saját sor' || fail "a line of the setup was lost"

rm -rf "$config"
run off >/dev/null
[[ "$(classroom_line)" == "Tantermi indítás: >nem" ]] || fail "first online run: $(classroom_line)"
echo "station-setup: all cases passed"
