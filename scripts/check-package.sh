#!/usr/bin/env bash
# Builds the Debian package from the install rules, checks what it holds and
# that it follows Debian's rules (dpkg-deb, hardening-check, lintian),
# installs it with apt-get, starts the installed program once on a virtual
# display, ends it with SIGTERM and removes the package again.
# Run after scripts/build.sh; needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

rm -f out/corvastel_*.deb
(cd out && cpack -G DEB >/dev/null)
deb=$(ls out/corvastel_*.deb)
echo "package: $deb"

contents=$(dpkg -c "$deb" | awk '{print $6}')
for path in \
  ./usr/bin/corvastel \
  ./usr/bin/corvastel-picture \
  ./usr/share/applications/se.tuvsen.corvastel.desktop \
  ./usr/share/icons/hicolor/32x32/apps/corvastel.png \
  ./usr/share/icons/hicolor/128x128/apps/corvastel.png \
  ./usr/share/icons/hicolor/256x256/apps/corvastel.png \
  ./usr/share/icons/hicolor/scalable/apps/corvastel.svg \
  ./usr/share/man/man1/corvastel.1.gz \
  ./usr/share/man/man1/corvastel-picture.1.gz \
  ./usr/share/doc/corvastel/copyright \
  ./usr/share/doc/corvastel/changelog.Debian.gz; do
  grep -qx "$path" <<<"$contents" || { echo "missing from the package: $path"; exit 1; }
done
if grep -E 'corvastel-e2e|host_tests|_bench|probe' <<<"$contents"; then
  echo "the package holds test programs"
  exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for dependency in libwebkit2gtk-4.1-0 libsoup-3.0-0 libsodium23 glib-networking; do
  grep -q "$dependency" <<<"$depends" || { echo "undeclared dependency: $dependency"; exit 1; }
done

# Debian's rules: a maintainer with an address, a long description, a
# machine-readable copyright file, a changelog of this version, a manual page,
# a launcher that finds the program, and an executable built hardened.
dpkg-deb --info "$deb" >/dev/null
version=$(dpkg-deb -f "$deb" Version)
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
  { echo "the maintainer has no address: $maintainer"; exit 1; }
[ "$(dpkg-deb -f "$deb" Description | sed -n '2,$p' | grep -c .)" -ge 3 ] ||
  { echo "the package has no long description"; exit 1; }
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
head -1 "$unpacked/usr/share/doc/corvastel/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  { echo "the copyright file is not machine-readable"; exit 1; }
zcat "$unpacked/usr/share/doc/corvastel/changelog.Debian.gz" | head -1 |
  grep -q "^corvastel ($version) " ||
  { echo "the changelog does not begin with version $version"; exit 1; }
for option in --restore-icons --corvastel-watchdog-launch --corvastel-watchdog --autostart; do
  MANWIDTH=200 man -l "$unpacked/usr/share/man/man1/corvastel.1.gz" 2>/dev/null | grep -q -- "$option" ||
    { echo "the manual page does not describe $option"; exit 1; }
done
grep -qx "Exec=corvastel" "$unpacked/usr/share/applications/se.tuvsen.corvastel.desktop" ||
  { echo "the launcher does not start the program from /usr/bin"; exit 1; }
# The hardening Debian's build flags give on this release; control-flow
# protection is not among them. The picture helper is built with the same
# flags, but calls no function whose fortified form could check it (only
# memcpy, memset and memmove, on sizes known at run time), which the check
# cannot tell from a build without them.
hardening-check --nocfprotection "$unpacked/usr/bin/corvastel"
hardening-check --nocfprotection --nofortify "$unpacked/usr/bin/corvastel-picture"
# Lintian reads the whole package; about a minute on this machine.
start=$SECONDS
lintian --fail-on error,warning --suppress-tags-from-file packaging/lintian-suppressed "$deb"
echo "lintian: clean in $((SECONDS - start)) s"

