#!/usr/bin/env bats
# share/card-moved, which piuid.service runs in /run/piuid to tell whether
# the card moved to another board: what it prints for piuid.prom, says in
# the journal and leaves in the record, for each thing that a card can hold
# at the record's name. It is filled in as installing fills it in, with the
# record's folder in the case's scratch folder.
# shellcheck disable=SC2154 # bats run sets stderr
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"
bats_require_minimum_version 1.5.0

setup() {
  common_setup
  state=$scratch/state run_dir=$scratch/run
  mkdir "$state" "$run_dir"
  sed -e "s|@PIUID_SHARE@|$tree/share|" -e "s|^state=/var/lib/piuid$|state=$state|" \
    "$tree/share/card-moved" >"$scratch/card-moved"
  chmod 755 "$scratch/card-moved"
}
teardown() { common_teardown; }

# Read by name (put, and the rows' UIDs).
# shellcheck disable=SC2034
this=B43E1E0F9E0B266DD214 other=B43E1E0F9E0BD137E638 third=B43E1E0F9E0B10000001

# put KIND FILE: what KIND names, at FILE.
put() {
  case $1 in
  -) ;;
  this | other | third) echo "${!1}" >"$2" ;;
  folder) mkdir "$2" && echo "$other" >"$2/board.new" ;;
  fifo) mkfifo "$2" ;;
  huge) truncate -s 300M "$2" ;;
  garbage) printf 'not a UID\n' >"$2" ;;
  link) echo "$other" >"$scratch/target" && ln -s "$scratch/target" "$2" ;;
  *) return 1 ;;
  esac
}

# Each case: what the record of the last board holds, what the record of a
# move kept by the boot before holds, and this boot's moved (- for
# nothing); then what card-moved prints (0, the UID the card moved from, or
# - for nothing), the journal's lines (a regular expression, ~ for a line
# feed), and the record and this boot's moved after it (- for none).
cases=(
  "-       -       -      | 0      | ^<5>recorded board $this as the card's board: none was recorded before$ | -"
  "this    -       -      | 0      | ^$ | -"
  "other   -       -      | other  | ^<4>this card last booted on board $other and now on board $this: it was moved or cloned to another board$ | other"
  "this    other   -      | other  | ^<4>this card last booted on board $other and now on board $this: .*$ | other"
  "this    -       other  | other  | ^<4>this card last booted on board $other and now on board $this: .*$ | other"
  "this    -       this   | 0      | ^$ | -"
  "other   third   -      | other  | ^<4>this card last booted on board $other and now on board $this: .*$ | other"
  "folder  -       -      | -      | ^<4>the card's record of its last board: STATE/board is damaged \(a directory, not a file\); replaced with this board's UID $this, as it names no board that a move could be told from$ | -"
  "fifo    -       -      | -      | ^<4>the card's record of its last board: STATE/board is damaged \(a fifo, not a file\); replaced .*$ | -"
  "huge    -       -      | -      | ^<4>the card's record of its last board: STATE/board is damaged \(a file of 314572800 bytes, where a record has 1 to 64\); replaced .*$ | -"
  "garbage -       -      | -      | ^<4>the card's record of its last board: STATE/board is damaged \(\"not a UID\", not a line of the form expected\); replaced .*$ | -"
  "link    -       -      | -      | ^<4>the card's record of its last board: STATE/board is damaged \(a symbolic link to SCRATCH/target, not a file\); replaced .*$ | -"
  "folder  other   -      | other  | ^<4>the card's record of its last board: STATE/board is damaged .*~<4>this card last booted on board $other and now on board $this: .*$ | other"
  "this    folder  -      | 0      | ^<4>the card's record of a move to report: STATE/moved is damaged \(a directory, not a file\); it is not reported$ | -"
  "this    -       fifo   | 0      | ^<4>this boot's record of a move: RUN/moved is damaged \(a fifo, not a file\); it is not reported$ | -"
)

# check_row ROW: card-moved on the row's records; says what differs.
check_row() {
  local records board pending moved want_out want_err want_moved out err found wanted
  IFS='|' read -r records want_out want_err want_moved <<<"$1"
  read -r board pending moved <<<"$records"
  read -r want_out want_moved <<<"$want_out $want_moved"
  want_err=${want_err# } want_err=${want_err% }
  want_err=${want_err//STATE/$state} want_err=${want_err//SCRATCH/$scratch} want_err=${want_err//RUN/$run_dir}
  rm -rf "$state" "$run_dir" "$scratch/target" && mkdir "$state" "$run_dir"
  put "$board" "$state/board" && put "$pending" "$state/moved" && put "$moved" "$run_dir/moved"
  out=$scratch/out err=$scratch/err
  local status=0
  (cd "$run_dir" && timeout 20 "$scratch/card-moved" "$this" >"$out" 2>"$err") || status=$?
  found="status $status; $(paste -sd'|' "$out" | sed 's/^# HELP [^|]*|# TYPE piuid_card_moved gauge|//')"
  found+="; record $(stat -c %F "$state/board" 2>&1): $([[ ! -f $state/board ]] || timeout 5 cat "$state/board" 2>&1)"
  found+="; left $(find "$state" -mindepth 1 -printf '%f\n' | sort | paste -sd' ')"
  found+="; moved $([[ -f $run_dir/moved ]] && timeout 5 cat "$run_dir/moved" 2>&1 || echo -)"
  [[ $board != link ]] || found+="; link's target $(cat "$scratch/target")"
  case $want_out in
  -) wanted="status 0; " ;;
  0) wanted="status 0; piuid_card_moved 0" ;;
  *) wanted="status 0; piuid_card_moved{previous_uid=\"${!want_out}\"} 1" ;;
  esac
  wanted+="; record regular file: $this; left board; moved "
  if [[ $want_moved == - ]]; then wanted+=-; else wanted+=${!want_moved}; fi
  [[ $board != link ]] || wanted+="; link's target $other"
  [[ $found == "$wanted" && $(paste -sd'~' "$err") =~ $want_err ]] && return 0
  printf 'board %s, moved %s, this boot'\''s moved %s:\n  found:  %s, "%s"\n  wanted: %s, "%s"\n' "$board" "$pending" \
    "$moved" "$found" "$(paste -sd'~' "$err")" "$wanted" "$want_err" >&2
  return 1
}

@test "card-moved: a move told, and whatever else the card holds at the records' names said and replaced" {
  each_row check_row "${cases[@]}"
}

@test "card-moved: a record that cannot be read in time is said so, and replaced" {
  echo "$other" >"$state/board"
  # A reader stuck on the card, as dd would be on one that no longer answers.
  fake dd 'exec sleep 600'
  # shellcheck disable=SC2016 # the inner shell expands them
  run --separate-stderr timeout 20 sh -c 'cd "$1" && exec "$2" "$3"' sh "$run_dir" "$scratch/card-moved" "$this"
  assert_equal "$status|$output" "0|"
  assert_equal "$stderr" "<4>the card's record of its last board: $state/board cannot be read (not read within 2 s); replaced with this board's UID $this, as it names no board that a move could be told from"
  assert_equal "$(cat "$state/board")" "$this"
}
