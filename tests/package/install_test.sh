#!/usr/bin/env bash
# The Debian packages as a school installs them: CPack builds "billora" and
# "billora-server" from the finished build BUILD_DIR (nothing is compiled
# again), both are unpacked into a scratch root, and the programs run from
# the installed paths there. As root, the server package's maintainer
# scripts run too, in a mount namespace of their own whose /etc and
# /var/lib are scratch copies, so the machine's users are left alone.
#   install_test.sh BUILD_DIR
# Exit 0 passed, 1 failed, 77 skipped (a tool it needs is missing).
set -uo pipefail

build="${1:?usage: install_test.sh BUILD_DIR}"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is missing (dpkg-dev provides dpkg-shlibdeps)"
    exit 77
  fi
done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/billora-package-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect_run NAME EXPECTED-STDOUT-TEXT COMMAND...: exit 0, the text on
# standard output, nothing on standard error.
expect_run() {
  local name="$1" expected="$2"
  shift 2
  local out="$scratch/out.txt" err="$scratch/err.txt" status=0
  "$@" >"$out" 2>"$err" </dev/null || status=$?
  if [ "$status" -ne 0 ]; then
    fail "$name: exit $status: $(head -c 400 "$err")"
  elif ! grep -qF -- "$expected" "$out"; then
    fail "$name: \"$expected\" not on standard output: $(head -c 400 "$out")"
  elif [ -s "$err" ]; then
    fail "$name: wrote to standard error: $(head -c 400 "$err")"
  else
    echo "ok: $name"
  fi
}

echo "=== cpack"
if ! (cd "$scratch" &&
      cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/packages" \
        >"$scratch/cpack.log" 2>&1); then
  cat "$scratch/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
desktop_deb="$(ls "$scratch"/packages/billora_*.deb 2>/dev/null)"
server_deb="$(ls "$scratch"/packages/billora-server_*.deb 2>/dev/null)"
if [ ! -f "$desktop_deb" ] || [ ! -f "$server_deb" ]; then
  ls -l "$scratch/packages"
  echo "FAIL: both packages were not built"
  exit 1
fi

echo "=== control fields"
depends="$(dpkg-deb --field "$desktop_deb" Depends)"
for wanted in "libreoffice-writer-nogui | libreoffice-writer" python3-uno \
    poppler-utils libqt6widgets6 libc6; do
  case "$depends" in
    *"$wanted"*) echo "ok: billora depends on $wanted" ;;
    *) fail "billora does not depend on $wanted: $depends" ;;
  esac
done
server_depends="$(dpkg-deb --field "$server_deb" Depends)"
for wanted in adduser libsodium23 libpq5; do
  case "$server_depends" in
    *"$wanted"*) echo "ok: billora-server depends on $wanted" ;;
    *) fail "billora-server does not depend on $wanted: $server_depends" ;;
  esac
done
for deb in "$desktop_deb" "$server_deb"; do
  if dpkg-deb --contents "$deb" | grep -q '/usr/local/'; then
    fail "$(basename "$deb") installs under /usr/local"
  fi
done

echo "=== unpacked into $root"
mkdir -p "$root"
dpkg-deb -x "$desktop_deb" "$root" && dpkg-deb -x "$server_deb" "$root" ||
  { echo "FAIL: dpkg-deb -x"; exit 1; }

for file in usr/share/billora/INF_BQ.rtf \
    usr/share/applications/org.billora.Billora.desktop \
    usr/share/metainfo/org.billora.Billora.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/org.billora.Billora.svg \
    usr/share/man/man1/billora-eval.1.gz usr/share/man/man1/billora-pack.1.gz \
    usr/share/man/man1/billora-station.1.gz \
    usr/share/doc/billora/copyright usr/share/doc/billora-server/copyright \
    usr/share/doc/billora-server/deploy.md etc/default/billora-server; do
  [ -f "$root/$file" ] || fail "/$file is not installed"
done
# The worker runs in the teacher's session: root's, not writable by others.
worker="$root/usr/lib/billora/billora-office-worker.py"
if [ ! -f "$worker" ]; then
  fail "the office worker is not in /usr/lib/billora/"
elif [ "$(dpkg-deb --contents "$desktop_deb" |
          awk '/billora-office-worker.py/ {print $1, $2}')" != \
      "-rwxr-xr-x root/root" ]; then
  fail "the office worker is not root's 0755 in the package"
