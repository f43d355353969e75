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
  # shellcheck disable=SC2016 # the stand-in's own arguments
  fake unshare 'echo "fake unshare: entered the root"; echo "unshare $*"'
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

# A root of the case's cache, made in a first run, as a later run finds it.
made_root() {
  in_root cache >/dev/null 2>&1 || fail "cannot make a root"
  root=$(echo "$scratch"/cache/bookworm-*/)
  root=${root%/}
  touch "$root/root/made-by-the-first-run"
}

# aged WHEN [STAMP]: the root, made WHEN (date -d) as its `made` says, or
# with STAMP "key" as the time of its key alone, as roots were dated before
# they had a `made`.
aged() {
  made_root
  if [[ ${2:-} == key ]]; then
    rm "$root/made"
    touch -d "$1" "$root/key"
  else
    date -u -d "$1" +%Y-%m-%dT%H:%M:%SZ >"$root/made"
  fi
  touch -d "$1" "$scratch/cache/${root##*/}.lock"
  run in_root cache
  assert_success
}

# kept, remade: whether the root of the last run is the first run's.
kept() {
  assert [ -e "$root/root/made-by-the-first-run" ]
  refute_output --partial "building it anew"
}
remade() {
  assert_output --partial "more than a week ago; building it anew"
  assert [ ! -e "$root/root/made-by-the-first-run" ]
  assert_output --partial "made $(date -u +%Y-%m-%d)"
}

@test "in-root: a root made six days ago is used, and says when it was made" {
  aged "6 days ago"
  kept
  assert_output --partial "in-root: the bookworm root $root, made $(date -u -d '6 days ago' +%Y-%m-%d)"
  assert_output --partial "(6 days ago)"
}
@test "in-root: a root made eight days ago is made anew" {
  aged "8 days ago"
  remade
}
@test "in-root: a root without a made stamp is as old as its key, and gets its stamp" {
  aged "6 days ago" key
  kept
  assert_output --partial "made $(date -u -d '6 days ago' +%Y-%m-%d)"
  assert_equal "$(cut -c1-10 "$root/made")" "$(date -u -d '6 days ago' +%Y-%m-%d)"
}
@test "in-root: a root without a made stamp whose key is eight days old is made anew" {
  aged "8 days ago" key
  remade
}

@test "in-root: an old root that another run is using is used as it is, not made anew" {
  made_root
  date -u -d "8 days ago" +%Y-%m-%dT%H:%M:%SZ >"$root/made"
  local other
  exec {other}>>"$scratch/cache/${root##*/}.lock"
  flock -s "$other"
  run in_root cache
  exec {other}>&-
  assert_success
  kept
  assert_output --partial "(8 days ago)"
}

# other_root NAME UNUSED: a root of another key, NAME, in the case's cache,
# last used UNUSED (date -d) ago.
other_root() {
  mkdir -p "$scratch/cache/$1/root"
  echo "another key" >"$scratch/cache/$1/key"
  touch -d "$2" "$scratch/cache/$1/key" "$scratch/cache/$1" "$scratch/cache/$1.lock"
}

@test "in-root: roots of other keys unused for a week are removed; those used since, or in use, are kept" {
  other_root bookworm-0000000000000001 "8 days ago"
  other_root trixie-0000000000000002 "6 days ago"
  other_root bookworm-0000000000000003 "30 days ago"
  # What a run that was killed left, and what is none of this script's.
  mkdir -p "$scratch"/cache/{.view.bookworm-0000000000000004.abcdef,.building.xyz123,debian13/bookworm-0000000000000005}
  local busy
  exec {busy}>>"$scratch/cache/bookworm-0000000000000003.lock"
  flock -s "$busy"
  run in_root cache
  exec {busy}>&-
  assert_success
  assert_output --partial "in-root: removing $scratch/cache/bookworm-0000000000000001, last used"
  assert [ ! -e "$scratch/cache/bookworm-0000000000000001" ]
  assert [ ! -e "$scratch/cache/bookworm-0000000000000001.lock" ]
  assert [ -d "$scratch/cache/trixie-0000000000000002/root" ]
  assert [ -d "$scratch/cache/bookworm-0000000000000003/root" ]
  assert [ ! -e "$scratch/cache/.view.bookworm-0000000000000004.abcdef" ]
  assert [ -d "$scratch/cache/.building.xyz123" ]
  assert [ -d "$scratch/cache/debian13/bookworm-0000000000000005" ]
}

@test "in-root: the view that takes the command's writes is in the cache, not in /tmp" {
  run in_root cache
  assert_success
  # The view is the folder after the root in the arguments of enter.
  assert_output --regexp "/root $scratch/cache/\\.view\\.bookworm-[0-9a-f]{16}\\.[^/ ]+ "
}
