# Sourced by scripts/run, scripts/test and scripts/bench: installs the Debian
# packages the build needs, and only those that are missing.

# The Tiled maps: pugixml for their XML, nlohmann-json for their JSON, zlib and libzstd
# for their compressed layers.
TILVANE_TILED_PACKAGES=(libpugixml-dev nlohmann-json3-dev zlib1g-dev libzstd-dev)
# qt6-documentation-tools compiles the help file; the help window reads it through
# Qt's SQLite driver, libqt6sql6-sqlite. help2man makes the man pages from --help.
TILVANE_PACKAGES=(
    cmake make g++ qt6-base-dev qt6-tools-dev qt6-documentation-tools libqt6sql6-sqlite libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth help2man
    libpng-dev  # the PNG reader
    gcc-arm-none-eabi libmgba-dev  # the GBA Preview: its display program and the emulator
    "${TILVANE_TILED_PACKAGES[@]}"
    time  # /usr/bin/time -v of bench/export_bench.sh
)
# The Debian package (scripts/package): dpkg-shlibdeps of dpkg-dev works out its
# dependencies, CPack finds the programs in it with file, and its check validates the
# desktop entry.
TILVANE_PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils)
# Only the tests need these: the C compile checks and the fuzzers, the MIME type and icon
# checks, and the package's (the emulator checks use the GBA Preview's packages above);
# tiled's tmxrasterizer draws the maps to-tiled writes.
TILVANE_TEST_PACKAGES=(clang libclang-rt-14-dev
    shared-mime-info python3 tiled "${TILVANE_PACKAGE_PACKAGES[@]}")

ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "These packages are missing; install them as root:" >&2
            echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

tilvane_jobs() {
    # TILVANE_JOBS caps the parallel jobs on a shared machine.
    echo "${TILVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}
