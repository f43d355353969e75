#!/usr/bin/env bats
# tests/vm/boot, on a copy of tests/vm in the case's scratch folder, with
# stand-ins for what tests/vm/fetch and tests/vm/roots leave and a QEMU of
# the case's own for each of the table's qemu-system commands: it knows the
# machines listed in $scratch/machines, writes $scratch/board.dtb where it
# is asked for its machine's device tree (dumpdtb=FILE, by $scratch/dumpdtb,
# sh) and, asked to boot, runs $scratch/qemu-boot (sh), where $0 is its own
# name.
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"

setup() {
  common_setup
  copy=$scratch/tree
  mkdir -p "$copy/tests/vm" "$copy/build/vm/fetched"
  cp "$tree"/tests/vm/{guests,expected,boot} "$copy/tests/vm/"
  rows=$("$tree/tests/vm/guests")
  guests=$(cut -f1 <<<"$rows")
  echo '/dts-v1/; / { compatible = "raspberrypi,model", "brcm,bcm2835"; };' |
    dtc -q -I dts -O dtb -o "$scratch/board.dtb"
  machines=()
  local kernel dtb root plan
  while IFS=$'\t' read -r _ _ machine _ _ kernel dtb _ _ root plan _; do
    machines+=("$machine")
    : >"$copy/build/vm/fetched/${kernel%:*}.vmlinuz"
    [[ $dtb == - ]] || cp "$scratch/board.dtb" "$copy/build/vm/fetched/${kernel%:*}.$dtb"
    : >"$copy/build/vm/$root.cpio"
    mkdir -p "$copy/build/vm/$root/piuid"
    echo 'run job true' >"$copy/build/vm/$root/piuid/plan-$plan"
  done <<<"$rows"
  printf '%s a stand-in\n' 'Supported machines are:' "${machines[@]}" >"$scratch/machines"
  # shellcheck disable=SC2016 # the stand-in's own variables
  printf '%s\n' 'for arg; do case $arg in dumpdtb=*) cp "$SCRATCH/board.dtb" "${arg#dumpdtb=}" ;; esac; done' \
    >"$scratch/dumpdtb"
  for qemu in aarch64 arm; do
    printf '#!/bin/sh
case "$*" in
  %q) cat %q ;;
  --version) echo "QEMU emulator, a stand-in" ;;
  *dumpdtb=*) . %q ;;
  *) . %q ;;
esac\n' '-machine help' "$scratch/machines" "$scratch/dumpdtb" "$scratch/qemu-boot" >"$fakes/qemu-system-$qemu"
    chmod 755 "$fakes/qemu-system-$qemu"
  done
  export SCRATCH=$scratch
}

teardown() {
  # The QEMUs a case started and that are still there, by the ids they wrote.
  local pid
  if [[ -f $scratch/qemu.pids ]]; then
    while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$scratch/qemu.pids"
  fi
  common_teardown
}

# qemu_cannot_start: the stand-in QEMU fails as it starts, as on a machine
# or kernel it cannot load.
qemu_cannot_start() {
  # shellcheck disable=SC2016 # the stand-in's own name
  echo 'echo "${0##*/}: cannot start (a stand-in)" >&2; exit 1' >"$scratch/qemu-boot"
}

@test "boot: a QEMU that cannot start: every guest is booted, then the run fails naming each" {
  qemu_cannot_start
  run "$copy/tests/vm/boot"
  assert_failure 1
  assert_equal "$(<"$copy/build/vm/guests")" "$guests"
  assert_output --partial "QEMU failed for ${guests//$'\n'/ }"
  local guest qemu
  while IFS=$'\t' read -r guest qemu _; do
    assert_output --partial "$guest: qemu-system-$qemu failed with status 1"
    grep -q 'cannot start (a stand-in)' "$copy/build/vm/$guest.log" ||
      fail "$guest's console does not hold QEMU's error"
  done <<<"$rows"
}

