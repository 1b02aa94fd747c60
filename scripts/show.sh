#!/usr/bin/env bash
# Builds brellow.exe and shows a picture with it under Wine:
#   bash scripts/show.sh [picture.bmp]
# On the user's display when there is one (until the picture is closed);
# otherwise on a virtual display, leaving a screenshot in build/screenshot.png,
# printing what the program's message boxes say, saving a screenshot of each
# in build/message_box.png and answering it with OK.
# Exit status 0 once the picture is shown there as the program should show
# it, 1 when it is not shown or shown otherwise.
set -euo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
picture="${1:-$root_dir/samples/brellow_sample.bmp}"
if [ ! -f "$picture" ]; then
    echo "show: no such picture: $picture" >&2
    exit 1
fi
picture="$(cd "$(dirname "$picture")" && pwd)/$(basename "$picture")"

bash "$root_dir/scripts/install-deps.sh"

cd "$root_dir"
# Configured from the preset once; after that the build tree keeps the
# settings it was made with (warnings as errors under CI or not), so that a
# run here does not turn them over and rebuild everything.
if [ -f build/windows/CMakeCache.txt ]; then
    cmake -S . -B build/windows >/dev/null
else
    cmake --preset windows >/dev/null
fi
# The helper reads and answers the message boxes on a virtual display.
cmake --build --preset windows --target brellow dialog_boxes

export WINEPREFIX="$root_dir/build/windows/wineprefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "show: making the Wine prefix $WINEPREFIX"
    sh "$root_dir/cmake/make_wine_prefix.sh"
fi
program="$root_dir/build/windows/brellow.exe"
helper="$root_dir/build/windows/tests/helper_programs/dialog_boxes.exe"
# Wine is first started only once a display is set: a Wine server started
# without one keeps a desktop that cannot create windows for the programs
# that join it. One left from a run without a display (the Windows tests)
# lingers a few seconds after its last program; let it go first.
timeout 30 wineserver -w 2>/dev/null || true
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    windows_path="$(winepath -w "$picture")"
    echo "show: showing $picture on $DISPLAY (right-click it to close)"
    exec wine "$program" "$windows_path"
fi

# No display: a virtual one, painted a colour the sample does not use, so the
# screenshot shows it through the picture's white.
readonly root_colour="#3366cc"
readonly window_title="Brellow_App"
readonly open_dialog_title="Open"
readonly deadline_seconds=60
# What the screen shows must stay the same this many looks, 0.2 s apart,
# before it is taken as a picture that differs from what it should be.
readonly looks_before_differing=10
screenshot="$root_dir/build/screenshot.png"
box_screenshot="$root_dir/build/message_box.png"
# Neither is left from an earlier run to be taken for this one's.
rm -f "$screenshot" "$box_screenshot"
work_dir="$(mktemp -d)"
xvfb_pid=""
program_pid=""

cleanup() {
    if [ -n "$program_pid" ]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work_dir"
}
trap cleanup EXIT

# Runs "$@" every 0.2 s until it succeeds or the deadline passes.
poll() {
    local what="$1"
    shift
    local end=$((SECONDS + deadline_seconds))
    until "$@"; do
        if [ $SECONDS -ge $end ]; then
            echo "show: gave up waiting for $what after ${deadline_seconds} s" >&2
            return 1
        fi
        sleep 0.2
    done
}

# Xvfb picks a free display number itself and writes it to descriptor 3.
readonly screen_width=1024 screen_height=768
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${screen_width}x${screen_height}x24" \
    3>"$work_dir/display" 2>"$work_dir/xvfb.log" &
xvfb_pid=$!
display_written() {
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work_dir/xvfb.log" >&2; exit 1; }
    grep -q '[0-9]' "$work_dir/display"
}
poll "the virtual display" display_written
export DISPLAY=":$(tr -dc 0-9 <"$work_dir/display")"
echo "show: no display reachable; using the virtual display $DISPLAY"
xsetroot -solid "$root_colour"
windows_path="$(winepath -w "$picture" 2>/dev/null)"

wine "$program" "$windows_path" >"$work_dir/program.log" 2>&1 &
program_pid=$!

