#!/usr/bin/env bash
# Checks the Debian package without installing anything: unpacks it with dpkg-deb -x into a
# temporary folder and looks at what it would put on the machine.
#   deb_layout_test.sh --build BUILD_DIR   packages that build tree with cpack first
#   deb_layout_test.sh PACKAGE.deb         checks a package made before (scripts/package)
set -euo pipefail

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The cpack of the CMake that configured the build tree, when the test passes it on.
cpack="${CPACK:-cpack}"
if [ "${1:-}" = --build ] && [ $# -eq 2 ]; then
    for tool in "$cpack" dpkg-shlibdeps file desktop-file-validate; do
        if ! command -v "$tool" >/dev/null; then
            echo "$tool is missing (scripts/packages.sh installs it)" >&2
            exit 1
        fi
    done
    if ! "$cpack" -G DEB --config "$2/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log" >&2
        exit 1
    fi
    deb=("$work"/cpack/*.deb)
    deb="${deb[0]}"
elif [ $# -eq 1 ] && [ "${1:0:1}" != - ]; then
    deb="$1"
else
    echo "usage: $0 --build BUILD_DIR | PACKAGE.deb" >&2
    exit 2
fi

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

root="$work/root"
dpkg-deb -x "$deb" "$root"
field() { dpkg-deb -f "$deb" "$1"; }

# What lies outside usr/ or in bin/ besides the two programs.
[ "$(ls -A "$root")" = usr ] || fail "the package puts more than usr/ on the machine: $(ls -A "$root")"
[ "$(ls -A "$root/usr/bin" | sort | tr '\n' ' ')" = "tilvane tilvane-export " ] ||
    fail "usr/bin holds: $(ls -A "$root/usr/bin" | tr '\n' ' ')"
for program in tilvane tilvane-export; do
    [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is not an executable program"
done

# The control fields: the version is the programs' own, and Qt's libraries are worked out.
[ "$(field Package)" = tilvane ] || fail "the package is called $(field Package)"
version="$(field Version)"
for program in tilvane tilvane-export; do
    [ "$("$root/usr/bin/$program" --version)" = "$program $version" ] ||
        fail "$program --version says '$("$root/usr/bin/$program" --version)', the package $version"
done
depends="$(field Depends)"
for library in libqt6core6 libqt6widgets6 libqt6help6 libqt6sql6-sqlite libstdc++6; do
    tr ',' '\n' <<<"$depends" | sed -e 's/^ *//' -e 's/ .*//' | grep -qxF "$library" ||
        fail "Depends lacks $library: $depends"
done
# A program built with the GBA Preview links libmgba, whose runtime package it then needs.
if readelf -d "$root/usr/bin/tilvane" | grep -q 'NEEDED.*libmgba'; then
    tr ',' '\n' <<<"$depends" | sed -e 's/^ *//' -e 's/ .*//' | grep -q '^libmgba[0-9.]*$' ||
        fail "tilvane links libmgba and Depends lacks its package: $depends"
fi

# The help file, where the program looks for it from usr/bin.
help="$root/usr/share/tilvane/tilvane.qch"
[ "$(head -c 15 "$help" 2>/dev/null)" = "SQLite format 3" ] || fail "usr/share/tilvane/tilvane.qch is no help file"

# The menu entry, its icon at every size and the file type it opens.
entry="$root/usr/share/applications/tilvane.desktop"
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses tilvane.desktop"
    grep -qx 'Exec=tilvane %f' "$entry" || fail "the entry does not run tilvane with the file"
    grep -qx 'Icon=tilvane' "$entry" || fail "the entry does not name the icon tilvane"
    grep -qx 'MimeType=application/x-tilvane-sprite-set;' "$entry" || fail "the entry opens no .tlx"
else
    fail "usr/share/applications/tilvane.desktop is missing"
fi
for size in 16 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/tilvane.png"
    # The PNG header's width and height, 4 bytes each after "IHDR".
    dimensions="$(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null | tr -s ' ' || true)"
    expected=" 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
    [ "$dimensions" = "$expected" ] || fail "no ${size}x${size} icon (header:$dimensions)"
done
mime="$root/usr/share/mime/packages/tilvane.xml"
for type in application/x-tilvane-sprite-set application/x-tilvane-map; do
    grep -q "<mime-type type=\"$type\">" "$mime" 2>/dev/null || fail "tilvane.xml does not describe $type"
done

# The man pages name every option of --help and no other.
options_of() {
    { grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' || true; } | sed -E 's/^[^-]//' | sort -u
}
for program in tilvane tilvane-export; do
    page="$root/usr/share/man/man1/$program.1.gz"
    if ! gzip -t "$page" 2>/dev/null; then
        fail "usr/share/man/man1/$program.1.gz is missing or not gzipped"
        continue
    fi
    # roff writes a dash as \- and switches fonts with \fB, \fI, \fR.
    in_page="$(zcat "$page" | grep -v '^\.\\"' | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\[,/]//g' | options_of)"
    in_help="$("$root/usr/bin/$program" --help | options_of || true)"
    [ -n "$in_help" ] || fail "$program --help names no option"
    if [ "$in_page" != "$in_help" ]; then
        fail "the man page of $program and its --help name different options:"
        diff <(echo "$in_help") <(echo "$in_page") | sed 's/^/    /' >&2 || true
    fi
done

grep -q "GNU GENERAL PUBLIC LICENSE" "$root/usr/share/doc/tilvane/copyright" 2>/dev/null ||
    fail "usr/share/doc/tilvane/copyright does not hold the licence"

if [ $failures -ne 0 ]; then
    echo "$failures failures in $(basename "$deb")" >&2
    exit 1
fi
echo "$(basename "$deb"): layout as expected"