fi

# The units run what the package installed, as the package's user.
unit="$root/lib/systemd/system/billora-server.service"
for line in "User=billora-server" "ExecStart=/usr/bin/billora-server" \
    "--content /var/lib/billora-server/content" \
    "--db /var/lib/billora-server/results.db" \
    "EnvironmentFile=/etc/default/billora-server"; do
  grep -qF -- "$line" "$unit" || fail "billora-server.service lacks $line"
done
grep -qF "/usr/bin/billora-server backup" \
  "$root/lib/systemd/system/billora-backup.service" ||
  fail "billora-backup.service does not run the installed server"
[ -f "$root/lib/systemd/system/billora-backup.timer" ] ||
  fail "billora-backup.timer is not installed"
if grep -l '/usr/local\|User=billora$' "$root"/lib/systemd/system/*; then
  fail "a unit names the hand-installed paths"
fi

# The menu entry and the AppStream record, where the checkers are installed
# (scripts/package.sh --check runs them and lintian always).
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate \
    "$root/usr/share/applications/org.billora.Billora.desktop" ||
    fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net \
    "$root/usr/share/metainfo/org.billora.Billora.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate"
fi

echo "=== programs from the installed paths"
bin="$root/usr/bin"
expect_run "billora-eval --help" "usage: billora-eval" "$bin/billora-eval" --help
expect_run "billora-text --help" "usage: billora-text" "$bin/billora-text" --help
expect_run "billora-station --help" "usage: billora-station" \
  "$bin/billora-station" --help
expect_run "billora-pack --help" "usage: billora-pack" "$bin/billora-pack" --help
expect_run "billora-server --help" "usage: billora-server" \
  "$bin/billora-server" --help
expect_run "billora --help" "usage: billora" "$bin/billora" --help
# The program's start: the Qt platform plugin and the translations load.
# A session's runtime folder, as a desktop login has one.
mkdir -m 0700 "$scratch/runtime"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch/runtime" expect_run "billora --version" "billora " \
  "$bin/billora" --version
# The sample texts shipped with the program evaluate.
samples="$root/usr/share/billora/samples"
expect_run "billora-eval on the installed samples" "" \
  "$bin/billora-eval" --format json "$samples/work.txt" "$samples/etalon.txt"
expect_run "billora-station --config-dir" "classroom start on" \
  "$bin/billora-station" --config-dir "$scratch/station" --classroom on

echo "=== maintainer scripts"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the server's maintainer scripts need root (they add a system user)"
elif ! command -v adduser >/dev/null || ! unshare --mount true 2>/dev/null; then
  echo "skipped: adduser or a mount namespace (unshare --mount) is not available"
else
  control="$scratch/control"
  dpkg-deb -e "$server_deb" "$control"
  mkdir -p "$scratch/etc" "$scratch/varlib"
  cp -a /etc/. "$scratch/etc/"
  # configure twice: an upgrade keeps the content; then a purge.
  unshare --mount bash -euc '
    mount --make-rprivate /
    mount --bind "$1/etc" /etc
    mount --bind "$1/varlib" /var/lib
    export PATH="$2/usr/bin:$PATH"
    "$3/postinst" configure
    getent passwd billora-server | grep -q ":/nonexistent:"
    echo "ok: postinst made the system user billora-server"
    state=/var/lib/billora-server
    [ "$(stat -c "%U:%G %a" "$state")" = "billora-server:billora-server 750" ]
    [ "$(stat -c "%U:%G %a" "$state/content")" = "billora-server:billora-server 750" ]
    [ -f "$state/content/settings.txt" ]
    [ "$(find "$state/content" ! -user billora-server | wc -l)" -eq 0 ]
    echo "ok: postinst made the content folder, all the server user'"'"'s"
    echo "# kept" >>"$state/content/settings.txt"
    "$3/postinst" configure
    grep -q "^# kept" "$state/content/settings.txt"
    echo "ok: a second configure keeps the content"
    "$3/prerm" remove
    "$3/postrm" remove
    [ -d "$state" ]
    "$3/postrm" purge
    [ ! -e "$state" ]
    echo "ok: purge removes the state folder"
  ' _ "$scratch" "$root" "$control" || fail "the server's maintainer scripts"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "package install: all passed"
