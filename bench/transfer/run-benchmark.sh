#!/usr/bin/env bash
# Times a 1 GiB retrieve and store over loopback with our harnesses, curl and lftp, side by
# side against one vsftpd started for this run, and prints each throughput and our ratio
# to curl. A second round retrieves a folder of many small files: ours in one session, lftp's
# mirror (one connection, no parallel transfers) and one curl process given every address. A
# third retrieves the big file over TLS (vsftpd with a certificate made for the run) beside
# curl --ssl-reqd. The folder rounds retrieve the small files as one folder with 4
# connections against lftp's mirror --parallel=4 and with 1 against its plain mirror, and a
# tree of 100 folders of 20 files each with 4 connections against mirror --parallel=4.
# A fourth puts our SFTP beside OpenSSH's sftp -b against one sshd: the big
# file retrieved and sent, and the small files retrieved in one session (get -r).
# Usage: bench/transfer/run-benchmark.sh [SIZE_MIB] [ROUNDS] [SMALL_FILES]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
size_mib=${1:-1024}
rounds=${2:-5}
small_files=${3:-1000}
small_size=4096
build="$top/build"

if [ ! -x "$build/bench/transfer/ftp-get" ] || [ ! -x "$build/bench/transfer/ftp-put" ]; then
  [ -f "$build/build.ninja" ] || cmake -S "$top" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target ftp-get ftp-put >/dev/null

# The files live in memory when /dev/shm has room for three copies, so that the figures
# measure the clients rather than the disk's write-back.
if [ "$(df --output=avail -k /dev/shm 2>/dev/null | tail -n 1)" -gt $((size_mib * 1024 * 3)) ] 2>/dev/null; then
  work=$(mktemp -d -p /dev/shm)
else
  work=$(mktemp -d)
fi
server_pid=
tls_server_pid=
ssh_server_pid=
cleanup() {
  for pid in $server_pid $tls_server_pid $ssh_server_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

site="$work/site"
mkdir -p "$site/incoming" "$site/small" "$site/tree" "$work/down"
chmod 755 "$site"
chown ftp "$site/incoming" 2>/dev/null || chmod 777 "$site/incoming"
echo "benchmark: writing a ${size_mib} MiB file and ${small_files} files of ${small_size} bytes, all random"
head -c $((size_mib * 1048576)) /dev/urandom >"$site/big.bin"
/usr/bin/python3 - "$site/small" "$small_files" "$small_size" <<'PY'
import os, sys
folder, count, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for i in range(count):
    with open(os.path.join(folder, "f%04d.bin" % i), "wb") as f:
        f.write(os.urandom(size))
PY
/usr/bin/python3 - "$site/tree" "$small_size" <<'PY'
import os, sys
root, size = sys.argv[1], int(sys.argv[2])
for d in range(100):
    folder = os.path.join(root, "d%03d" % d)
    os.mkdir(folder)
    for i in range(20):
        with open(os.path.join(folder, "f%02d.bin" % i), "wb") as f:
            f.write(os.urandom(size))
PY
chmod -R a+rX "$site/small" "$site/tree"

port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$work/vsftpd.conf" <<CONF
listen=YES
listen_address=127.0.0.1
listen_port=$port
background=NO
anonymous_enable=YES
local_enable=NO
write_enable=YES
anon_upload_enable=YES
anon_other_write_enable=YES
no_anon_password=YES
anon_root=$site
anon_umask=022
pasv_enable=YES
pasv_address=127.0.0.1
port_enable=YES
seccomp_sandbox=NO
xferlog_enable=NO
vsftpd_log_file=$work/vsftpd.log
CONF
vsftpd "$work/vsftpd.conf" >"$work/vsftpd.out" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  curl -s --max-time 1 "ftp://127.0.0.1:$port/" >/dev/null 2>&1 && break
  sleep 0.1
done
url="ftp://127.0.0.1:$port"

# The TLS server: the same site, TLS required for logins and data, data connections in the
# control connection's session.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
fingerprint=$(openssl x509 -in "$work/cert.pem" -noout -fingerprint -sha256 | cut -d= -f2)
tls_port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
sed -e "s/^listen_port=.*/listen_port=$tls_port/" -e "s|^vsftpd_log_file=.*|vsftpd_log_file=$work/vsftpd-tls.log|" \
  "$work/vsftpd.conf" >"$work/vsftpd-tls.conf"
cat >>"$work/vsftpd-tls.conf" <<CONF
ssl_enable=YES
allow_anon_ssl=YES
force_anon_logins_ssl=YES
force_anon_data_ssl=YES
require_ssl_reuse=YES
rsa_cert_file=$work/cert.pem
rsa_private_key_file=$work/key.pem
CONF
vsftpd "$work/vsftpd-tls.conf" >"$work/vsftpd-tls.out" 2>&1 &
tls_server_pid=$!
for _ in $(seq 50); do
  curl -s -k --ssl-reqd --max-time 1 "ftp://127.0.0.1:$tls_port/" >/dev/null 2>&1 && break
  sleep 0.1
done
tls_url="ftp://127.0.0.1:$tls_port"
# The harness reads remembered certificates from a settings store of its own.
export VELMORA_REGISTRY="$work/registry.db"

# The SSH server: OpenSSH's internal-sftp for the user running the benchmark, by key, its
# sessions starting in the site folder.
ssh_user=$(id -un)
ssh-keygen -q -t ed25519 -N '' -C '' -f "$work/ssh_host_key"
ssh-keygen -q -t ed25519 -N '' -C '' -f "$work/id_ed25519"
cp "$work/id_ed25519.pub" "$work/authorized_keys"
ssh_port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat >"$work/sshd_config" <<CONF
Port $ssh_port
ListenAddress 127.0.0.1
HostKey $work/ssh_host_key
PidFile none
UsePAM no
StrictModes no
AuthorizedKeysFile $work/authorized_keys
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
Subsystem sftp internal-sftp
ForceCommand internal-sftp -d $site
CONF
[ "$(id -u)" -ne 0 ] || mkdir -p -m 0755 /run/sshd
/usr/sbin/sshd -D -e -f "$work/sshd_config" >"$work/sshd.out" 2>&1 &
ssh_server_pid=$!
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$ssh_port") 2>/dev/null && break
  sleep 0.1
done
echo "[127.0.0.1]:$ssh_port $(cut -d' ' -f1,2 "$work/ssh_host_key.pub")" >"$work/known_hosts"
host_key=$(ssh-keygen -l -E sha256 -f "$work/ssh_host_key.pub" | awk '{print $2}')
sftp_url="sftp://$ssh_user@127.0.0.1:$ssh_port"
ours_ssh=(--hostkey="$host_key" --identity "$work/id_ed25519")
openssh_sftp=(sftp -q -P "$ssh_port" -i "$work/id_ed25519" -o "UserKnownHostsFile=$work/known_hosts"
              -o StrictHostKeyChecking=yes -o BatchMode=yes)
printf 'get big.bin %s/down/big.bin\n' "$work" >"$work/sftp-get"
printf 'put %s/big.bin incoming/big.bin\n' "$site" >"$work/sftp-put"
printf 'get -r small %s/down\n' "$work" >"$work/sftp-many"

# Runs the command `rounds` times and prints the best wall-clock seconds and the largest
# peak resident size in KiB.
best_of() {
  local best= peak=0 t m
  for _ in $(seq "$rounds"); do
    rm -rf "$work/down/"* "$site/incoming/"*
    sync
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
      echo "benchmark: failed: $*" >&2; cat "$work/err" >&2; return 1; }
    read -r t m <"$work/time"
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
    [ "$m" -gt "$peak" ] && peak=$m
  done
  echo "$best $peak"
}

