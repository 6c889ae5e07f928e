# SPDX-License-Identifier: MIT
# Sourced: start_xvfb FILE starts an X server (96 dpi, 1280 x 800) on a display
# Xvfb picks itself (-displayfd, written to FILE), so servers started side by
# side never race for one as they can with xvfb-run -a. Sets xvfb_pid and
# xvfb_display.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 3>"$1" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $1 ]] && break
        sleep 0.05
    done
    [[ -s $1 ]] || { echo "Xvfb did not start" >&2; return 1; }
    xvfb_display=:$(head -n 1 "$1")
}
