# The user's own settings and data, sourced by the test command: the tests keep to homes
# of their own, and the command checks that these are as they were.

# Every file and folder under ~/.config and ~/.local/share (and the XDG folders where they
# lie elsewhere) with its kind, size and time, one a line, sorted; nothing for folders
# that do not exist.
user_files() {
    local folder
    for folder in "$HOME/.config" "$HOME/.local/share" "${XDG_CONFIG_HOME:-}" "${XDG_DATA_HOME:-}"; do
        if [ -n "$folder" ] && [ -d "$folder" ]; then find "$folder" -printf '%p %y %s %T@\n' 2>/dev/null; fi
    done | sort -u
}

# user_files_unchanged BEFORE: succeeds when user_files lists what BEFORE holds; else
# fails and shows the difference (< before, > now). Both listings are taken the same way,
# so that two empty ones are equal.
user_files_unchanged() {
    local now
    now=$(user_files)
    [ "$1" = "$now" ] && return 0
    diff <(lines "$1") <(lines "$now") || true
    return 1
}

# Each line of a listing; nothing for an empty one.
lines() {
    if [ -n "$1" ]; then printf '%s\n' "$1"; fi
}
