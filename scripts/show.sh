#!/usr/bin/env bash
# Builds brellow.exe and shows a picture with it under Wine:
#   bash scripts/show.sh [picture.bmp]
# On the user's display when there is one (until the picture is closed);
# otherwise on a virtual display, leaving a screenshot in build/screenshot.png,
# printing what the program's message boxes say and answering them with OK.
# Exit status 0 once the picture is shown there, 1 when it is not.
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
screenshot="$root_dir/build/screenshot.png"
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
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 \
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
read_geometry() {
    xwininfo -id "$1" >"$work_dir/window" 2>/dev/null || return 1
    geometry="$(field Width)x$(field Height)+$(field 'Absolute upper-left X')+$(field 'Absolute upper-left Y')"
}
crop_window() {
    import -window root "$work_dir/shot.png" &&
        convert "$work_dir/shot.png" -crop "$geometry" +repage "$work_dir/window.png"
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
    import -window root "$screenshot"
    echo "show: screenshot of the message box saved to $screenshot; answering it with OK"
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
        if [ $messages -eq 0 ]; then
            import -window root "$screenshot"
            echo "show: brellow.exe asks for a picture with its open dialog instead of showing $picture;" \
                "the screen is in $screenshot" >&2
        else
            echo "show: brellow.exe then asks for another picture with its open dialog:" \
                "it does not show $picture" >&2
        fi
        exit 1
        ;;
    *)
        answer_message_box
        ;;
    esac
done
read_geometry "$window_id"

# The picture as it should look: its pure white replaced by the root colour.
convert "$picture" -fill "$root_colour" -opaque white "$work_dir/expected.png" 2>/dev/null || true
differing_pixels() {
    compare -metric AE "$work_dir/expected.png" "$work_dir/window.png" null: 2>&1 || true
}
# Painted when it matches the picture, or at least is no longer one flat
# colour (a picture the converter reads differently from the program).
window_painted() {
    crop_window || return 1
    [ "$(differing_pixels)" = "0" ] || [ "$(convert "$work_dir/window.png" -format %k info:)" -gt 1 ]
}
if ! poll "the picture to be painted" window_painted; then
    import -window root "$screenshot" && echo "show: what the screen showed is in $screenshot" >&2
    exit 1
fi

import -window root "$screenshot"
echo "show: window $geometry; screenshot saved to $screenshot"
if [ "$(differing_pixels)" = "0" ]; then
    echo "show: the window shows the picture exactly, with the root colour through its white"
else
    echo "show: the window differs from the picture in $(differing_pixels) pixels" >&2
fi
