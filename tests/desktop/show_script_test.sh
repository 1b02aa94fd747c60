#!/usr/bin/env bash
# scripts/show.sh as a new user first runs it, with no display: what the
# program says in its message boxes is printed, a warning is answered and the
# picture then checked against what the program should show, a file it
# cannot load ends the run at once, and a screen that does not show the
# picture as it should be is a failure.
#   show_script_test.sh <repository>
# The cases run one after the other: show.sh has one Wine prefix, the
# Windows build's, and waits for its Wine server before it starts.
set -uo pipefail

root_dir="$1"
show="$root_dir/scripts/show.sh"
screenshot="$root_dir/build/screenshot.png"
box_screenshot="$root_dir/build/message_box.png"
# show.sh answers the message and sees what comes next in a few seconds;
# waiting out its own deadline of a minute is what this catches.
readonly seconds_after_message=30
work_dir="$(mktemp -d)"
trap 'rm -rf "$work_dir"' EXIT
unset DISPLAY

failures=0
case_name=""
fail() {
    echo "FAIL: $case_name: $*" >&2
    failures=$((failures + 1))
}

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# The first bytes of a PNG file: its signature and the start of its header.
write_png_bytes() {
    printf '\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x20\x00\x00\x00\x10\x08\x02' >"$1"
}

# A BMP file of the given bits a pixel, width and height (negative: top row
# first), with a palette of `palette_entries` entries from the function
# `palette` (index -> four bytes), and each row's bytes from the function
# `row` (y -> the row's pixel bytes; the padding to four bytes is added).
write_bmp() {  # path bits width height palette_entries palette row
    local bits=$2 width=$3 height=$4 entries=$5
    local rows=$((height < 0 ? -height : height))
    local stride=$(((width * bits + 31) / 32 * 4))
    local offset=$((header_bytes + 4 * entries))
    local padding=$((stride - (width * bits + 7) / 8))
    local i y p
    {
        printf BM
        le32 $((offset + stride * rows)); le32 0; le32 "$offset"
        le32 40; le32 "$width"; le32 "$height"; le16 1; le16 "$bits"
        le32 0; le32 $((stride * rows)); le32 2835; le32 2835; le32 "$entries"; le32 0
        for ((i = 0; i < entries; i++)); do
            "$6" "$i"
        done
        for ((y = 0; y < rows; y++)); do
            "$7" "$y"
            for ((p = 0; p < padding; p++)); do
                printf '\x00'
            done
        done
    } >"$1"
}
byte() { printf "\\x$(printf %02x $(($1 & 255)))"; }
readonly header_bytes=54

# 30 by 16, 8 bits a pixel (so each row has two bytes of padding): a ramp of
# index bytes left to right ending in a white column. The palette is no
# grey, and its last entry no white: the program shows each index byte as
# that grey level, so the window shows a grey ramp, and white only where the
# index is 255.
readonly grey_width=30 grey_height=16
colourful_palette() { byte $((255 - $1)); byte $(($1 / 2)); byte "$1"; byte 0; }
index_ramp_row() {
    local x
    for ((x = 0; x < grey_width - 1; x++)); do
        byte $((x * 8))
    done
    byte 255
}
write_grey8_bmp() {
    write_bmp "$1" 8 "$grey_width" "$grey_height" 256 colourful_palette index_ramp_row
}

# 32 by 16, 32 bits a pixel, top row first: colours that change along both
# axes, a white column, and a fourth byte that is never zero, which the
# program does not show.
readonly rgbx_width=32 rgbx_height=16
rgbx_row() {
    local x
    for ((x = 0; x < rgbx_width - 1; x++)); do
        byte $((x * 8)); byte $(($1 * 16)); byte $((255 - x * 8)); byte $((0x80 + x))
    done
    byte 255; byte 255; byte 255; byte 0x11
}
write_rgbx32_bmp() {
    write_bmp "$1" 32 "$rgbx_width" "-$rgbx_height" 0 : rgbx_row
}

write_sample_bmp() {
    cp "$root_dir/samples/brellow_sample.bmp" "$1"
}

