#!/usr/bin/env bats
# share/board-uid, the rule by which piuid's output becomes the board's UID
# for piuid.service and the fleet adapters, run on what a stand-in piuid
# prints and its status; and share/mender-device-identity, which prints its
# UID as Mender's identity or nothing. The scripts are filled in here as
# installing fills them in, with the stand-in as the tool.
# shellcheck disable=SC2154 # bats run sets stderr
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"
bats_require_minimum_version 1.5.0

setup() {
  common_setup
  for script in board-uid mender-device-identity; do
    sed -e "s|@PIUID_TOOL@|$fakes/piuid|" -e "s|@PIUID_BOARD_UID@|$scratch/board-uid|" \
      "$tree/share/$script" >"$scratch/$script"
    chmod 755 "$scratch/$script"
  done
  # board-uid with a limit of 1 s in place of its 20, for a piuid that
  # ignores TERM.
  sed 's/^limit=20$/limit=1/' "$scratch/board-uid" >"$scratch/board-uid.1s"
  chmod 755 "$scratch/board-uid.1s"
}
teardown() {
  # A stand-in that a board-uid which does not end left behind.
  [[ ! -s $scratch/piuid.pid ]] || kill -KILL "$(cat "$scratch/piuid.pid")" 2>/dev/null || true
  common_teardown
}

# piuid_prints STATUS FORMAT: the stand-in piuid prints FORMAT (printf's
# escapes) and exits with STATUS, or with STATUS "hangs" does not end: once
# it has printed, it tells its timeout that the time is up (SIGALRM, which
# ends timeout's wait as the limit does), and waits for its TERM.
piuid_prints() {
  if [[ $1 == hangs ]]; then
    # shellcheck disable=SC2016 # the stand-in expands it
    printf '#!/bin/sh\nprintf '\''%s'\''\nkill -ALRM "$PPID"\nexec sleep 600\n' "$2" >"$fakes/piuid"
  else
    printf '#!/bin/sh\nprintf '\''%s'\''\nexit %d\n' "$2" "$1" >"$fakes/piuid"
  fi
  chmod 755 "$fakes/piuid"
}

no_uid='piuid exited with status 0 but printed no UID'

# Each case: piuid's status ("hangs" for one that does not end) and output, then board-uid's status and standard error
# (printf's escapes); its standard output is the UID where its status is 0,
# and nothing otherwise.
cases=(
  "0|\nRaspberry Pi UID: B43E1E0F9E0B266DD214\n\n|0|"
  "0|Raspberry Pi UID: B43E1E0F9E0BD137E638|0|"
  "0|\nRaspberry Pi UID: B43E1E0F9E0B10000000\n\n|0|"
  "255|* NO SERIAL NUMBER IN /proc/cpuinfo!\n\nFailed to get serial number!\n\n|255|piuid failed with status 255:\n* NO SERIAL NUMBER IN /proc/cpuinfo!\nFailed to get serial number!\n"
  "255||255|piuid failed with status 255:\n"
  "0|\nRaspberry Pi UID: B43E1E0F9E0B00000000\n\n|1|the board has no UID of its own: piuid printed B43E1E0F9E0B00000000, whose serial part is zero, as on every board whose device tree holds no serial\n"
  "0|hello\nBOARD_EXTRA=1\n|1|$no_uid:\nhello\nBOARD_EXTRA=1\n"
  "0||1|$no_uid\n"
  "0|\n\n\n|1|$no_uid\n"
  "0|\nRaspberry Pi UID: b43e1e0f9e0b266dd214\n\n|1|$no_uid:\nRaspberry Pi UID: b43e1e0f9e0b266dd214\n"
  "0|\nRaspberry Pi UID: B43E1E0F9E0B266DD21\n\n|1|$no_uid:\nRaspberry Pi UID: B43E1E0F9E0B266DD21\n"
  "0|\nRaspberry Pi UID: B43E1E0F9E0B266DD2144\n\n|1|$no_uid:\nRaspberry Pi UID: B43E1E0F9E0B266DD2144\n"
  "0|\nRaspberry Pi UID:  B43E1E0F9E0B266DD214\n\n|1|$no_uid:\nRaspberry Pi UID:  B43E1E0F9E0B266DD214\n"
  "0|\nRaspberry Pi UID: B43E1E0F9E0B266DD214\r\n\n|1|$no_uid:\nRaspberry Pi UID: B43E1E0F9E0B266DD214\r\n"
  "0|\nRaspberry Pi UID: B43E1E0F9E0B266DD214\nBOARD_EXTRA=1\n|1|$no_uid:\nRaspberry Pi UID: B43E1E0F9E0B266DD214\nBOARD_EXTRA=1\n"
  "0|warning: something\nRaspberry Pi UID: B43E1E0F9E0B266DD214\n|1|$no_uid:\nwarning: something\nRaspberry Pi UID: B43E1E0F9E0B266DD214\n"
  "0|UID: B43E1E0F9E0B266DD214\n|1|$no_uid:\nUID: B43E1E0F9E0B266DD214\n"
  "hangs|\nRaspberry Pi UID: B43E1E0F9E0B266DD214\n\n|124|piuid did not end within 20 s and was stopped:\nRaspberry Pi UID: B43E1E0F9E0B266DD214\n"
)

