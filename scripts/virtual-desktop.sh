# Sourced by the scripts that run Corvastel without a display of the user's:
# start_virtual_desktop SIZE WORK starts a virtual display that shows what a
# desktop shows (a window manager, and a compositor, so that transparent
# desk windows let the background through instead of showing black), adds
# their process ids to the array `helpers` and exports DISPLAY. They run in
# sessions of their own, so that Ctrl+C reaches Corvastel alone. WORK is a
# folder for the display's number. The caller sets the background.
start_virtual_desktop() {
  local size=$1 work=$2
  setsid Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  helpers+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
  setsid openbox >/dev/null 2>&1 &
  helpers+=($!)
  setsid xcompmgr >/dev/null 2>&1 &
  helpers+=($!)
}
