#!/usr/bin/env bash
# Times tilvane-export on one 2048 x 2048 256-colour sheet, cut into 64 x 64 sprites
# (1024 sprites, about 16 MB of C) and into 8 x 8 sprites (65536), on one core; then the
# same sheet as an 8-bit PNG, which must stay within 1.5 times the BMP's time.
# Usage: bench/export_bench.sh BUILD_FOLDER (a Release build; scripts/bench passes its own).
set -euo pipefail
build="${1:?usage: $0 BUILD_FOLDER}"
exe="$build/src/app/tilvane-export"
png_sheet="$build/bench/make_png_sheet"
runs="${EXPORT_BENCH_RUNS:-5}"
[ -x "$exe" ] || { echo "no $exe: build the tilvane-export target first" >&2; exit 1; }
[ -x "$png_sheet" ] || { echo "no $png_sheet: build the make_png_sheet target first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 1; }
pin=()
command -v taskset >/dev/null 2>&1 && pin=(taskset -c 0)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

le32() {
    local s
    printf -v s '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) \
        $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
    printf "$s"
}

# The sheet: 40-byte header, a grey ramp palette, and rows of 0..255 repeated.
make_sheet() {
    local side=2048 offset=$((54 + 1024)) i hex
    {
        printf 'BM'
        le32 $((offset + side * side)); le32 0; le32 $offset
        le32 40; le32 $side; le32 $side
        printf '\x01\x00\x08\x00'
        le32 0; le32 $((side * side)); le32 2835; le32 2835; le32 256; le32 0
        for ((i = 0; i < 256; i++)); do
            printf -v hex '\\x%02x' $i
            printf "$hex$hex$hex\\x00"
        done
    } >"$1"
    for ((i = 0; i < 256; i++)); do
        printf -v hex '\\x%02x' $i
        printf "$hex"
    done >"$work/block"
    # 256 bytes doubled 14 times: 2048 x 2048.
    for ((i = 0; i < 14; i++)); do
        cat "$work/block" "$work/block" >"$work/block2"
        mv "$work/block2" "$work/block"
    done
    cat "$work/block" >>"$1"
    rm "$work/block"
}

make_sheet "$work/sheet.bmp"
"$png_sheet" "$work/sheet.bmp" "$work/sheet.png"
sheet="$work/sheet.bmp"

# One case: runs times, the median wall time (also left in $median) and the largest peak memory.
measure() {
    local label="$1" target="$2"
    shift 2
    local walls=() peak=0 i wall rss start
    for ((i = 0; i < runs; i++)); do
        rm -rf "$work/out" && mkdir "$work/out"
        start=$EPOCHREALTIME
        if ! /usr/bin/time -v -o "$work/time.txt" "${pin[@]}" "$exe" -q -d "$work/out" "$@" \
            "$sheet"; then
            echo "$label: tilvane-export failed" >&2
            exit 1
        fi
        # Finer than the hundredths that time prints; the few exec steps add little.
        wall=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
        rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
        walls+=("$wall")
        ((rss > peak)) && peak=$rss
    done
    median=$(printf '%s\n' "${walls[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    local bytes
    bytes=$(cat "$work/out"/sheet.c "$work/out"/sheet.h | wc -c)
    printf '%-36s wall %6s ms  peak %7.1f MB  C %5.1f MB   target: %s\n' "$label" "$median" \
        "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" \
        "$(awk -v b="$bytes" 'BEGIN { print b / 1048576 }')" "$target"
}

measure "2048x2048 as 64x64 (1024 sprites)" "under 150 ms and 64 MB on one core" \
    --multiple --size 64x64
bmp_median=$median
measure "2048x2048 as 8x8 (65536 sprites)" "works within 1 GB" --multiple --size 8x8

sheet="$work/sheet.png"
measure "2048x2048 PNG as 64x64 (1024 sprites)" \
    "within 1.5x the BMP: under $(awk -v m="$bmp_median" 'BEGIN { printf "%.1f", m * 1.5 }') ms" \
    --multiple --size 64x64
