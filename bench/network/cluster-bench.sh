#!/bin/sh
# Measures the room service as a cluster on this machine: a Redis of its own, N skarvel-rooms
# processes pinned one to a core, and skarvel-rooms-load entering through all of them.
#   bench/network/cluster-bench.sh BUILD_DIR "1 2 4" [skarvel-rooms-load options...]
# SERVER_CORES (default "0 1 2 3 ...") lists the cores the processes are pinned to, one each in
# order; LOAD_CORES (default: every core) is the taskset list the generator runs on, e.g.
#   SERVER_CORES="3 4 5 6" LOAD_CORES=8-11 bench/network/cluster-bench.sh build "1 2 4" --threads 4
# Everything it starts is stopped when it ends. Loopback only.
set -eu
build=$1; counts=$2; shift 2
rooms="$build/apps/skarvel-rooms/skarvel-rooms"
load="$build/bench/network/skarvel-rooms-load"
work=$(mktemp -d /tmp/skarvel-cluster-bench-XXXXXX)
pids=""
stop() { for p in $pids; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap stop EXIT INT TERM
head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$work/key"; chmod 600 "$work/key"
redis_port=$(( 20000 + $$ % 20000 ))
redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no --dir "$work" >"$work/redis.log" 2>&1 &
pids="$pids $!"
sleep 0.5
base=$(( redis_port + 1 ))
# The i-th core of SERVER_CORES (counting from 0), or i itself without it.
server_core() { if [ -n "${SERVER_CORES:-}" ]; then echo $SERVER_CORES | cut -d' ' -f$(( $1 + 1 )); else echo "$1"; fi; }
cores=$(echo ${SERVER_CORES:-} | wc -w)
for n in $counts; do
  if [ -n "${SERVER_CORES:-}" ] && [ "$n" -gt "$cores" ]; then echo "SERVER_CORES names $cores cores, $n processes asked for" >&2; exit 2; fi
done
for n in $counts; do
  list=""
  started=""
  i=0
  while [ "$i" -lt "$n" ]; do
    port=$(( base + i ))
    taskset -c "$(server_core $i)" "$rooms" --port "$port" --no-discovery --directory "redis://127.0.0.1:$redis_port" --public "127.0.0.1:$port" \
      --cluster-key-file "$work/key" --flood-budget 100000 --max-clients 4095 \
      --per-address 4095 --handshakes-per-address 4095 >"$work/rooms-$n-$i.log" 2>&1 &
    started="$started $!"
    list="$list${list:+,}127.0.0.1:$port"
    i=$(( i + 1 ))
  done
  pids="$pids $started"
  sleep 1.5
  echo "== $n process(es)"
  if [ -n "${LOAD_CORES:-}" ]; then taskset -c "$LOAD_CORES" "$load" --cluster "$list" "$@" || true
  else "$load" --cluster "$list" "$@" || true; fi
  for p in $started; do kill "$p" 2>/dev/null || true; done
  wait $started 2>/dev/null || true
  base=$(( base + n ))
done
