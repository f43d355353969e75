#!/usr/bin/env bats
# tests/vm/fetch, on a copy of tests/vm in the case's scratch folder, with an
# apt-get whose update fetches one index and fails on the next, as when the
# mirror answers and the security archive does not. It must fail and say so,
# keep no sources.list (which the next run would take as an update done) and
# no build/vm/fetched, and the next run must update again.
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"

setup() {
  common_setup
  copy=$scratch/tree
  mkdir -p "$copy/tests/vm" "$copy/packaging"
  # What fetch reads beside it, as far as the tree checked has it.
  local script
  for script in guests expected fetch boot; do
    [[ ! -e $tree/tests/vm/$script ]] || cp "$tree/tests/vm/$script" "$copy/tests/vm/"
  done
  printf '%s\n' http://deb.example/debian http://deb.example/debian-security >"$scratch/mirrors"
  printf '#!/bin/sh\ncat %q\n' "$scratch/mirrors" >"$copy/packaging/mirror"
  chmod 755 "$copy/packaging/mirror"
  export FAKE_LOG=$scratch/calls
  # shellcheck disable=SC2016 # the stand-in's own variables
  fake apt-get 'echo "apt-get $*" >>"$FAKE_LOG"
case " $* " in
  *" update "*)
    : >"$(dirname "$APT_CONFIG")/lists/deb.example_debian_dists_bookworm_InRelease"
    echo "E: Failed to fetch http://deb.example/debian-security/dists/bookworm-security/InRelease (a stand-in)" >&2 ;;
  *) echo "apt-get $* (a stand-in)" >&2 ;;
esac
exit 100'
}
teardown() { common_teardown; }

# fetch_fails_cleanly: one run of fetch, which fails as a failed update must.
fetch_fails_cleanly() {
  : >"$FAKE_LOG"
  run "$copy/tests/vm/fetch"
  assert_failure 1
  assert_output --partial "apt-get update failed"
  grep -q ' update' "$FAKE_LOG" || fail "fetch did not run apt-get update"
  assert [ ! -e "$copy/build/vm/apt/sources.list" ]
  assert [ ! -e "$copy/build/vm/fetched" ]
}

@test "fetch: an apt-get update that fails after one index fails the run, keeping nothing" {
  fetch_fails_cleanly
}

@test "fetch: the run after a failed update updates again" {
  fetch_fails_cleanly
  fetch_fails_cleanly
}
