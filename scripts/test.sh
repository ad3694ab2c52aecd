#!/usr/bin/env bash
# Builds everything, starts a throwaway MariaDB server, runs all tests, stops the server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
build="${ZELVO_BUILD_DIR:-$root/build}"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-mariadb.XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# The server lives in /usr/sbin, which a normal user's PATH may lack.
server_bin=$(PATH="$PATH:/usr/sbin:/usr/local/sbin" command -v mariadbd || true)
why=""

start_mariadb() {
  local user_opt=()
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  if [ -z "$server_bin" ]; then why="mariadbd was not found (package mariadb-server-core)"; return 1; fi
  # --skip-name-resolve: containers without /etc/hosts stop at a host-name look-up otherwise.
  if ! mariadb-install-db --no-defaults "${user_opt[@]}" --datadir="$tmp/data" --skip-name-resolve \
    --auth-root-authentication-method=socket >"$tmp/install.log" 2>&1; then
    why="mariadb-install-db failed; its log:"; return 1
  fi
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
  done
  "$server_bin" --no-defaults "${user_opt[@]}" --datadir="$tmp/data" --socket="$tmp/sock" \
    --port="$port" --bind-address=127.0.0.1 --pid-file="$tmp/pid" --skip-name-resolve \
    --log-error="$tmp/server.log" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 300); do
    mariadb-admin --no-defaults --socket="$tmp/sock" -u "$(id -un)" ping >/dev/null 2>&1 && break
    if ! kill -0 "$pid" 2>/dev/null; then why="the server stopped during start-up; its log:"; return 1; fi
    sleep 0.1
  done
  if ! mariadb-admin --no-defaults --socket="$tmp/sock" -u "$(id -un)" ping >/dev/null 2>&1; then
    why="the server did not answer within 30 s; its log:"; return 1
  fi
  local pass
  pass="t$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  mariadb --no-defaults --socket="$tmp/sock" -u "$(id -un)" <<SQL || { why="creating the test user failed"; return 1; }
CREATE DATABASE zelvo_test;
CREATE USER 'zelvo'@'localhost' IDENTIFIED BY '$pass';
CREATE USER 'zelvo'@'127.0.0.1' IDENTIFIED BY '$pass';
GRANT ALL ON *.* TO 'zelvo'@'localhost' WITH GRANT OPTION;
GRANT ALL ON *.* TO 'zelvo'@'127.0.0.1' WITH GRANT OPTION;
SQL
  export ZELVO_MARIADB_HOST=127.0.0.1 ZELVO_MARIADB_PORT="$port" ZELVO_MARIADB_SOCKET="$tmp/sock"
  export ZELVO_MARIADB_USER=zelvo ZELVO_MARIADB_PASSWORD="$pass" ZELVO_MARIADB_DATABASE=zelvo_test
}

if start_mariadb; then
  echo "MariaDB test server on 127.0.0.1:$ZELVO_MARIADB_PORT"
else
  echo "Could not start the MariaDB test server: $why" >&2
  case "$why" in
    mariadb-install-db*) tail -n 20 "$tmp/install.log" >&2 2>/dev/null || true ;;
    *log:) tail -n 20 "$tmp/server.log" >&2 2>/dev/null || true ;;
  esac
  # Without a server binary the MariaDB tests skip; a server that exists but cannot start is a failure.
  if [ "${CI:-}" = "true" ] || [ -n "$server_bin" ]; then exit 1; fi
  echo "Tests that need it will be skipped." >&2
fi

ctest --test-dir "$build" --output-on-failure -j "${ZELVO_JOBS:-$(nproc)}" --timeout 600
