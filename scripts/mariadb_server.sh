# Sourced by the test commands: starts a throwaway MariaDB server on 127.0.0.1, with SSL under a throwaway
# certificate authority when openssl is there, exports ZELVO_MARIADB_* for the tests and stops the server on exit.
# Call zelvo_mariadb_up once; without a server the tests that need it skip, except under CI=true, where this fails.

zelvo_mariadb_tmp=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-mariadb.XXXXXX")
zelvo_mariadb_pid=""
# The server lives in /usr/sbin, which a normal user's PATH may lack.
zelvo_mariadb_bin=$(PATH="$PATH:/usr/sbin:/usr/local/sbin" command -v mariadbd || true)
zelvo_mariadb_why=""

zelvo_mariadb_cleanup() {
  local pid=$zelvo_mariadb_pid
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$zelvo_mariadb_tmp"
}
trap zelvo_mariadb_cleanup EXIT

# A CA and a server certificate for 127.0.0.1 signed by it, valid for two days.
zelvo_make_certificates() {
  local d="$zelvo_mariadb_tmp/ssl"
  command -v openssl >/dev/null 2>&1 || return 1
  mkdir -p "$d" || return 1
  {
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Zelvo throwaway test CA" \
      -keyout "$d/ca-key.pem" -out "$d/ca.pem" &&
      openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$d/server-key.pem" -out "$d/server.csr" &&
      printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' >"$d/ext.cnf" &&
      openssl x509 -req -in "$d/server.csr" -CA "$d/ca.pem" -CAkey "$d/ca-key.pem" -set_serial 1 -days 2 \
        -extfile "$d/ext.cnf" -out "$d/server.pem"
  } >"$zelvo_mariadb_tmp/ssl.log" 2>&1
}

zelvo_start_mariadb() {
  local tmp=$zelvo_mariadb_tmp user_opt=() ssl_opt=()
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  if [ -z "$zelvo_mariadb_bin" ]; then
    zelvo_mariadb_why="mariadbd was not found (package mariadb-server-core)"
    return 1
  fi
  # --skip-name-resolve: containers without /etc/hosts stop at a host-name look-up otherwise.
  if ! mariadb-install-db --no-defaults "${user_opt[@]}" --datadir="$tmp/data" --skip-name-resolve \
    --auth-root-authentication-method=socket >"$tmp/install.log" 2>&1; then
    zelvo_mariadb_why="mariadb-install-db failed; its log:"
    return 1
  fi
  if zelvo_make_certificates; then
    ssl_opt=(--ssl-ca="$tmp/ssl/ca.pem" --ssl-cert="$tmp/ssl/server.pem" --ssl-key="$tmp/ssl/server-key.pem")
  else
    echo "No throwaway certificates (openssl missing or failing): the server runs without SSL." >&2
  fi
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
  done
  # A temp folder of its own: servers of parallel runs must not share (or clean) each other's temporary tables.
  mkdir -p "$tmp/tmpdir"
  "$zelvo_mariadb_bin" --no-defaults "${user_opt[@]}" --datadir="$tmp/data" --socket="$tmp/sock" --tmpdir="$tmp/tmpdir" \
    --port="$port" --bind-address=127.0.0.1 --pid-file="$tmp/pid" --skip-name-resolve "${ssl_opt[@]}" \
    --log-error="$tmp/server.log" >/dev/null 2>&1 &
  zelvo_mariadb_pid=$!
  for _ in $(seq 1 300); do
    mariadb-admin --no-defaults --socket="$tmp/sock" -u "$(id -un)" ping >/dev/null 2>&1 && break
    if ! kill -0 "$zelvo_mariadb_pid" 2>/dev/null; then
      zelvo_mariadb_why="the server stopped during start-up; its log:"
      return 1
    fi
    sleep 0.1
  done
  if ! mariadb-admin --no-defaults --socket="$tmp/sock" -u "$(id -un)" ping >/dev/null 2>&1; then
    zelvo_mariadb_why="the server did not answer within 30 s; its log:"
    return 1
  fi
  local pass
  pass="t$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  mariadb --no-defaults --socket="$tmp/sock" -u "$(id -un)" <<SQL || { zelvo_mariadb_why="creating the test user failed"; return 1; }
CREATE DATABASE zelvo_test;
CREATE USER 'zelvo'@'localhost' IDENTIFIED BY '$pass';
CREATE USER 'zelvo'@'127.0.0.1' IDENTIFIED BY '$pass';
GRANT ALL ON *.* TO 'zelvo'@'localhost' WITH GRANT OPTION;
GRANT ALL ON *.* TO 'zelvo'@'127.0.0.1' WITH GRANT OPTION;
SQL
  export ZELVO_MARIADB_HOST=127.0.0.1 ZELVO_MARIADB_PORT="$port" ZELVO_MARIADB_SOCKET="$tmp/sock"
  export ZELVO_MARIADB_USER=zelvo ZELVO_MARIADB_PASSWORD="$pass" ZELVO_MARIADB_DATABASE=zelvo_test
  if [ ${#ssl_opt[@]} -gt 0 ]; then export ZELVO_MARIADB_SSL_CA="$tmp/ssl/ca.pem"; fi
}

# A home of the suite's own below the server's folder, gone with it: the program's files the tests write must not land
# in, or be read from, the user's.
zelvo_test_home() {
  export HOME="$zelvo_mariadb_tmp/home"
  mkdir -p "$HOME"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
}

zelvo_mariadb_up() {
  if zelvo_start_mariadb; then
    echo "MariaDB test server on 127.0.0.1:$ZELVO_MARIADB_PORT${ZELVO_MARIADB_SSL_CA:+ (SSL)}"
  else
    echo "Could not start the MariaDB test server: $zelvo_mariadb_why" >&2
    case "$zelvo_mariadb_why" in
      mariadb-install-db*) tail -n 20 "$zelvo_mariadb_tmp/install.log" >&2 2>/dev/null || true ;;
      *log:) tail -n 20 "$zelvo_mariadb_tmp/server.log" >&2 2>/dev/null || true ;;
    esac
    # Without a server binary the MariaDB tests skip; a server that exists but cannot start is a failure.
    if [ "${CI:-}" = "true" ] || [ -n "$zelvo_mariadb_bin" ]; then exit 1; fi
    echo "Tests that need it will be skipped." >&2
  fi
}
