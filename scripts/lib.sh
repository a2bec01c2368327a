# Shared by scripts/test, scripts/run and scripts/fuzz: the Debian 12 packages the build and the
# fuzz targets need, and the build.
# Source it; it moves to the repository root.

ZEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ZEL_PACKAGES=(
    cmake ninja-build g++ ccache pkg-config
    qt6-base-dev libsqlite3-dev libsodium-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core
    # the Debian package (scripts/package): its library dependencies and its desktop entry
    dpkg-dev desktop-file-utils
    # drives the program on a virtual display when its windows are checked by hand
    xdotool
    # reads the text and pages of the PDF reports in their tests
    poppler-utils
    # takes and shrinks the help page's pictures (scripts/help-screenshots)
    imagemagick
    # builds the fuzz targets (scripts/fuzz)
    clang libclang-rt-14-dev
)

zel_install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "dpkg-query not found: install these packages yourself: ${ZEL_PACKAGES[*]}" >&2
        return 0
    fi
    local missing=() package
    for package in "${ZEL_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    ((${#missing[@]} == 0)) && return 0

    echo "Installing: ${missing[*]}" >&2
    local sudo=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "Not root and no sudo: install these packages first: ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# ZEL_WERROR=ON (as CI sets it) turns every compiler warning into an error.
zel_build() {
    cmake -S "$ZEL_ROOT" -B "$ZEL_ROOT/build" -G Ninja \
        -DCMAKE_COMPILE_WARNING_AS_ERROR="${ZEL_WERROR:-OFF}"
    cmake --build "$ZEL_ROOT/build" -j2
}

cd "$ZEL_ROOT"
