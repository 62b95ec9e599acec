# Starting and stopping the sample services (tallyra-rates-server, nuvkit-ad-server) from the scripts.
# Source it; it keeps the processes it started in service_pids.

service_pids=()

# start_sample_service PROGRAM STEM LOG [ARGUMENT...]
# Starts the sample service PROGRAM on a free loopback port, its standard output in STEM.out and its
# log (standard error) in LOG, and waits until it has written its origin to STEM.ready. Sets
# service_origin and service_ca (the CA certificate to trust). When the service ends first, or has
# not started within ten seconds, prints what it said and exits the script.
start_sample_service() {
    local program=$1 stem=$2 log=$3
    shift 3
    "$program" --port 0 --ready-file "$stem.ready" "$@" >"$stem.out" 2>"$log" &
    local pid=$!
    service_pids+=("$pid")
    for _ in $(seq 1 100); do
        [ -s "$stem.ready" ] && break
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$(basename "$program") ended before it was ready:" >&2
            cat "$stem.out" "$log" >&2
            exit 1
        fi
        sleep 0.1
    done
    if [ ! -s "$stem.ready" ]; then
        echo "$(basename "$program") did not start within ten seconds" >&2
        exit 1
    fi
    service_origin=$(cat "$stem.ready")
    service_ca=$(sed -n 's/^CA certificate: //p' "$stem.out")
}

# Ends every service started here and waits for each.
stop_sample_services() {
    local pid
    for pid in "${service_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    service_pids=()
}