program_running() {
    if ! kill -0 "$program_pid" 2>/dev/null; then
        local code=0
        wait "$program_pid" || code=$?
        program_pid=""
        echo "show: brellow.exe ended (exit code $code) before its window appeared" >&2
        cat "$work_dir/program.log" >&2
        exit 1
    fi
}

is_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}
window_gone() { ! is_viewable "$1"; }

# The program's named windows on the screen, "id name" a line: Wine gives
# each X window the program's file name as its class and its caption as its
# name.
shown_windows() {
    local id name
    xwininfo -root -children 2>/dev/null |
        sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": ("brellow\.exe" .*/\1 \2/p' |
        while read -r id name; do
            if is_viewable "$id"; then
                echo "$id $name"
            fi
        done
}

# The first shown window not yet dealt with, in window_id and window_name.
dealt_with=" "
window_shown() {
    program_running
    local id name
    while read -r id name; do
        case "$dealt_with" in *" $id "*) continue ;; esac
        window_id="$id"
        window_name="$name"
        return 0
    done < <(shown_windows)
    return 1
}

field() { sed -n "s/^ *$1: *\([0-9-]*\).*/\1/p" "$work_dir/window"; }
# The window's place in geometry, and in visible and visible_inside the part
# of it on the screen, as a crop of the screen and of the window.
read_geometry() {
    xwininfo -id "$1" >"$work_dir/window" 2>/dev/null || return 1
    local width height x y left top right bottom
    width=$(field Width) height=$(field Height)
    x=$(field 'Absolute upper-left X') y=$(field 'Absolute upper-left Y')
    geometry="${width}x${height}+${x}+${y}"
    left=$((x > 0 ? x : 0)) top=$((y > 0 ? y : 0))
    right=$((x + width < screen_width ? x + width : screen_width))
    bottom=$((y + height < screen_height ? y + height : screen_height))
    [ "$right" -gt "$left" ] && [ "$bottom" -gt "$top" ] || return 1
    visible="$((right - left))x$((bottom - top))+${left}+${top}"
    visible_inside="$((right - left))x$((bottom - top))+$((left - x))+$((top - y))"
}
crop_window() {
    import -window root "$work_dir/shot.png" &&
        convert "$work_dir/shot.png" -crop "$visible" +repage "$work_dir/window.png"
}
# Painted once it is no longer one flat colour.
window_not_flat() {
    crop_window && [ "$(convert "$work_dir/window.png" -format %k info:)" -gt 1 ]
}

# A message box is read through the helper, since Wine draws its text itself,
# shown in the screenshot and answered with OK, as a user would.
messages=0
answer_message_box() {
    local listing kind rest caption taking=""
    local handles=() captions=() texts=()
    listing="$(wine "$helper" 2>/dev/null)" || true
    # Each dialog's line comes before the lines of its text; the open
    # dialog, which has its own window, is left out.
    while IFS=$'\t' read -r kind rest; do
        case "$kind" in
        dialog)
            caption="${rest#*$'\t'}"
            taking=""
            if [ "$caption" != "$open_dialog_title" ]; then
                taking=${#handles[@]}
                handles+=("${rest%%$'\t'*}")
                captions+=("$caption")
                texts+=("")
            fi
            ;;
        text)
            if [ -n "$taking" ]; then
                texts[taking]="${texts[taking]:+${texts[taking]} }$rest"
            fi
            ;;
        esac
    done <<<"$listing"
    dealt_with+="$window_id "
    [ ${#handles[@]} -gt 0 ] || return 0

    local i
    for i in "${!handles[@]}"; do
        echo "show: brellow.exe says \"${texts[i]}\" in a message box captioned ${captions[i]}"
    done
    messages=$((messages + 1))
    read_geometry "$window_id" && poll "the message box to be painted" window_not_flat || true
    import -window root "$box_screenshot"
    echo "show: screenshot of the message box saved to $box_screenshot; answering it with OK"
    for i in "${!handles[@]}"; do
        if ! wine "$helper" ok "${handles[i]}" 2>/dev/null; then
            echo "show: could not press OK in the message box" >&2
            exit 1
        fi
    done
    poll "the message box to close" window_gone "$window_id"
}

# What the program shows: its picture, at once or after its message boxes, or
# its open dialog, with which it asks for another picture.
while true; do
    poll "a window of brellow.exe" window_shown
    case "$window_name" in
    "$window_title")
        break
        ;;
    "$open_dialog_title")
        import -window root "$screenshot"
        if [ $messages -eq 0 ]; then
            echo "show: brellow.exe asks for a picture with its open dialog instead of showing $picture;" \
                "the screen is in $screenshot" >&2
        else
            echo "show: brellow.exe then asks for another picture with its open dialog:" \
                "it does not show $picture; the screen is in $screenshot" >&2
        fi
        exit 1
        ;;
    *)
        answer_message_box
        ;;
    esac
