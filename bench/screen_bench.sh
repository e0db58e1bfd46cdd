#!/usr/bin/env bash
# Times tilvane-export screen on one core, each figure beside its target in bench/targets.txt:
#  - the anchor: a 512 x 512 16-colour picture of 200 distinct random tiles, each of its 4096
#    cells one of them mirrored at random, cut with --reduce flips into the blank tile and the
#    200, saved as set and map files with their C;
#  - a 256 x 256 24-bit picture of 1024 distinct tiles (one of them the transparent blank
#    cell), each cell's colours drawn from one of 16 banks of 15 out of 200 colours, packed
#    into palette banks;
#  - the anchor again with every data array compressed (--compress auto).
# Usage: bench/screen_bench.sh BUILD_FOLDER (a Release build; scripts/bench passes its own).
set -euo pipefail
build="${1:?usage: $0 BUILD_FOLDER}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exe="$build/src/app/tilvane-export"
runs="${EXPORT_BENCH_RUNS:-9}"
[ -x "$exe" ] || { echo "no $exe: build the tilvane-export target first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 1; }
pin=()
command -v taskset >/dev/null 2>&1 && pin=(taskset -c 0)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The anchor picture, the same every run: 4-bit, 40-byte header, rows bottom-up.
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

# The true-colour picture: 24-bit, rows bottom-up; cell 0 black, the transparent colour.
perl -e '
    srand(2025);
    my @universe = map { [8 * ($_ % 32) + 4, 8 * int($_ / 32) + 64, 8 * ($_ % 5) + 100] } 0 .. 199;
    my @banks;
    for my $b (0 .. 15) {
        my %seen; my @bank;
        while (@bank < 15) { my $c = int(rand(200)); next if $seen{$c}++; push @bank, $c; }
        push @banks, \@bank;
    }
    my @pixels;
    for my $cell (0 .. 1023) {
        my $bank = $banks[$cell < 16 ? $cell : int(rand(16))];
        my $few = 2 + int(rand(14));
        my ($left, $top) = (($cell % 32) * 8, int($cell / 32) * 8);
        for my $i (0 .. 63) {
            my $c = $cell == 0 ? [0, 0, 0]
                  : $universe[$bank->[$cell < 16 ? $i % 15 : int(rand($few))]];
            $pixels[($top + int($i / 8)) * 256 + $left + $i % 8] = $c;
        }
    }
    binmode STDOUT;
    print "BM", pack("VvvV", 54 + 256 * 256 * 3, 0, 0, 54);
    print pack("VllvvVVllVV", 40, 256, 256, 1, 24, 0, 256 * 256 * 3, 2835, 2835, 0, 0);
    for (my $y = 255; $y >= 0; --$y) {
        print pack("C*", map { my $c = $pixels[$y * 256 + $_]; ($c->[2], $c->[1], $c->[0]) } 0 .. 255);
    }
' >"$work/banks.bmp"

# The target of a figure, from bench/targets.txt.
target_of() {
    awk -F'\t' -v name="$1" '$1 == name { print $2 }' "$here/targets.txt"
}

# measure NAME TILES PICTURE OPTIONS...: the median wall time and the peak memory of the runs.
measure() {
    local name="$1" want="$2" picture="$3"
    shift 3
    local walls=() peak=0 wall rss tiles median
    for ((i = 0; i < runs; i++)); do
        rm -rf "$work/out" && mkdir "$work/out"
        start=$EPOCHREALTIME
        if ! /usr/bin/time -v -o "$work/time.txt" "${pin[@]}" "$exe" screen "$picture" "$@" \
            --save-set "$work/out/bg.tlx" --save-map "$work/out/bg.tlm" -f bg >"$work/stdout.txt"; then
            echo "tilvane-export screen failed" >&2
            exit 1
        fi
        wall=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
        rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
        walls+=("$wall")
        ((rss > peak)) && peak=$rss
    done
    tiles=$(sed -n 's/^wrote .*bg\.tlx (\([0-9]*\) tiles.*)$/\1/p' "$work/stdout.txt")
    banks=$(sed -n 's/^wrote .*bg\.tlx ([0-9]* tiles in \([0-9]*\) palette banks)$/\1/p' "$work/stdout.txt")
    median=$(printf '%s\n' "${walls[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    printf '%-44s wall %6s ms  peak %7.1f MB  %s tiles%s   target: %s\n' "$name" "$median" \
        "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "${tiles:-?}" \
        "${banks:+ in $banks banks}" "$(target_of "$name")"
    [ "$tiles" = "$want" ] || { echo "the screen kept ${tiles:-no} tiles, not $want" >&2; exit 1; }
}

measure "screen 512x512, --reduce flips" 201 "$work/screen.bmp" --map-size 512x512 --reduce flips
measure "screen 512x512, --reduce flips, --compress auto" 201 "$work/screen.bmp" --map-size 512x512 \
    --reduce flips --compress auto
measure "screen 256x256 true colour, 16 banks" 1024 "$work/banks.bmp" --map-size 256x256 \
    --transparent 000000
