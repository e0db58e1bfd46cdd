#!/usr/bin/env bash
# Times tilvane-export screen on one core: a 512 x 512 16-colour picture of 200 distinct
# random tiles, each of its 4096 cells one of them mirrored at random, cut with
# --reduce flips into the blank tile and the 200, saved as set and map files with their C;
# then the same with every data array compressed (--compress auto).
# Usage: bench/screen_bench.sh BUILD_FOLDER (a Release build; scripts/bench passes its own).
set -euo pipefail
build="${1:?usage: $0 BUILD_FOLDER}"
exe="$build/src/app/tilvane-export"
runs="${EXPORT_BENCH_RUNS:-9}"
[ -x "$exe" ] || { echo "no $exe: build the tilvane-export target first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 1; }
pin=()
command -v taskset >/dev/null 2>&1 && pin=(taskset -c 0)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The picture, the same every run: 4-bit, 40-byte header, rows bottom-up.
perl -e '
    srand(2024);
    my @tiles;
    for my $t (0 .. 199) {
        my @p = map { int(rand(16)) } 0 .. 63;
        $p[0] = 1;    # never the blank tile
        push @tiles, \@p;
    }
    my @pixels = (0) x (512 * 512);
    for my $cell (0 .. 4095) {
        my $tile = $tiles[$cell < 200 ? $cell : int(rand(200))];
        my ($h, $v) = (int(rand(2)), int(rand(2)));
        my ($left, $top) = (($cell % 64) * 8, int($cell / 64) * 8);
        for my $y (0 .. 7) {
            for my $x (0 .. 7) {
                my $from = ($v ? 7 - $y : $y) * 8 + ($h ? 7 - $x : $x);
                $pixels[($top + $y) * 512 + $left + $x] = $tile->[$from];
            }
        }
    }
    my $offset = 54 + 64;
    binmode STDOUT;
    print "BM", pack("VvvV", $offset + 512 * 256, 0, 0, $offset);
    print pack("VllvvVVllVV", 40, 512, 512, 1, 4, 0, 512 * 256, 2835, 2835, 16, 0);
    print pack("C4", $_ * 16, 255 - $_ * 16, $_ * 7, 0) for 0 .. 15;
    for (my $y = 511; $y >= 0; --$y) {
        print pack("C*", map { $pixels[$y * 512 + 2 * $_] << 4 | $pixels[$y * 512 + 2 * $_ + 1] } 0 .. 255);
    }
' >"$work/screen.bmp"

# One timed run series: the label, the target text, then options added to the run.
measure() {
    local label="$1" target="$2"
    shift 2
    walls=()
    peak=0
    for ((i = 0; i < runs; i++)); do
        rm -rf "$work/out" && mkdir "$work/out"
        start=$EPOCHREALTIME
        if ! /usr/bin/time -v -o "$work/time.txt" "${pin[@]}" "$exe" screen "$work/screen.bmp" \
            --map-size 512x512 --reduce flips --save-set "$work/out/bg.tlx" \
            --save-map "$work/out/bg.tlm" -f bg "$@" >"$work/stdout.txt"; then
            echo "tilvane-export screen failed" >&2
            exit 1
        fi
        wall=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
        rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
        walls+=("$wall")
        ((rss > peak)) && peak=$rss
    done
    tiles=$(sed -n 's/^wrote .*bg\.tlx (\([0-9]*\) tiles)$/\1/p' "$work/stdout.txt")
    median=$(printf '%s\n' "${walls[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    printf '%-36s wall %6s ms  peak %7.1f MB  %s tiles   target: %s\n' \
        "$label" "$median" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "${tiles:-?}" "$target"
    [ "$tiles" = 201 ] || { echo "the screen kept ${tiles:-no} tiles, not 201" >&2; exit 1; }
}

measure "512x512 screen, --reduce flips" "under 15 ms and 12 MB, 201 tiles"
measure "the same with --compress auto" "under 30 ms, 201 tiles" --compress auto