# A guest on its machine's own device tree, which QEMU fails to write: boot
# stops before any guest is booted, naming it.
@test "boot: a machine's own device tree that QEMU does not write stops the run naming the guest" {
  local guest
  guest=$(awk -F'\t' '$7 == "qemu" { print $1; exit }' <<<"$rows")
  [[ -n $guest ]] || fail "no guest of tests/vm/expected boots on its machine's own device tree"
  echo 'echo "no device tree (a stand-in)" >&2; exit 1' >"$scratch/dumpdtb"
  qemu_cannot_start
  run "$copy/tests/vm/boot"
  assert_failure 2
  assert_output --partial "tests/vm/boot: $guest: qemu-system-"
  assert_output --partial "did not write its device tree"
  [[ ! -e $copy/build/vm/guests ]] || fail "guests were booted"
}

# A QEMU without the last guest's machine.
without_last_machine() {
  last=${machines[-1]}
  grep -vx "$last a stand-in" "$scratch/machines" >"$scratch/machines.fewer"
  mv "$scratch/machines.fewer" "$scratch/machines"
  lacking=$(awk -F'\t' -v m="$last" '$3 == m { print $1 }' <<<"$rows")
  qemu_cannot_start
}

@test "boot: a guest whose machine QEMU lacks is left out, and said to be" {
  without_last_machine
  run "$copy/tests/vm/boot"
  local guest
  for guest in $lacking; do
    assert_output --partial "$guest: left out"
  done
}

@test "boot: where every guest must boot, a machine QEMU lacks stops the run naming the guest" {
  without_last_machine
  PIUID_VM_EVERY_GUEST=yes run "$copy/tests/vm/boot"
  assert_failure 2
  assert_output --partial "${lacking%%$'\n'*}: QEMU emulator, a stand-in has no $last machine"
}

# The wait for init runs out a second after PIUID_VM_HANG at the earliest,
# and the second boot gets what is left of the 120 s: 119 would leave it no
# time at all, which timeout takes as no limit, and more than 89 less than
# the 30 s it needs. The stand-in's guests speak at once: 89 boots them.
@test "boot: a wait for init that leaves a second boot less than 30 s is refused" {
  local hang
  for hang in 90 119 120 0120 500 x; do
    PIUID_VM_HANG=$hang run "$copy/tests/vm/boot"
    assert_failure 2
    assert_output --partial "tests/vm/boot: PIUID_VM_HANG=$hang is not"
    [[ ! -e $copy/build/vm/guests ]] || fail "PIUID_VM_HANG=$hang: guests were booted"
  done
  echo 'echo "@@ kernel"; echo "@@ done"' >"$scratch/qemu-boot"
  PIUID_VM_HANG=89 run "$copy/tests/vm/boot"
  assert_success
  assert_equal "$(<"$copy/build/vm/guests")" "$guests"
}

