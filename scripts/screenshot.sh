#!/usr/bin/env bash
# Makes docs/desk.png, the README's picture of the desk: the real product on
# a virtual desktop (Xvfb, openbox, xcompmgr and a desktop picture), in a
# private home with a few desktop files, group fences (one rolled up) and a
# portal, as a user sees it once the files are arranged. Run it again after
# a change to what the desk looks like; an argument names another file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

out=${1:-docs/desk.png}
width=1600
height=900

helpers=()
work=$(mktemp -d)
# The last started goes first: the product before its display.
cleanup() {
  for ((i = ${#helpers[@]} - 1; i >= 0; i--)); do kill "${helpers[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --- the home: desktop files, a project folder and the two documents -------
home=$work/home
desktop=$home/Desktop
projects=$home/Projects
config=$home/config
documents=$config/se.tuvsen.corvastel
mkdir -p "$desktop" "$projects/website" "$projects/garden-planner" "$documents" "$desktop/Music"
printf 'XDG_DESKTOP_DIR="%s"\n' "$desktop" >"$config/user-dirs.dirs"

for name in "Quarterly report.pdf" "Invoice 1042.pdf" "Budget 2027.xlsx" \
  "Meeting notes.txt" "Project plan.odt" "todo.md" "setup.sh" "old photos.zip"; do
  echo "$name" >"$desktop/$name"
done
# landscape WIDTH HEIGHT SKY-TOP SKY-HORIZON SUN FAR NEAR FILE: a flat
# landscape (sky, sun, two rows of hills), for the desktop picture and for
# pictures on the desktop that look like photos.
landscape() {
  local w=$1 h=$2 half=$(($2 / 2))
  local x=$((w / 8)) y=$((h / 10))
  convert -size "${w}x${half}" gradient:"$3"-"$4" -size "${w}x$((h - half))" xc:"$4" -append \
    -fill "$5" -draw "circle $((x * 6)),$((y * 5)) $((x * 6)),$((y * 4))" \
    -fill "$6" -draw "polygon 0,$((y * 6)) $((x * 1)),$((y * 5)) $((x * 2)),$((y * 6)) $((x * 3)),$((y * 4)) $((x * 4)),$((y * 6)) $((x * 5)),$((y * 5)) $((x * 7)),$((y * 6)) $w,$((y * 5)) $w,$h 0,$h" \
    -fill "$7" -draw "polygon 0,$((y * 8)) $((x * 2)),$((y * 7)) $((x * 4)),$((y * 8)) $((x * 6)),$((y * 7)) $w,$((y * 8)) $w,$h 0,$h" \
    -blur 0x1 "$8"
}
landscape 640 420 '#2b5876' '#f7b267' '#fff1c1' '#4e4376' '#2a2146' "$desktop/Lake at dusk.jpg"
landscape 640 420 '#8ec5fc' '#e0f7fa' '#fffde7' '#5a9367' '#2f5233' "$desktop/Forest walk.jpg"
landscape 640 420 '#355c7d' '#f8b195' '#ffe0b2' '#6c5b7b' '#3b3551' "$desktop/Harbour.png"
for name in "README.md" "index.html" "style.css" "notes.txt"; do
  echo "$name" >"$projects/$name"
done

d() { printf '%s/%s' "$desktop" "$1"; }
cat >"$documents/settings.json" <<EOF
{ "version": 1, "locale": "en", "theme": "dark", "welcomed": true, "autoUpdate": false }
EOF
cat >"$documents/layout.json" <<EOF
{
  "version": 1,
  "hidden": false,
  "loose": {},
  "fences": [
    { "id": "documents", "kind": "group", "title": "Documents", "monitor": 0,
      "x": 430, "y": 48, "w": 400, "h": 250, "rolled": false, "hue": 210,
      "iconSize": "auto", "sort": "manual",
      "items": ["$(d "Quarterly report.pdf")", "$(d "Invoice 1042.pdf")",
        "$(d "Budget 2027.xlsx")", "$(d "Project plan.odt")", "$(d "Meeting notes.txt")"] },
    { "id": "pictures", "kind": "group", "title": "Pictures", "monitor": 0,
      "x": 430, "y": 330, "w": 400, "h": 170, "rolled": false, "hue": 150,
      "iconSize": "auto", "sort": "manual",
      "items": ["$(d "Lake at dusk.jpg")", "$(d "Forest walk.jpg")", "$(d "Harbour.png")"] },
    { "id": "projects", "kind": "portal", "title": "Projects", "monitor": 0,
      "x": 880, "y": 48, "w": 420, "h": 240, "rolled": false, "hue": 30,
      "iconSize": "auto", "sort": "name",
      "portal": { "root": "$projects", "sub": "$projects" }, "items": [] },
    { "id": "archive", "kind": "group", "title": "Archive", "monitor": 0,
      "x": 880, "y": 330, "w": 420, "h": 170, "rolled": true, "hue": 280,
      "iconSize": "auto", "sort": "manual", "items": ["$(d "old photos.zip")"] }
  ]
}
EOF

# --- the virtual desktop ----------------------------------------------------
landscape "$width" "$height" '#0f1d3a' '#e89a6a' '#ffd7a3' '#27365a' '#141d33' "$work/background.png"
source scripts/virtual-desktop.sh
start_virtual_desktop "${width}x${height}" "$work"
# hsetroot publishes the picture (_XROOTPMAP_ID), which the desk draws.
hsetroot -fill "$work/background.png" >/dev/null
xdotool mousemove "$((width - 1))" "$((height - 1))"

# --- the product, in that home, with a session bus of its own ---------------
HOME=$home XDG_CONFIG_HOME=$config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
  LANG=C.UTF-8 dbus-run-session -- bash -c 'echo $$ >"$0"; exec ./out/corvastel' "$work/pid" \
  >"$work/corvastel.log" 2>&1 &
for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.05; done
# Ended through its normal exit path, after which its session bus goes too.
helpers+=("$(cat "$work/pid")")

# The desk is drawn once the screen, changed from the bare desktop, stays
# the same for three shots a second apart (icons and the portal's listing
# come after the first frame).
import -window root "$work/bare.png"
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }
steady=0
for i in $(seq 90); do
  sleep 1
  import -window root "$work/shot-$i.png"
  if same "$work/bare.png" "$work/shot-$i.png"; then continue; fi
  if [ "$i" -gt 1 ] && same "$work/shot-$((i - 1)).png" "$work/shot-$i.png"; then
    steady=$((steady + 1))
  else
    steady=0
  fi
  if [ "$steady" -ge 2 ]; then
    mkdir -p "$(dirname "$out")"
    convert "$work/shot-$i.png" -strip "$out"
    echo "Wrote $out"
    exit 0
  fi
done
echo "The desk was not drawn steadily within 90 s; the product said:" >&2
cat "$work/corvastel.log" >&2
exit 1
