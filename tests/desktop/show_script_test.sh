#!/usr/bin/env bash
# scripts/show.sh as a new user first runs it, with no display: what the
# program says in its message boxes is printed, a warning is answered and the
# picture then shown, and a file it cannot load ends the run at once.
#   show_script_test.sh <repository>
# The cases run one after the other: show.sh has one Wine prefix, the
# Windows build's, and waits for its Wine server before it starts.
set -uo pipefail

root_dir="$1"
show="$root_dir/scripts/show.sh"
screenshot="$root_dir/build/screenshot.png"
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

# 32 by 16, 8 bits a pixel, a grey ramp left to right ending in a white
# column. Colour i of the palette is grey i, as the program shows an 8-bit
# pixel, so the window matches the file exactly.
readonly grey_width=32 grey_height=16 palette_bytes=1024 header_bytes=54
write_grey8_bmp() {
    local offset=$((header_bytes + palette_bytes))
    local pixel_bytes=$((grey_width * grey_height))
    local i x y
    {
        printf BM
        le32 $((offset + pixel_bytes)); le32 0; le32 "$offset"
        le32 40; le32 "$grey_width"; le32 "$grey_height"; le16 1; le16 8
        le32 0; le32 "$pixel_bytes"; le32 2835; le32 2835; le32 256; le32 0
        for ((i = 0; i < 256; i++)); do
            printf "\\x$(printf %02x $i)\\x$(printf %02x $i)\\x$(printf %02x $i)\\x00"
        done
        for ((y = 0; y < grey_height; y++)); do
            for ((x = 0; x < grey_width - 1; x++)); do
                printf "\\x$(printf %02x $((x * 8)))"
            done
            printf '\xff'
        done
    } >"$1"
}

# name | fixture | status | what the output says, in order
cases=(
    "not_a_bmp|write_png_bytes|non-zero|says \"File specified cannot be loaded\" in a message box captioned CAPTION|answering it with OK|then asks for another picture with its open dialog"
    "eight_bit|write_grey8_bmp|0|says \"Image not 24bpp BMP\" in a message box captioned CAPTION|answering it with OK|the window shows the picture exactly"
)

# Each line of show.sh's output after the second it came at.
run_show() {  # picture
    bash "$show" "$1" 2>&1 | while IFS= read -r line; do
        printf '%s %s\n' "$SECONDS" "$line"
    done >"$work_dir/timed"
    status=${PIPESTATUS[0]}
    ended_at=$SECONDS
    sed 's/^[0-9]* //' "$work_dir/timed" >"$work_dir/output"
}

for row in "${cases[@]}"; do
    IFS='|' read -r case_name fixture expected_status phrases <<<"$row"
    picture="$work_dir/$case_name/photo.bmp"
    mkdir -p "$(dirname "$picture")"
    "$fixture" "$picture"
    # The caption is the path as the program was given it, in Windows' form.
    caption="Z:${picture//\//\\}"
    touch "$work_dir/started"

    run_show "$picture"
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
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "every case passed"
