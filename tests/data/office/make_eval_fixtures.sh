#!/bin/sh
# Makes eval_work.docx and eval_etalon.odt from the UTF-8 text files next to
# this script, with LibreOffice's text import (default font, no page header).
# Run: sh make_eval_fixtures.sh   (needs soffice)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
profile=$(mktemp -d)
out=$(mktemp -d)
trap 'rm -rf "$profile" "$out"' EXIT
convert() {
  soffice -env:UserInstallation="file://$profile" --headless \
    --infilter="Text (encoded):UTF8,LF,,," --convert-to "$2" --outdir "$out" \
    "$here/$1.txt" >/dev/null
  mv "$out/$1.$2" "$here/$1.$2"
}
convert eval_work docx
convert eval_etalon odt
convert eval_flow docx
