# Shared by scripts/test, scripts/run and scripts/fuzz: the Debian 12 packages the build and the
# fuzz targets need, the build, and the throwaway database server the tests run against.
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
    # the database server the server-project tests start (zel_pg_start); citext and pg_trgm
    # come with it
    postgresql
    # the client library and its headers: the server engine and the tests' own connections
    libpq-dev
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

# The server's own programs (initdb, pg_ctl): Debian keeps them out of PATH, in a folder per
# major version.
zel_pg_bindir() {
    local dir
    if command -v pg_config >/dev/null; then
        dir="$(pg_config --bindir)"
        if [[ -x "$dir/initdb" && -x "$dir/pg_ctl" ]]; then
            echo "$dir"
            return 0
        fi
    fi
    for dir in $(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V -r); do
        if [[ -x "$dir/initdb" && -x "$dir/pg_ctl" ]]; then
            echo "$dir"
            return 0
        fi
    done
    echo "initdb not found: install the postgresql package" >&2
    return 1
}

# Runs a server program in the cluster's folder as the cluster's owner: initdb and the server
# refuse to run as root, so under root they run as nobody.
zel_pg_as_owner() {
    (
        cd "$ZEL_PG_DIR"
        if ((EUID == 0)); then
            exec setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups -- "$@"
        fi
        exec "$@"
    )
}

# Percent-encodes one component of a connection URI.
zel_uri_encode() {
    local LC_ALL=C text="$1" out="" char i
    for ((i = 0; i < ${#text}; i++)); do
        char="${text:i:1}"
        case "$char" in
            [A-Za-z0-9._~-]) out+="$char" ;;
            *) out+="$(printf '%%%02X' "'$char")" ;;
        esac
    done
    echo "$out"
}

# Starts a throwaway PostgreSQL server for the tests in a new temporary folder (ZEL_PG_DIR) and
# exports ZEL_TEST_PG, a connection URI for its superuser role zelcards and the database
# postgres; tests make databases of their own from it. The server listens only on a Unix socket
# in that folder, so it neither takes a port nor meets a server already running here, and trusts
# whoever reaches the socket: only the folder's owner (and root) can. Stop it with zel_pg_stop,
# from a trap, so that an interrupted run leaves nothing running.
#
# zel_pg_start FOLDER keeps the cluster in FOLDER instead, made on first use and kept by
# zel_pg_stop, with the server's own durability (fsync and synchronous commits on): for the
# benchmarks, whose figures must be a real server's and whose large projects are made once.
zel_pg_start() {
    if [[ -n "${ZEL_PG_DIR:-}" ]]; then
        echo "a test server already runs in $ZEL_PG_DIR" >&2
        return 1
    fi
    local bindir kept="${1:-}"
    bindir="$(zel_pg_bindir)" || return 1
    if [[ -n "$kept" ]]; then
        mkdir -p "$kept" && ZEL_PG_DIR="$(cd "$kept" && pwd)" || return 1
        ZEL_PG_KEPT=1
    else
        ZEL_PG_DIR="$(mktemp -d "${TMPDIR:-/tmp}/zel-pg.XXXXXX")" || return 1
        ZEL_PG_KEPT=
    fi
    ZEL_PG_BINDIR="$bindir"
    if ((EUID == 0)); then
        chown nobody: "$ZEL_PG_DIR" || { zel_pg_stop; return 1; }
    fi

    if [[ ! -f "$ZEL_PG_DIR/data/PG_VERSION" ]]; then
        rm -rf -- "$ZEL_PG_DIR/data"
        if ! zel_pg_as_owner "$bindir/initdb" --pgdata="$ZEL_PG_DIR/data" --username=zelcards \
            --auth=trust --encoding=UTF8 --locale=C.UTF-8 --no-sync --no-instructions \
            >"$ZEL_PG_DIR/initdb.log" 2>&1; then
            echo "initdb failed:" >&2
            cat "$ZEL_PG_DIR/initdb.log" >&2
            zel_pg_stop
            return 1
        fi
        # 200 connections leave room for twenty simulated users, each with a few, beside the
        # tests.
        cat >>"$ZEL_PG_DIR/data/postgresql.conf" <<CONF

# test server (scripts/lib.sh)
listen_addresses = ''
unix_socket_directories = '$ZEL_PG_DIR'
max_connections = 200
shared_buffers = 128MB
CONF
        # fsync and the rest are off when the cluster lives for one run and is thrown away: a
        # crash loses nothing worth keeping, and the tests' many small commits run far faster.
        if [[ -z "$ZEL_PG_KEPT" ]]; then
            cat >>"$ZEL_PG_DIR/data/postgresql.conf" <<CONF
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
        fi
    fi
    if ! zel_pg_as_owner "$bindir/pg_ctl" --pgdata="$ZEL_PG_DIR/data" \
        --log="$ZEL_PG_DIR/server.log" --wait --timeout=60 --silent start; then
        echo "the test server did not start:" >&2
        cat "$ZEL_PG_DIR/server.log" >&2
        zel_pg_stop
        return 1
    fi
    ZEL_TEST_PG="postgresql:///postgres?host=$(zel_uri_encode "$ZEL_PG_DIR")&user=zelcards"
    export ZEL_TEST_PG
}

# Stops the server zel_pg_start started and removes its folder unless it was given one to keep;
# does nothing when none runs.
zel_pg_stop() {
    [[ -n "${ZEL_PG_DIR:-}" ]] || return 0
    if [[ -f "$ZEL_PG_DIR/data/postmaster.pid" ]]; then
        zel_pg_as_owner "$ZEL_PG_BINDIR/pg_ctl" --pgdata="$ZEL_PG_DIR/data" --mode=fast --wait \
            --silent stop || echo "the test server in $ZEL_PG_DIR did not stop" >&2
    fi
    [[ -n "${ZEL_PG_KEPT:-}" ]] || rm -rf -- "$ZEL_PG_DIR"
    unset ZEL_PG_DIR ZEL_PG_BINDIR ZEL_PG_KEPT ZEL_TEST_PG
}

cd "$ZEL_ROOT"
