#!/usr/bin/env bats
# packaging/mirror on each case of packaging/mirror-tests/: CASE/apt is the
# apt folder it reads, CASE/expected what it must print on its standard
# output, followed by "status N", its exit status.
bats_require_minimum_version 1.5.0
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"

setup() { common_setup; }
teardown() { common_teardown; }

# mirror_case CASE: packaging/mirror prints, for CASE's apt folder, what
# CASE/expected holds.
mirror_case() {
  local dir=$here/packaging/mirror-tests/$1
  run --separate-stderr "$tree/packaging/mirror" "$dir/apt"
  assert_equal "$(printf '%s\n' ${output:+"$output"} "status $status")" "$(<"$dir/expected")"
}

@test "mirror: one-line sources" { mirror_case one-line; }
@test "mirror: one-line sources without a security line" { mirror_case one-line-no-security; }
@test "mirror: deb822 sources" { mirror_case deb822; }
@test "mirror: deb822 sources without a security entry" { mirror_case deb822-no-security; }
@test "mirror: sources.list before sources.list.d, and a disabled entry" { mirror_case both-formats; }
@test "mirror: other vendors' files, a key with URIs inside and multi-line fields" { mirror_case vendors-first; }
@test "mirror: a proxy naming each archive its own way" { mirror_case proxy; }
@test "mirror: only deb-src, comments and other vendors: status 1" { mirror_case no-mirror; }
@test "mirror: no sources at all: status 1" { mirror_case no-sources; }

# A case folder that no test above names would never run.
@test "mirror: every case folder of packaging/mirror-tests has its test here" {
  local dir named
  named=$(sed -n 's/.*{ mirror_case \([^ ;]*\); }$/\1/p' "$BATS_TEST_FILENAME")
  for dir in "$here"/packaging/mirror-tests/*/; do
    dir=${dir%/}
    grep -qx "${dir##*/}" <<<"$named" || fail "packaging/mirror-tests/${dir##*/} has no test in ${BATS_TEST_FILENAME##*/}"
  done
  [[ -n $named ]] || fail "no case of packaging/mirror-tests is tested"
}
