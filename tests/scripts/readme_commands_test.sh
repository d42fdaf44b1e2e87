#!/usr/bin/env bash
# Runs every command the README shows in its code blocks, from a scratch
# folder that holds the build's tools and a copy of the samples, so that
# what the README tells a reader to type works as it says. A synopsis gets
# the samples for its placeholders; commands for the administrator run on a
# scratch setup folder instead of /etc/billora/.
#
# Not run, and why:
#   scripts/run.sh   installs packages, builds and starts the server and the
#                    window: the whole walkthrough, minutes and root
#   scripts/test.sh  installs, builds twice and runs every test, this one too
#   any command that installs packages or makes accounts, groups or a lab's
#   folders (apt-get, dpkg, useradd, groupadd, billora-station lab): it
#   needs root and changes the machine; the lab accounts test covers the lab
#   any command that reaches beyond this machine (curl, wget, git clone)
#
#   readme_commands_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir="$1" build_dir="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
ln -s "$build_dir" "$scratch/build"
cp -r "$source_dir/samples" "$scratch/samples"
mkdir "$scratch/etc-billora"

declare -A skipped=(
  [scripts/run.sh]="the whole walkthrough: packages, build, server, window"
  [scripts/test.sh]="packages, two builds and every test"
  [scripts/package.sh]="builds the packages; the package_install test covers them"
  ["scripts/package.sh --check"]="builds the packages and installs the validators"
)

# The lines of the fenced blocks, comments after " #" dropped.
mapfile -t commands < <(awk '
  /^```/ { inside = !inside; next }
  inside && NF { sub(/[ \t]+#.*$/, ""); print }
' "$source_dir/README.md")
[[ ${#commands[@]} -gt 0 ]] || { echo "FAIL: no commands found in README.md"; exit 1; }

failed=0 ran=0
for command in "${commands[@]}"; do
  if [[ -n "${skipped[$command]:-}" ]]; then
    echo "skipped: $command (${skipped[$command]})"
    continue
  fi
  if [[ "$command" =~ (apt-get|dpkg|useradd|usermod|groupadd|adduser|billora-station.*\ lab\ ) ]]; then
    echo "skipped: $command (needs root and changes the machine)"
    continue
  fi
  if [[ "$command" =~ (curl|wget|git\ clone)\  ]]; then
    echo "skipped: $command (reaches the network)"
    continue
  fi
  line="$command"
  input=""
  # The administrator's commands, on the scratch setup folder.
  if [[ "$line" == "sudo "* ]]; then
    line="${line#sudo } --config-dir etc-billora"
  fi
  [[ "$line" == *--teacher-password-stdin* ]] && input=$'tan\xc3\xa1r\n'
  # A synopsis: its options left out, its files the samples.
  line="$(sed -E -e 's/ \[[^]]*\]//g' -e 's/ WORK / samples\/work.txt /' \
    -e 's/ ETALON$/ samples\/etalon.txt/' -e 's/ FILE$/ samples\/etalon.txt/' \
    <<<"$line")"
  output="$(cd "$scratch" && printf '%s' "$input" | bash -c "$line" 2>&1)"
  status=$?
  ran=$((ran + 1))
  if [[ $status -ne 0 ]]; then
    echo "FAIL ($status): $command"
    echo "  ran: $line"
    sed 's/^/  | /' <<<"$output" | head -20
    failed=1
    continue
  fi
  echo "ok: $command"
  # What the README says the option does.
  if [[ "$command" == *"--minutes 10"* && "$output" != *"leütés percenként"* ]]; then
    echo "FAIL: --minutes shows no keystrokes per minute"
    failed=1
  fi
done
echo "$ran commands run"
exit $failed