done
if ! read_geometry "$window_id"; then
    echo "show: the window $geometry is off the screen" >&2
    exit 1
fi

# The picture as the program should show it, from the file's own bytes where
# a converter would read it otherwise: an 8-bit file as the grey levels of
# its index bytes, whatever its palette holds; a 32-bit one without its
# fourth byte; a 24-bit one as it is. Its pure white is then see-through and
# shows the root colour.
header_field() {  # offset od-type bytes
    od -An -t "$2" -j "$1" -N "$3" "$picture" | tr -d ' '
}
write_expected() {
    local offset width height bits rows stride flip="-flip" raw="$work_dir/pixels"
    offset=$(header_field 10 u4 4)
    width=$(header_field 18 d4 4)
    height=$(header_field 22 d4 4)
    bits=$(header_field 28 u2 2)
    rows=$height
    # Rows are stored bottom row first, unless the height is negative.
    if [ "$height" -lt 0 ]; then
        rows=$((-height))
        flip=""
    fi
    # Each stored row is padded to a multiple of four bytes.
    stride=$(((width * bits + 31) / 32 * 4))
    case "$bits" in
    8)
        tail -c +$((offset + 1)) "$picture" | head -c $((stride * rows)) >"$raw"
        convert -size "${stride}x${rows}" -depth 8 "gray:$raw" -crop "${width}x${rows}+0+0" +repage $flip \
            -type TrueColor "$work_dir/shown.png"
        ;;
    32)
        tail -c +$((offset + 1)) "$picture" | head -c $((stride * rows)) >"$raw"
        convert -size "${width}x${rows}" -depth 8 "bgra:$raw" -alpha off $flip "$work_dir/shown.png"
        ;;
    *)
        convert "$picture" "$work_dir/shown.png"
        ;;
    esac &&
        convert "$work_dir/shown.png" -fill "$root_colour" -opaque white -crop "$visible_inside" +repage \
            "PNG24:$work_dir/expected.png"
}
write_expected 2>/dev/null || true
differing_pixels() {
    compare -metric AE "$work_dir/expected.png" "$work_dir/window.png" null: 2>&1 || true
}
# Painted when it matches the picture, or when it has looked the same a few
# times over and is no longer one flat colour: a picture shown otherwise.
same_looks=0
window_painted() {
    [ -f "$work_dir/window.png" ] && mv "$work_dir/window.png" "$work_dir/last_look.png"
    crop_window || return 1
    [ "$(differing_pixels)" = "0" ] && return 0
    [ "$(convert "$work_dir/window.png" -format %k info:)" -gt 1 ] || return 1
    if [ -f "$work_dir/last_look.png" ] &&
        [ "$(compare -metric AE "$work_dir/last_look.png" "$work_dir/window.png" null: 2>&1)" = "0" ]; then
        same_looks=$((same_looks + 1))
    else
        same_looks=0
    fi
    [ "$same_looks" -ge "$looks_before_differing" ]
}
rm -f "$work_dir/window.png"
if ! poll "the picture to be painted" window_painted; then
    import -window root "$screenshot" && echo "show: what the screen showed is in $screenshot" >&2
    exit 1
fi

import -window root "$screenshot"
echo "show: window $geometry; screenshot saved to $screenshot"
difference="$(differing_pixels)"
if [ "$difference" = "0" ]; then
    echo "show: the window shows the picture exactly, with the root colour through its white"
else
    echo "show: the window differs from the picture as brellow.exe should show it in $difference pixels" >&2
    exit 1
fi
