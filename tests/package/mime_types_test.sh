#!/usr/bin/env bash
# The MIME package as update-mime-database builds it into a database (as the package's
# install does), read the way file managers read it: by name and by the magic first line.
#   mime_types_test.sh PACKAGE.xml MIME_TYPE_OF
set -euo pipefail
package="$(realpath "$1")"
mime_type_of="$(realpath "$2")"
[ -x "$mime_type_of" ] || { echo "no program $2" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/share/mime/packages" "$work/home"
cp "$package" "$work/share/mime/packages/"
# It reports a bad package on its output and still exits with 0; it also warns about a
# folder outside XDG_DATA_DIRS, and says nothing else.
XDG_DATA_DIRS="$work/share" update-mime-database "$work/share/mime" >"$work/errors" 2>&1
if [ -s "$work/errors" ]; then
    echo "update-mime-database refused the package:" >&2
    cat "$work/errors" >&2
    exit 1
fi

cd "$work"
printf '%%$TLX_FILE$%%\n0001\n0.2\n' >ships.tlx
printf '%%$TLX_FILE$%%\n0001\n0.2\n' >ships-without-extension
printf '%%$TLX_FILE$%%\r\n0001\r\n0.2\r\n' >ships-with-crlf
printf 'anything\n' >damaged.tlx
printf '%%$TLM_FILE$%%\n0001\n' >level.tlm
printf '%%$TLM_FILE$%%\n0001\n' >level-without-extension
printf 'no magic here\n' >notes.txt

expected="ships.tlx application/x-tilvane-sprite-set
ships-without-extension application/x-tilvane-sprite-set
ships-with-crlf application/x-tilvane-sprite-set
damaged.tlx application/x-tilvane-sprite-set
level.tlm application/x-tilvane-map
level-without-extension application/x-tilvane-map"
files=$(cut -d' ' -f1 <<<"$expected")
# Only this database and the one Qt carries: an installed copy of the package must not
# stand in for the one tested.
# shellcheck disable=SC2086
actual=$(paste -d' ' <(printf '%s\n' $files) \
    <(XDG_DATA_DIRS="$work/share" XDG_DATA_HOME="$work/home" "$mime_type_of" $files))
# Only this database is read, so a file of no type of ours has no type at all.
stranger=$(XDG_DATA_DIRS="$work/share" XDG_DATA_HOME="$work/home" "$mime_type_of" notes.txt)
case "$stranger" in
    application/x-tilvane-*) echo "a plain text file is taken for $stranger" >&2; exit 1 ;;
esac
if [ "$actual" != "$expected" ]; then
    echo "MIME types differ; expected:" >&2
    echo "$expected" >&2
    echo "got:" >&2
    echo "$actual" >&2
    exit 1
fi
echo "every file has its type"
