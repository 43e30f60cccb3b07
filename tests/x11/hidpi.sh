#!/bin/sh
# The window keeps its size on the screen, in millimetres, whatever the
# desktop's DPI: on virtual X displays of 96 and 192 dots an inch, and with
# the desktop's Xft.dpi or GDK_SCALE, it opens at the size that case asks for.
#   hidpi.sh LIFESIM
# Exit 77 (skipped) when Xvfb, xdotool, xwininfo or xprop is missing.
set -u
lifesim=$1
# shellcheck source=SCRIPTDIR/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
for tool in Xvfb xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
done

# server dpi | Xft.dpi ("-": none) | GDK_SCALE ("-": unset) | width x height in pixels
cases=$(cat <<'END'
96|-|-|540x960
192|-|-|1080x1920
96|192|-|1080x1920
96|144|-|810x1440
192|96|-|540x960
96|-|2|1080x1920
192|192|1|540x960
END
)
n=0
failed=0
printf '%s\n' "$cases" | {
  while IFS='|' read -r dpi xft gdk size; do
    n=$((n + 1))
    # -noreset: the desktop's resources stay when xprop has gone.
    start_xvfb 2400x2200x24 -dpi "$dpi" -noreset
    [ "$xft" = - ] || xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s' "$xft")"
    scale=""
    [ "$gdk" = - ] || scale="GDK_SCALE=$gdk"
    # shellcheck disable=SC2086 # the setting is one word or none
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u GDK_SCALE $scale SDL_AUDIODRIVER=dummy HOME="$work" \
      "$lifesim" --store "$work/case$n.db" 2>"$work/err" &
    game=$!
    id=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)
    got=$(xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    # Its size on the screen at the DPI the desktop claims.
    claimed=$dpi
    [ "$xft" = - ] || claimed=$xft
    [ "$gdk" = - ] || claimed=$((gdk * 96))
    mm=$(echo "$got" | awk -F x -v dpi="$claimed" '{ printf "%.0fx%.0f mm at %d dpi", $1 * 25.4 / dpi, $2 * 25.4 / dpi, dpi }')
    if [ "$got" = "$size" ]; then
      echo "ok: $dpi dpi, Xft.dpi $xft, GDK_SCALE $gdk: $got pixels, $mm"
    else
      echo "FAIL: $dpi dpi, Xft.dpi $xft, GDK_SCALE $gdk: the window is $got, not $size ($(cat "$work/err"))"
      failed=1
    fi
    kill "$game"
    wait "$game"
    game=""
    stop_xvfb
  done
  exit $failed
}
