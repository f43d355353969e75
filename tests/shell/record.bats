#!/usr/bin/env bats
# share/record.sh, the reading and writing of the records that card-moved
# and board-identity keep, run by dash as they run it: what a damaged card
# can hold at a record's name is told apart from a record and from nothing,
# is read within the time limit, and is replaced by write_record.
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"
bats_require_minimum_version 1.5.0

setup() {
  common_setup
  dir=$scratch/state
  mkdir "$dir"
}
teardown() { common_teardown; }

uid=B43E1E0F9E0B266DD214
x='[0-9A-F][0-9A-F][0-9A-F][0-9A-F]'
form=$x$x$x$x$x

# reads FILE: read_record's status, record and record_fault, as
# "STATUS|RECORD|FAULT", within 20 s.
reads() {
  # shellcheck disable=SC2016 # dash expands them
  timeout 20 dash -c '. "$1"; read_record "$2" "$3"; s=$?; printf "%s|%s|%s" "$s" "$record" "$record_fault"' \
    sh "$tree/share/record.sh" "$1" "$form"
}

# put KIND: makes what KIND names at $dir/board.
put() {
  local at=$dir/board
  case $1 in
  missing) ;;
  uid) echo "$uid" >"$at" ;;
  link) echo "$uid" >"$dir/elsewhere" && ln -s elsewhere "$at" ;;
  dangling) ln -s nowhere "$at" ;;
  folder) mkdir "$at" && echo "$uid" >"$at/board.piuid-new" ;;
  fifo) mkfifo "$at" ;;
  empty) : >"$at" ;;
  huge) truncate -s 300M "$at" ;;
  longer) printf '%s\n' "$uid$uid$uid$uid" >"$at" ;;
  garbage) printf 'hello\n' >"$at" ;;
  lower) echo "$uid" | tr A-F a-f >"$at" ;;
  no-line-feed) printf '%s' "$uid" >"$at" ;;
  two-lines) printf '%s\n%s\n' "$uid" "$uid" >"$at" ;;
  nul) printf 'B43E1E0F9E0B\000266DD214\n' >"$at" ;;
  *) return 1 ;;
  esac
}

# Each case: what is at the name, then what read_record gives
# (STATUS|RECORD|FAULT, the fault a regular expression).
cases=(
  "missing|^1\|\|$"
  "uid|^0\|$uid\|$"
  "link|^2\|\|a symbolic link to elsewhere, not a file$"
  "dangling|^2\|\|a symbolic link to nowhere, not a file$"
  "folder|^2\|\|a directory, not a file$"
  "fifo|^2\|\|a fifo, not a file$"
  "empty|^2\|\|a file of 0 bytes, where a record has 1 to 64$"
  "huge|^2\|\|a file of 314572800 bytes, where a record has 1 to 64$"
  "longer|^2\|\|a file of 81 bytes, where a record has 1 to 64$"
  "garbage|^2\|\|\"hello\", not a line of the form expected$"
  "lower|^2\|\|\"b43e1e0f9e0b266dd214\", not a line of the form expected$"
  "no-line-feed|^2\|\|20 bytes that are not one line of text: $uid$"
  "two-lines|^2\|\|\"$uid\?$uid\", not a line of the form expected$"
  "nul|^2\|\|22 bytes that are not one line of text: B43E1E0F9E0B266DD214\?$"
)

# check_row ROW: read_record on what the row puts at the name; says what
# differs.
check_row() {
  local kind=${1%%|*} want=${1#*|}
  rm -rf "$dir" && mkdir "$dir"
  put "$kind"
  run reads "$dir/board"
  [[ $status == 0 && $output =~ $want ]] && return 0
  printf '%s: status %s, "%s"\n  wanted "%s"\n' "$kind" "$status" "$output" "$want" >&2
  return 1
}

@test "read_record: a record, nothing, or what else is there, said" {
  each_row check_row "${cases[@]}"
}

@test "read_record: a read that fails, or never ends, is unreadable" {
  put uid
  # shellcheck disable=SC2016 # the stand-in expands it
  fake dd 'echo "dd: error reading '\''${1#if=}'\'': Input/output error" >&2; exit 1'
  run reads "$dir/board"
  assert_output "3||dd: error reading '$dir/board': Input/output error "
  # A reader that ignores TERM, as one stuck on a card might be: killed
  # 1 s after the 2 s, long before the 20 s of reads.
  fake dd 'trap "" TERM; echo $$ >"'"$scratch"'/dd.pid"; exec sleep 600'
  run reads "$dir/board"
  assert_output "3||not read within 2 s"
  # Gone, or dead and not yet reaped by init, as timeout was killed with it.
  local pid
  pid=$(cat "$scratch/dd.pid")
  run grep -s '^State:' "/proc/$pid/status"
  [[ $status != 0 || $output == *zombie* ]] || fail "dd's stand-in still runs: $output"
}

# writes FILE TEXT: write_record's status and what it printed, as
# "STATUS|SAID", within 20 s.
writes() {
  # shellcheck disable=SC2016 # dash expands them
  timeout 20 dash -c '. "$1"; said=$(write_record "$2" "$3"); printf "%s|%s" "$?" "$said"' \
    sh "$tree/share/record.sh" "$@"
}

@test "write_record: a regular file of the text, whatever was at its name or its temporary's" {
  local kind failed=0 found
  for kind in missing uid link dangling folder fifo empty huge garbage \
    new-link new-folder new-fifo; do
    rm -rf "$dir" && mkdir "$dir"
    echo kept >"$scratch/victim"
    case $kind in
    new-link) ln -s "$scratch/victim" "$dir/board.piuid-new" ;;
    new-folder) mkdir "$dir/board.piuid-new" && touch "$dir/board.piuid-new/x" ;;
    new-fifo) mkfifo "$dir/board.piuid-new" ;;
    link) ln -s "$scratch/victim" "$dir/board" ;;
    *) put "$kind" ;;
    esac
    run writes "$dir/board" "$uid"
    found="$output; $(stat -c %F "$dir/board"): $(cat "$dir/board" 2>&1); $(find "$dir" -mindepth 1 -printf '%f\n' | sort | paste -sd' '); victim $(cat "$scratch/victim")"
    [[ $found == "0|; regular file: $uid; board; victim kept" ]] && continue
    printf '%s: %s\n' "$kind" "$found" >&2
    failed=1
  done
  ((failed == 0))
}

@test "write_record: a record that cannot be written says why and leaves no temporary" {
  run writes "$dir/gone/board" "$uid"
  assert_output --regexp "^1\|sh: [0-9]+: cannot create $dir/gone/board\.piuid-new: Directory nonexistent$"
  # The rename fails: the old record stays whole, and the temporary goes.
  put uid
  fake mv 'echo "mv: cannot move: Read-only file system (fake)" >&2; exit 1'
  run writes "$dir/board" B43E1E0F9E0BD137E638
  assert_output "1|mv: cannot move: Read-only file system (fake)"
  assert_equal "$(find "$dir" -mindepth 1 -printf '%f\n'): $(cat "$dir/board")" "board: $uid"
}