# check_row ROW: runs board-uid on the row's piuid, and says what differs.
check_row() {
  local tool_status tool_out want_status want_err want_out=
  IFS='|' read -r tool_status tool_out want_status want_err <<<"$1"
  piuid_prints "$tool_status" "$tool_out"
  # shellcheck disable=SC2059 # the rows' texts are printf formats
  {
    [[ $want_status != 0 ]] || want_out=$(printf "$tool_out" | sed -n 's/^Raspberry Pi UID: //p')
    want_err=$(printf "$want_err")
  }
  run --separate-stderr "$scratch/board-uid"
  [[ $status-$output-$stderr == "$want_status-$want_out-$want_err" ]] && return 0
  printf 'piuid: %s, "%s"\nboard-uid: %s, "%s", "%s"\nwanted:    %s, "%s", "%s"\n' "$tool_status" \
    "$tool_out" "$status" "$output" "$stderr" "$want_status" "$want_out" "$want_err" >&2
  return 1
}

@test "board-uid: a UID only from a UID line alone, of 20 upper-case digits, with a serial part" {
  each_row check_row "${cases[@]}"
}

@test "board-uid: a piuid that ignores TERM is killed, and the limit holds" {
  printf '#!/bin/sh\ntrap "" TERM\necho $$ >"%s"\nexec sleep 600\n' "$scratch/piuid.pid" >"$fakes/piuid"
  chmod 755 "$fakes/piuid"
  # Its 1 s and the 2 s after TERM, or this watchdog's KILL (status 137).
  run --separate-stderr timeout -s KILL 60 "$scratch/board-uid.1s"
  assert_equal "$status-$output" "124-"
  assert_equal "$stderr" "piuid did not end within 1 s and was stopped:"
  # Gone, or dead and not yet reaped by init, as timeout was killed with it.
  run grep -s '^State:' "/proc/$(cat "$scratch/piuid.pid")/status"
  [[ $status != 0 || $output == *zombie* ]] || fail "the stand-in still runs: $output"
}

@test "board-uid: a piuid that is not there" {
  run -127 --separate-stderr "$scratch/board-uid"
  assert_equal "$output" ""
  assert_regex "$stderr" $'^piuid failed with status 127:\ntimeout: failed to run command .*/piuid.: No such file or directory$'
}

@test "mender-device-identity: board_uid=UID, or nothing and why" {
  piuid_prints 0 '\nRaspberry Pi UID: B43E1E0F9E0B266DD214\n\n'
  run --separate-stderr "$scratch/mender-device-identity"
  assert_equal "$status-$output-$stderr" "0-board_uid=B43E1E0F9E0B266DD214-"
  piuid_prints 0 '\nRaspberry Pi UID: B43E1E0F9E0B00000000\n\n'
  run --separate-stderr "$scratch/mender-device-identity"
  assert_equal "$status-$output" "1-"
  assert_regex "$stderr" '^the board has no UID of its own: '
  piuid_prints 255 '* NO SERIAL NUMBER IN /proc/cpuinfo!\n\nFailed to get serial number!\n\n'
  run --separate-stderr "$scratch/mender-device-identity"
  assert_equal "$status-$output" "255-"
  assert_equal "$stderr" $'piuid failed with status 255:\n* NO SERIAL NUMBER IN /proc/cpuinfo!\nFailed to get serial number!'
}