declare -A seconds memory
run() {
  local key=$1; shift
  read -r seconds[$key] memory[$key] < <(best_of "$@")
}

echo "benchmark: ${rounds} rounds each, best time counts"
run get-ours "$build/bench/transfer/ftp-get" "$url/big.bin" "$work/down/big.bin"
run get-curl curl -s -o "$work/down/big.bin" "$url/big.bin"
run get-lftp lftp -c "open -p $port 127.0.0.1; set ftp:passive-mode on; get big.bin -o $work/down/big.bin"
run put-ours "$build/bench/transfer/ftp-put" "$site/big.bin" "$url/incoming/big.bin"
run put-curl curl -s -T "$site/big.bin" "$url/incoming/big.bin"
run put-lftp lftp -c "open -p $port 127.0.0.1; set ftp:passive-mode on; put $site/big.bin -o incoming/big.bin"
run tls-ours "$build/bench/transfer/ftp-get" --tls=required "--trust=$fingerprint" "$tls_url/big.bin" "$work/down/big.bin"
run tls-curl curl -s -k --ssl-reqd -o "$work/down/big.bin" "$tls_url/big.bin"

run sget-ours "$build/bench/transfer/ftp-get" "${ours_ssh[@]}" "$sftp_url/big.bin" "$work/down/big.bin"
run sget-openssh "${openssh_sftp[@]}" -b "$work/sftp-get" "$ssh_user@127.0.0.1"
run sput-ours "$build/bench/transfer/ftp-put" "${ours_ssh[@]}" "$site/big.bin" "$sftp_url/incoming/big.bin"
run sput-openssh "${openssh_sftp[@]}" -b "$work/sftp-put" "$ssh_user@127.0.0.1"

# The small files, each named by its own address, for ours and curl.
small_urls=()
for name in $(cd "$site/small" && ls); do small_urls+=("$url/small/$name"); done
run many-ours "$build/bench/transfer/ftp-get" "${small_urls[@]}" "$work/down"
run many-lftp lftp -c "open -p $port 127.0.0.1; set ftp:passive-mode on; mirror --parallel=1 small $work/down"
run many-curl curl -s --ftp-pasv --remote-name-all --output-dir "$work/down" "${small_urls[@]}"
small_sftp_urls=()
for name in $(cd "$site/small" && ls); do small_sftp_urls+=("$sftp_url/small/$name"); done
run smany-ours "$build/bench/transfer/ftp-get" "${ours_ssh[@]}" "${small_sftp_urls[@]}" "$work/down"
run smany-openssh "${openssh_sftp[@]}" -b "$work/sftp-many" "$ssh_user@127.0.0.1"