# One machine may run several checkouts' tests at once; the system's
# package database and /usr/bin/corvastel are shared, so one at a time.
exec 9>/tmp/corvastel-package-check.lock
flock 9

home=$(mktemp -d)
# An SVG drawing, which the installed program does not decode itself: the
# helper installed beside it draws it apart.
mkdir "$home/pictures"
printf '%s' '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="100" height="50" fill="#c00"/></svg>' \
  >"$home/pictures/drawing.svg"
# Asks the running program for a file's icon through its bridge, as a page
# does, and prints the PNG's width and height.
cat >"$home/icon-size.mjs" <<'SCRIPT'
import { readFileSync } from "node:fs";
import { dirname } from "node:path";
const [bridgeFile, file] = process.argv.slice(2);
const { port, token } = JSON.parse(readFileSync(bridgeFile, "utf8"));
const origin = `http://127.0.0.1:${port}`;
const headers = { "X-Corvastel-Token": token, "X-Corvastel-Label": "desk-0" };
const listed = await fetch(`${origin}/ipc/list_folder`, {
  method: "POST",
  headers: { ...headers, "Content-Type": "application/json" },
  body: JSON.stringify({ path: dirname(file) }),
});
if (!listed.ok) throw new Error(`list_folder: ${listed.status}`);
const icon = await fetch(`${origin}/cvicon/?p=${encodeURIComponent(file)}&s=48&v=1`, { headers });
if (!icon.ok) throw new Error(`icon: ${icon.status}`);
const png = Buffer.from(await icon.arrayBuffer());
console.log(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`);
SCRIPT
cleanup() {
  rm -rf "$home" "$unpacked"
  if dpkg-query -W -f='${Status}' corvastel 2>/dev/null | grep -q "install ok installed"; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get remove -y -qq -o DPkg::Lock::Timeout=600 corvastel >/dev/null
  fi
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=600 "./$deb" >/dev/null
test "$(command -v corvastel)" = /usr/bin/corvastel

# The installed program on a virtual display with a session bus of its own,
# in a private home; it is up once its bridge file is written.
mkdir -m 700 "$home/run"
env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" \
  XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" NO_AT_BRIDGE=1 LANG=C \
  xvfb-run -a -s "-screen 0 1280x800x24 -noreset" dbus-run-session -- \
  bash -c '
    /usr/bin/corvastel & pid=$!
    for _ in $(seq 600); do
      [ -s "$XDG_RUNTIME_DIR/corvastel-bridge.json" ] && break
      kill -0 $pid 2>/dev/null || { echo "the installed program ended early"; exit 1; }
      sleep 0.1
    done
    [ -s "$XDG_RUNTIME_DIR/corvastel-bridge.json" ] || { echo "the installed program did not start"; exit 1; }
    # The first run starts it with the session, from where it is installed;
    # the entry is written during start-up, a moment after the bridge file.
    entry="$XDG_CONFIG_HOME/autostart/se.tuvsen.corvastel.desktop"
    for _ in $(seq 600); do
      [ -s "$entry" ] && break
      sleep 0.1
    done
    grep -qx "Exec=/usr/bin/corvastel --autostart" \
      "$entry" ||
      { echo "the autostart entry does not name the installed program"; exit 1; }
    # Once the package is removed, the session skips the entry.
    grep -qx "TryExec=/usr/bin/corvastel" "$entry" ||
      { echo "the autostart entry does not go quiet without the program"; exit 1; }
    # The drawing is its own thumbnail, 48 x 24, not the square icon of its type.
    size=$(node "$HOME/icon-size.mjs" "$XDG_RUNTIME_DIR/corvastel-bridge.json" "$HOME/pictures/drawing.svg")
    [ "$size" = 48x24 ] ||
      { echo "the installed program did not draw the SVG drawing apart: $size"; exit 1; }
    kill -TERM $pid
    wait $pid
  '
echo "installed, started, drew a picture apart, ended with SIGTERM and removed"
