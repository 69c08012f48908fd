# Sourced by the benchmark scripts: a work folder, simulators started in it,
# everything stopped and removed when the script ends, and timed runs. Needs $sim
# (hb362-sim).

work=$(mktemp -d /tmp/hb362-bench.XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Every simulator reads its commands from one FIFO that this script holds open, so
# none sees the end of its input early; they all end with the script.
mkfifo "$work/stdin"
exec 3<>"$work/stdin"

# start_sim NAME OPTIONS...: starts hb362-sim logging to NAME.log; sets $device.
start_sim() {
    local name=$1
    shift
    "$sim" --log "$work/$name.log" "$@" <"$work/stdin" >"$work/$name.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do
        device=$(head -n1 "$work/$name.out" 2>/dev/null || true)
        [ -n "$device" ] && return 0
        sleep 0.05
    done
    echo "hb362-sim did not start" >&2
    exit 1
}

# timed DIR COMMAND...: runs it in DIR; sets $wall and $cpu (user + system seconds of
# the process) whatever its exit status. Its output is in $work/last.out and .err.
timed() {
    local dir=$1 t
    shift
    t=$(cd "$dir" && { TIMEFORMAT='%R %U %S'; time "$@" >"$work/last.out" 2>"$work/last.err"; } 2>&1) || true
    read -r wall user sys <<<"$t"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
}
