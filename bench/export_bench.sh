#!/usr/bin/env bash
# Times tilvane-export on 256-colour sheets on one core: 2048 x 2048 cut into 64 x 64 sprites
# (1024 sprites, about 14 MB of C) and into 8 x 8 tiles (65536, the background case), and
# 4096 x 4096 cut into 8 x 8 tiles (262144, about 75 MB of C); then the 2048 x 2048 sheet as
# an 8-bit PNG into 64 x 64 sprites, which must stay within 1.5 times the BMP's time.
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
# Usage: make_sheet FILE SIDE (a power of two from 256 up).
make_sheet() {
    local side="$2" offset=$((54 + 1024)) i hex doublings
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
    # 256 bytes doubled until they fill side x side.
    doublings=$(awk -v n=$((side * side / 256)) 'BEGIN { d = 0; while (n > 1) { n /= 2; d++ } print d }')
    for ((i = 0; i < doublings; i++)); do
        cat "$work/block" "$work/block" >"$work/block2"
        mv "$work/block2" "$work/block"
    done
    cat "$work/block" >>"$1"
    rm "$work/block"
}

make_sheet "$work/sheet.bmp" 2048
make_sheet "$work/big.bmp" 4096
"$png_sheet" "$work/sheet.bmp" "$work/sheet.png"

# One case: runs times, the median wall time (also left in $median) and the largest peak memory.
# Usage: measure LABEL TARGET SHEET_FILE OPTIONS...
measure() {
    local label="$1" target="$2" sheet="$3"
    shift 3
    local walls=() peak=0 i wall rss start
    for ((i = 0; i < runs; i++)); do
        rm -rf "$work/out" && mkdir "$work/out"
        start=$EPOCHREALTIME
        if ! /usr/bin/time -v -o "$work/time.txt" "${pin[@]}" "$exe" -q -d "$work/out" "$@" \
            "$work/$sheet"; then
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
    bytes=$(cat "$work/out/${sheet%.*}.c" "$work/out/${sheet%.*}.h" | wc -c)
    printf '%-36s wall %6s ms  peak %7.1f MB  C %5.1f MB   target: %s\n' "$label" "$median" \
        "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" \
        "$(awk -v b="$bytes" 'BEGIN { print b / 1048576 }')" "$target"
}

# Before streaming from the bitmap's cells the first case took 52 ms and 26 MB here, the
# second 240 ms and 285 MB.
measure "2048x2048 as 64x64 (1024 sprites)" "no slower than 52 ms, under 64 MB" sheet.bmp \
    --multiple --size 64x64
bmp_median=$median
measure "2048x2048 as 8x8 (65536 tiles)" "under 60 ms and 32 MB" sheet.bmp --multiple --size 8x8
measure "4096x4096 as 8x8 (262144 tiles)" "under 300 ms and 160 MB" big.bmp --multiple --size 8x8
measure "2048x2048 PNG as 64x64 (1024 sprites)" \
    "within 1.5x the BMP: under $(awk -v m="$bmp_median" 'BEGIN { printf "%.1f", m * 1.5 }') ms" \
    sheet.png --multiple --size 64x64
