# shellcheck shell=bash
# What every .bats file here shares: the assertions of bats-support and
# bats-assert from Debian, the tree whose scripts are checked, a scratch folder
# of the case's own and stand-in commands first on PATH.
#
# The scripts checked are those of this tree, or of PIUID_TREE where it is
# set: a checkout of an older commit, to show that a case fails against the
# script it guards (`git archive COMMIT | tar -x -C DIR`, then
# `PIUID_TREE=DIR bats tests/shell/FILE.bats`). The cases' own data, such as
# packaging/mirror-tests, always come from this tree.
load '/usr/lib/bats/bats-support/load'
load '/usr/lib/bats/bats-assert/load'

here=$(cd "$BATS_TEST_DIRNAME/../.." && pwd)
# shellcheck disable=SC2034 # read by the .bats files
tree=${PIUID_TREE:-$here}

# A scratch folder and an empty folder of stand-ins, first on PATH, for each
# case; the Debian 13 stage's own setting of boot is no case's.
common_setup() {
  scratch=$(mktemp -d /tmp/piuid-bats.XXXXXX)
  fakes=$scratch/bin
  mkdir "$fakes"
  PATH=$fakes:$PATH
  unset PIUID_VM_EVERY_GUEST
}

common_teardown() {
  # A case may have left a root or a tree that another stand-in made; none
  # holds a mount, but nothing below a mount point is to be followed.
  [[ -z ${scratch:-} ]] || rm -rf --one-file-system "$scratch"
}

# each_row CHECK ROW...: runs CHECK on each ROW of a table of cases, each
# saying what differs where it fails, and fails where any did.
each_row() {
  local check=$1 row failed=0
  shift
  for row in "$@"; do
    "$check" "$row" || failed=1
  done
  ((failed == 0))
}

# fake NAME BODY: a command NAME on PATH for this case that runs BODY (bash).
fake() {
  printf '#!/bin/bash\n%s\n' "$2" >"$fakes/$1"
  chmod +x "$fakes/$1"
}
