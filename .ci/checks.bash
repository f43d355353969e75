# shellcheck shell=bash
# What the checks that run in .ci/systemd's booted root share
# (.ci/systemd-in-root and .ci/fleet-in-root): sourced, from the folder that
# .ci/systemd installs them in; and .ci/initramfs, on the host.

# check WHAT FOUND WANTED: one line, "ok    WHAT: FOUND" or "FAIL  WHAT:
# FOUND, not WANTED", to the descriptor check_fd (standard output unless set).
check() {
  if [[ $2 == "$3" ]]; then
    printf 'ok    %s: %s\n' "$1" "$2" >&"${check_fd:-1}"
  else
    printf 'FAIL  %s: %s, not %s\n' "$1" "$2" "$3" >&"${check_fd:-1}"
  fi
}

# derive UID: the machine-id that the board with UID has, by the recipe of
# docs/cloned-cards.md, computed on the bytes, apart from the package's
# shell (board-machine-id).
derive() {
  python3 -c 'import hashlib, sys
h = bytearray(hashlib.sha256(b"piuid-machine-id:" + sys.argv[1].encode()).digest()[:16])
h[6] = h[6] & 0x0F | 0x40
h[8] = h[8] & 0x3F | 0x80
print(h.hex())' "$1"
}

# bytes FILE: its bytes with its line feeds written as \n, or "none".
bytes() {
  if [[ -e $1 ]]; then
    local text
    text=$(cat "$1" && echo .)
    text=${text%.}
    echo "${text//$'\n'/\\n}"
  else
    echo none
  fi
}