# A QEMU that writes its pid before boot has gone on from starting it, as on
# a loaded host: the stand-in writes it at once, under the name of a Pi's
# second core, and an rm that is slow with a pidfile lets it go first (on
# boot's PATH alone, not this test's). Its console says whether renice was
# asked to lower that core within 20 s.
@test "boot: a QEMU that writes its pid at once has its other cores lowered" {
  local loaded=$scratch/loaded
  mkdir "$loaded"
  cat >"$loaded/rm" <<'EOF_RM'
#!/bin/bash
if [[ $# == 2 && $2 == *.pid ]]; then sleep 0.5; fi
command -p rm "$@"
EOF_RM
  cat >"$loaded/renice" <<'EOF_RENICE'
#!/bin/bash
echo "$*" >>"$SCRATCH/reniced"
EOF_RENICE
  chmod +x "$loaded"/*
  cat >"$scratch/qemu-boot" <<'EOF_BOOT'
pidfile=${*##*-pidfile }
printf 'CPU 1/TCG' >"/proc/$$/comm"
echo $$ >"${pidfile%% *}"
tries=0
until grep -qx -- "-n 19 -p $$" "$SCRATCH/reniced" 2>/dev/null || [ $tries = 100 ]; do
  tries=$((tries + 1))
  sleep 0.2
done
[ $tries = 100 ] || echo "@@ lowered"
echo "@@ kernel"; echo "@@ done"
EOF_BOOT
  PATH=$loaded:$PATH run "$copy/tests/vm/boot"
  assert_success
  local guest
  for guest in $guests; do
    grep -qx '@@ lowered' "$copy/build/vm/$guest.log" || fail "$guest: its second core was not lowered"
  done
}

# The race of a boot that hangs: init speaks just as boot gives up on it.
# The stand-in's first boot of a guest prints "@@ kernel" only when it is
# killed, and would not end before then on its own; its second boot carries
# out the plan.
@test "boot: a guest killed for want of init is booted again, even if init spoke as it was killed" {
  cat >"$scratch/qemu-boot" <<'EOF_BOOT'
seen=$SCRATCH/booted.$(printf '%s' "$*" | cksum | cut -d' ' -f1)
if [ -e "$seen" ]; then
  echo "@@ kernel"; echo "@@ done"; exit 0
fi
: >"$seen"
sleep 300 &
echo $! >>"$SCRATCH/qemu.pids"
trap 'echo "@@ kernel"; kill $!; wait; exit 143' TERM
wait
EOF_BOOT
  PIUID_VM_HANG=1 run "$copy/tests/vm/boot"
  assert_success
  local guest
  for guest in $guests; do
    assert_output --regexp "$guest: init did not start within [0-9]+ s; console in build/vm/$guest.log.hung; booting again"
    grep -qx '@@ kernel' "$copy/build/vm/$guest.log.hung" || fail "$guest's first console does not end with init's word"
    grep -qx '@@ done' "$copy/build/vm/$guest.log" || fail "$guest's second boot is not its console"
  done
}

# stopped SIGNAL: boot, sent SIGNAL while its first two QEMUs run, ends and
# leaves none of them running.
stopped() {
  cat >"$scratch/qemu-boot" <<'EOF_BOOT'
sleep 300 &
echo $! >>"$SCRATCH/qemu.pids"
trap 'kill $!; wait; exit 143' TERM
wait
EOF_BOOT
  # Job control, so that the script is not started with interrupts ignored,
  # as a background job otherwise is; and the signal's default action, where
  # this test itself was started with it ignored (by nohup, or as a
  # background job of a shell without job control), since a script cannot
  # trap a signal that it was started with ignored.
  set -m
  env --default-signal="$1" "$copy/tests/vm/boot" >"$scratch/out" 2>&1 &
  local boot=$! pid tries
  set +m
  for ((tries = 0; tries < 100; tries++)); do
    [[ ! -f $scratch/qemu.pids || $(wc -l <"$scratch/qemu.pids") != 2 ]] || break
    sleep 0.1
  done
  assert_equal "$(wc -l <"$scratch/qemu.pids")" 2
  kill -s "$1" "$boot"
  for ((tries = 0; tries < 200; tries++)); do
    running "$boot" || break
    sleep 0.1
  done
  if running "$boot"; then
    kill -s KILL "$boot"
    fail "boot, sent SIG$1, had not ended 20 s later"
  fi
  local status=0
  wait "$boot" || status=$?
  ((status != 0)) || fail "boot, sent SIG$1, ended with status 0"
  while read -r pid; do
    ! running "$pid" || fail "a QEMU outlived boot sent SIG$1 ($(cat "$scratch/out"))"
  done <"$scratch/qemu.pids"
}

# running PID: PID is a process that has not ended; one that has ended but
# that its new parent has not reaped yet is no longer running.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

@test "boot: an interrupt stops every QEMU it started" { stopped INT; }
@test "boot: a TERM signal stops every QEMU it started" { stopped TERM; }
