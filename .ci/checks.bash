# shellcheck shell=bash
# What the checks that run in .ci/systemd's booted root share
# (.ci/systemd-in-root and .ci/fleet-in-root): sourced, from the folder that
# .ci/systemd installs them in.

# check WHAT FOUND WANTED: one line, "ok    WHAT: FOUND" or "FAIL  WHAT:
# FOUND, not WANTED", to the descriptor check_fd (standard output unless set).
check() {
  if [[ $2 == "$3" ]]; then
    printf 'ok    %s: %s\n' "$1" "$2" >&"${check_fd:-1}"
  else
    printf 'FAIL  %s: %s, not %s\n' "$1" "$2" "$3" >&"${check_fd:-1}"
  fi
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
