#!/usr/bin/env bash
# The test command's check of the user's own files, on a home of this test's own: a fresh
# account, with neither ~/.config nor ~/.local/share, passes as it is, and any change to
# those folders fails, wherever they lie.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/userfiles.sh"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0
# expect passes|fails NAME: whether user_files_unchanged "$before" does.
expect() {
    local got=passes
    user_files_unchanged "$before" > "$root/diff" || got=fails
    if [ "$got" = "$1" ]; then
        echo "PASS   : $2"
    else
        echo "FAIL!  : $2: the check $got"
        sed 's/^/    /' "$root/diff"
        failed=1
    fi
}
# A new, empty home.
fresh() {
    export HOME=$root/home$1
    mkdir "$HOME"
    unset XDG_CONFIG_HOME XDG_DATA_HOME
    before=$(user_files)
}

fresh 1
expect passes "a fresh account, nothing changed"
mkdir -p "$HOME/.config"
expect fails "a fresh account, ~/.config made"
fresh 2
mkdir -p "$HOME/.local/share/kodarix"
echo x > "$HOME/.local/share/kodarix/host.txt"
expect fails "a fresh account, a file made in ~/.local/share"

fresh 3
mkdir -p "$HOME/.config/Kodarix" "$HOME/.local/share"
echo "Kodarix statistieken 1" > "$HOME/.config/Kodarix/statistieken"
before=$(user_files)
expect passes "both folders there, nothing changed"
echo "computer-gewonnen 1" >> "$HOME/.config/Kodarix/statistieken"
expect fails "a file grown"
before=$(user_files)
rm "$HOME/.config/Kodarix/statistieken"
expect fails "a file removed"
before=$(user_files)
touch "$HOME/.local/share/new"
expect fails "a file added"

fresh 4
export XDG_CONFIG_HOME=$root/elsewhere
mkdir -p "$XDG_CONFIG_HOME"
before=$(user_files)
expect passes "XDG_CONFIG_HOME elsewhere, nothing changed"
touch "$XDG_CONFIG_HOME/Kodarix.conf"
expect fails "XDG_CONFIG_HOME elsewhere, a file added"

exit $failed