# Whole folders: ours as one job over N connections, lftp's mirror with as many transfers.
run folder4-ours "$build/bench/transfer/ftp-get" -r --connections 4 "$url/small" "$work/down"
run folder4-lftp lftp -c "open -p $port 127.0.0.1; set ftp:passive-mode on; mirror --parallel=4 small $work/down/small"
run folder1-ours "$build/bench/transfer/ftp-get" -r --connections 1 "$url/small" "$work/down"
run folder1-lftp lftp -c "open -p $port 127.0.0.1; set ftp:passive-mode on; mirror small $work/down/small"
run tree4-ours "$build/bench/transfer/ftp-get" -r --connections 4 "$url/tree" "$work/down"
run tree4-lftp lftp -c "open -p $port 127.0.0.1; set ftp:passive-mode on; mirror --parallel=4 tree $work/down/tree"

throughput() { awk "BEGIN{printf \"%.0f\", $size_mib / $1}"; }
printf '\n%-10s %-6s %10s %12s %14s\n' operation tool seconds "MiB/s" "peak RSS KiB"
for op in get put; do
  for tool in ours curl lftp; do
    key=$op-$tool
    printf '%-10s %-6s %10s %12s %14s\n' "$([ $op = get ] && echo RETR || echo STOR)" "$tool" \
      "${seconds[$key]}" "$(throughput "${seconds[$key]}")" "${memory[$key]}"
  done
done
for tool in ours curl; do
  key=tls-$tool
  printf '%-10s %-6s %10s %12s %14s\n' "RETR TLS" "$tool" \
    "${seconds[$key]}" "$(throughput "${seconds[$key]}")" "${memory[$key]}"
done
echo
for op in get put; do
  ratio=$(awk "BEGIN{printf \"%.0f\", 100 * ${seconds[$op-curl]} / ${seconds[$op-ours]}}")
  echo "$([ $op = get ] && echo RETR || echo STOR): ours reaches ${ratio} % of curl's throughput"
done
echo
printf '%-10s %-6s %10s %12s %14s\n' operation tool seconds "files/s" "peak RSS KiB"
for tool in ours lftp curl; do
  key=many-$tool
  printf '%-10s %-6s %10s %12s %14s\n' "${small_files} RETR" "$tool" "${seconds[$key]}" \
    "$(awk "BEGIN{printf \"%.0f\", $small_files / ${seconds[$key]}}")" "${memory[$key]}"
done
ratio=$(awk "BEGIN{printf \"%.0f\", 100 * ${seconds[many-lftp]} / ${seconds[many-ours]}}")
echo "${small_files} small files: ours takes $(awk "BEGIN{printf \"%.0f\", 100 * ${seconds[many-ours]} / ${seconds[many-lftp]}}") % of lftp's mirror time (${ratio} % of its speed)"
ratio=$(awk "BEGIN{printf \"%.0f\", 100 * ${seconds[tls-curl]} / ${seconds[tls-ours]}}")
echo "RETR over TLS: ours reaches ${ratio} % of curl's throughput"
echo
printf '%-10s %-8s %10s %12s %14s\n' operation tool seconds "MiB/s" "peak RSS KiB"
for op in sget sput; do
  for tool in ours openssh; do
    key=$op-$tool
    printf '%-10s %-8s %10s %12s %14s\n' "$([ $op = sget ] && echo "SFTP get" || echo "SFTP put")" "$tool" \
      "${seconds[$key]}" "$(throughput "${seconds[$key]}")" "${memory[$key]}"
  done
done
for tool in ours openssh; do
  key=smany-$tool
  printf '%-10s %-8s %10s %12s %14s\n' "${small_files} get" "$tool" "${seconds[$key]}" \
    "$(awk "BEGIN{printf \"%.0f\", $small_files / ${seconds[$key]}}") f/s" "${memory[$key]}"
done
for op in sget sput smany; do
  echo "SFTP $op: ours takes $(awk "BEGIN{printf \"%.2f\", ${seconds[$op-ours]} / ${seconds[$op-openssh]}}")x the time of OpenSSH's sftp"
done

echo
printf '%-28s %10s %10s %8s %6s\n' round ours lftp ratio goal
for round in "folder4:${small_files} files, 4 connections:0.8" "folder1:${small_files} files, 1 connection:0.8" \
             "tree4:100 x 20 files, 4 connections:1.0"; do
  IFS=: read -r key label goal <<<"$round"
  ratio=$(awk "BEGIN{printf \"%.2f\", ${seconds[$key-ours]} / ${seconds[$key-lftp]}}")
  printf '%-28s %10s %10s %8s %6s\n' "$label" "${seconds[$key-ours]}" "${seconds[$key-lftp]}" "$ratio" "$goal"
done
