#!/usr/bin/env bash
# Builds the Debian package from the install rules, checks what it holds,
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
  ./usr/share/applications/se.tuvsen.corvastel.desktop \
  ./usr/share/icons/hicolor/32x32/apps/corvastel.png \
  ./usr/share/icons/hicolor/128x128/apps/corvastel.png \
  ./usr/share/icons/hicolor/256x256/apps/corvastel.png \
  ./usr/share/icons/hicolor/scalable/apps/corvastel.svg; do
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

# One machine may run several checkouts' tests at once; the system's
# package database and /usr/bin/corvastel are shared, so one at a time.
exec 9>/tmp/corvastel-package-check.lock
flock 9

home=$(mktemp -d)
cleanup() {
  rm -rf "$home"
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
    kill -TERM $pid
    wait $pid
  '
echo "installed, started, ended with SIGTERM and removed"
