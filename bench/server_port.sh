# Sourced by the bench scripts: loopback ports.

# A loopback port nothing listens on; fails after 50 tries.
free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

# The port billora-server printed into OUT_FILE once it listens; waits up
# to 20 s, fails when it never does.
listening_port() {
  local port=""
  for _ in $(seq 1 400); do
    port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$1" 2>/dev/null || true)"
    if [ -n "$port" ]; then
      echo "$port"
      return 0
    fi
    sleep 0.05
  done
  return 1
}
