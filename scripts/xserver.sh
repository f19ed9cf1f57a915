# The scripts' X server, sourced by those that start one: start_xvfb SCREEN starts an
# Xvfb of the script's own with one screen of SCREEN (WIDTHxHEIGHTxDEPTH) and sets
# xvfb_pid and xvfb_display; it fails, saying why, when no server has started in 20 s.
# The server picks a free display itself and names it once it takes clients: a number
# chosen here could be taken by another server meanwhile, whose socket would then pass
# for this one's.
start_xvfb() {
    local screen=$1 fifo number=""
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3> "$fifo" > /dev/null 2>&1 &
    xvfb_pid=$!
    read -r -t 20 number < "$fifo" || true
    rm -f "$fifo"
    if [[ ! $number =~ ^[0-9]+$ ]]; then
        echo "Xvfb did not start" >&2
        return 1
    fi
    xvfb_display=":$number"
}