# How the screen is read: as it is, or through an `import` that draws a line
# across every fourth row of each screenshot, as a window showing something
# else would look.
real_import="$(command -v import)"
damaged_bin="$work_dir/damaged_screen"
mkdir -p "$damaged_bin"
{
    echo '#!/bin/sh'
    printf '"%s" "$@" || exit
' "$real_import"
    echo 'for last; do :; done'
    printf 'exec convert "$last" -fill magenta'
    for ((y = 0; y < 768; y += 4)); do
        printf " -draw 'line 0,$y 1023,$y'"
    done
    echo ' "$last"'
} >"$damaged_bin/import"
chmod +x "$damaged_bin/import"

# name | fixture | screen | status | a message box | what the output says, in order
cases=(
    "not_a_bmp|write_png_bytes|as_is|non-zero|box|says \"File specified cannot be loaded\" in a message box captioned CAPTION|answering it with OK|then asks for another picture with its open dialog"
    "eight_bit|write_grey8_bmp|as_is|0|box|says \"Image not 24bpp BMP\" in a message box captioned CAPTION|answering it with OK|the window shows the picture exactly"
    "thirty_two_bit|write_rgbx32_bmp|as_is|0|box|says \"Image not 24bpp BMP\" in a message box captioned CAPTION|answering it with OK|the window shows the picture exactly"
    "damaged_screen|write_sample_bmp|damaged|non-zero|no_box|the window differs from the picture"
)

# Each line of show.sh's output after the second it came at.
run_show() {  # picture screen
    local path="$PATH"
    [ "$2" = damaged ] && path="$damaged_bin:$PATH"
    PATH="$path" bash "$show" "$1" 2>&1 | while IFS= read -r line; do
        printf '%s %s\n' "$SECONDS" "$line"
    done >"$work_dir/timed"
    status=${PIPESTATUS[0]}
    ended_at=$SECONDS
    sed 's/^[0-9]* //' "$work_dir/timed" >"$work_dir/output"
}

for row in "${cases[@]}"; do
    IFS='|' read -r case_name fixture screen expected_status box phrases <<<"$row"
    picture="$work_dir/$case_name/photo.bmp"
    mkdir -p "$(dirname "$picture")"
    "$fixture" "$picture"
    # The caption is the path as the program was given it, in Windows' form.
    caption="Z:${picture//\//\\}"
    touch "$work_dir/started"

    run_show "$picture" "$screen"
    echo "== $case_name: show.sh ended with status $status"
    cat "$work_dir/output"

    case "$expected_status" in
    0) [ "$status" -eq 0 ] || fail "status $status, not 0" ;;
    *) [ "$status" -ne 0 ] || fail "status 0 for a picture that is not shown" ;;
    esac
    if grep -q 'gave up waiting' "$work_dir/output"; then
        fail "show.sh waited for something that did not come"
    fi
    # Each phrase on a line of its own, each after the one before.
    from_line=1
    IFS='|' read -r -a expected <<<"$phrases"
    for phrase in "${expected[@]}"; do
        phrase="${phrase//CAPTION/$caption}"
        found="$(tail -n +"$from_line" "$work_dir/output" | grep -n -F -m 1 -- "$phrase" | cut -d: -f1)"
        if [ -z "$found" ]; then
            fail "no line saying: $phrase"
            break
        fi
        from_line=$((from_line + found))
    done
    message_at="$(grep -F -m 1 -- 'in a message box captioned' "$work_dir/timed" | cut -d' ' -f1)"
    if [ -n "$message_at" ] && [ $((ended_at - message_at)) -gt $seconds_after_message ]; then
        fail "show.sh ended $((ended_at - message_at)) s after the message"
    fi
    if [ ! "$screenshot" -nt "$work_dir/started" ]; then
        fail "no screenshot saved"
    elif [ "$(convert "$screenshot" -format %k info:)" -le 1 ]; then
        fail "the screenshot shows nothing but the root colour"
    fi
    # The message box's screenshot in a file of its own, not overwritten by
    # what came after it.
    if [ "$box" = box ]; then
        if [ ! "$box_screenshot" -nt "$work_dir/started" ]; then
            fail "no screenshot of the message box saved"
        elif [ "$(convert "$box_screenshot" -format %k info:)" -le 1 ]; then
            fail "the message box's screenshot shows nothing but the root colour"
        elif [ "$(compare -metric AE "$box_screenshot" "$screenshot" null: 2>&1)" = "0" ]; then
            fail "the message box's screenshot is the same as the last one"
        fi
    elif [ -e "$box_screenshot" ]; then
        fail "a message box's screenshot with no message box"
    fi
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "every case passed"
