#!/usr/bin/env bats
# packaging/in-root, with a root made by a stand-in mmdebstrap in a cache of
# the case's own and entered by a stand-in unshare: what matters is which
# root, if any, it goes on to use, and that it stops and says why where a
# root cannot be put in place or moved aside, instead of going on.
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"

setup() {
  common_setup
  # shellcheck disable=SC2016 # the stand-ins' own variables
  fake mmdebstrap 'target=${*: -2:1}; mkdir -p "$target/usr/bin" && printf "#!/bin/sh\n" >"$target/usr/bin/env" &&
    chmod +x "$target/usr/bin/env"'
  fake unshare 'echo "fake unshare: entered the root"'
}
teardown() { common_teardown; }

# in_root CACHE: packaging/in-root bookworm -- true, its roots cached in
# $scratch/CACHE.
in_root() {
  PIUID_ROOT_CACHE=$scratch/$1 "$tree/packaging/in-root" bookworm -- true </dev/null
}

@test "in-root: a new root that cannot be moved into place" {
  fake mv 'echo "mv: cannot move: Permission denied" >&2; exit 1'
  run in_root cache
  assert_failure 1
  assert_output --partial "in-root: cannot put the new root in place: mv: cannot move: Permission denied"
}

@test "in-root: another run finished the same root first" {
  # As if another run had put the same root in place a moment before.
  # shellcheck disable=SC2016 # the stand-in's own arguments
  fake mv 'cp -a "$2" "$3"; exit 1'
  run in_root cache
  assert_success
  assert_output --partial "fake unshare: entered the root"
}

@test "in-root: a broken root that cannot be moved aside" {
  in_root cache >/dev/null 2>&1 || fail "cannot make a root to break"
  rm "$scratch"/cache/bookworm-*/root/usr/bin/env
  fake mv 'echo "mv: cannot move: Device or resource busy" >&2; exit 1'
  run in_root cache
  assert_failure 1
  assert_output --partial "and it is not to be used: mv: cannot move: Device or resource busy"
}
