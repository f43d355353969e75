#!/usr/bin/env bats
# tests/vm/guests, the reader of tests/vm/expected's guest rows: a row that
# lacks a field, or its kernel's command line, stops it with status 2 and
# the guest's name, instead of handing the other steps a shifted row.
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"

setup() {
  common_setup
  rows=$("$tree/tests/vm/guests")
  guest=${rows%%$'\t'*}
}
teardown() { common_teardown; }

# damaged SED WANTED: tests/vm/guests, on the table with SED (a sed -E
# command) applied to the first guest's row, fails with status 2 and says
# "guest GUEST: its row is incomplete: WANTED".
damaged() {
  sed -E "/^guest +$guest /$1" "$tree/tests/vm/expected" >"$scratch/table"
  run "$tree/tests/vm/guests" "$scratch/table"
  assert_failure 2
  assert_output --partial "guest $guest: $2"
}

@test "guests: a row without its QEMU's field" {
  damaged 's/^(guest +[^ ]+ +)[^ ]+ +/\1/' "its row is incomplete: 11 fields"
}
@test "guests: a row without its kernel command line" {
  damaged 's/" .*/"/' "its row is incomplete: no kernel command line"
}
@test "guests: a row without its CPU line" {
  damaged 's/"//g' "its row is incomplete: no CPU line"
}
@test "guests: a memory that is not a size" {
  damaged 's/^(guest( +[^ ]+){4}) +[^ ]+/\1 lots/' "memory lots is not a size"
}
@test "guests: a device tree that is neither a .dtb file nor the machine's own" {
  damaged 's/^(guest( +[^ ]+){6}) +[^ ]+/\1 board.dts/' "dtb board.dts is neither a .dtb file's name nor qemu"
}
