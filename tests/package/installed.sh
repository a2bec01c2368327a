#!/usr/bin/env bash
# Makes the Debian package, unpacks it into a temporary root as an installation would lay it
# out, and runs the installed program there: its version, a new project, a picture of a board,
# and the files it ships, found in share/zelcards rather than beside the build's program.
set -euo pipefail
build="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/zelcards_*.deb | head -n 1)"
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libqt6widgets6 libsqlite3-0 libsodium23 qt6-qpa-plugins; do
    grep -q "$library" <<<"$depends" || { echo "$deb does not depend on $library: $depends"; exit 1; }
done
dpkg -x "$deb" "$root"

usr="$root/usr"
desktop-file-validate "$usr/share/applications/zelcards.desktop"
for shipped in bin/zelcards share/icons/hicolor/256x256/apps/zelcards.png \
    share/zelcards/Colours.qvd share/zelcards/Help/ZelCards.html share/zelcards/Data/ZelCards.mdb \
    share/zelcards/New.bmp; do
    [[ -f "$usr/$shipped" ]] || { echo "the package lacks $shipped"; exit 1; }
done

export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share"
mkdir -p "$HOME" "$root/work"
program="$usr/bin/zelcards"
"$program" --version | grep -q "^ZelCards "
"$program" --help | grep -q "create-project"
"$program" create-project "$root/work/Sample.mdb" --sample
"$program" board "$root/work/Sample.mdb" --png "$root/work/board.png"
[[ -s "$root/work/board.png" ]] || { echo "no picture of the board"; exit 1; }
# The sample user's set-up names the folder of the shipped files: the installed one.
"$program" sample-user >/dev/null
grep -rq "iconpath=$usr/share/zelcards/" "$XDG_CONFIG_HOME" ||
    { echo "the installed program did not find its files in $usr/share/zelcards"; exit 1; }
echo "installed and ran $deb"
