#!/usr/bin/env bats
# tests/vm/verdict, on a copy of tests/vm in the case's scratch folder, with a
# table of one guest and the console that the case writes for it: a guest
# that ran out of time, or a job that its init had to kill, is reported with
# the job and the test that were running, not only as checks that did not
# run; a guest whose plan boots its own system (a boot job) and whose plan
# did not go on under it says so.
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"

setup() {
  common_setup
  copy=$scratch/tree
  mkdir -p "$copy/tests/vm" "$copy/build/vm"
  cp "$tree"/tests/vm/{guests,verdict} "$copy/tests/vm/"
  cat >"$copy/tests/vm/expected" <<'EOF'
guest pi  arm  raspi0  -  -  rpi:armel  bcm2835-rpi-zero.dtb  -  -  armel  arm32  4kB  "armv6l ARMv6"  -
run pi  kernel-serial  0  -  "Serial\t\t: 0\n"
run pi  consumer       0  -  "B43E1E0F9E0B00000000\n"
EOF
  echo pi >"$copy/build/vm/guests"
  printf '%s\n' 'run kernel-serial grep ^Serial /proc/cpuinfo' 'gtest armv6/uid /piuid/armv6/piuid_uid_test' \
    'run consumer /piuid/armv6/piuid_consumer' >"$copy/build/vm/pi.plan"
  # The console up to the test program's second test.
  started='@@ kernel 6.1.0-50-rpi
@@ pagesize 4kB
@@ cpu armv6l ARMv6-compatible processor rev 7 (v6l)
@@ run kernel-serial 0 53657269616c09093a20300a -
@@ test armv6/uid/Calls.First listed
@@ test armv6/uid/Calls.Second listed
@@ test armv6/uid/Calls.First started
@@ test armv6/uid/Calls.First ok
@@ test armv6/uid/Calls.Second started'
}
teardown() { common_teardown; }

# judged CONSOLE: the verdict on a console of CONSOLE's lines and the host's
# own lines after them; it must fail.
judged() {
  printf '%s\n' "$1" '@@ seconds 120.0' '@@ limit 120' >"$copy/build/vm/pi.log"
  run "$copy/tests/vm/verdict"
  assert_failure 1
}

@test "verdict: a guest ended while a test ran names that test" {
  judged "$started"
  assert_line "FAIL  pi: 6.1.0-50-rpi did not finish its plan within 120 s: armv6/uid/Calls.Second was running (console in build/vm/pi.log)"
  assert_line "pass  pi: armv6/uid/Calls.First"
  assert_line "FAIL  pi: armv6/uid/Calls.Second: started, and did not end"
  assert_line "FAIL  pi: consumer: did not run"
}

@test "verdict: a guest ended while a command ran names that command" {
  judged "$started
@@ test armv6/uid/Calls.Second ok
@@ suite armv6/uid 0"
  assert_line --partial "did not finish its plan within 120 s: consumer was running"
  assert_line "pass  pi: armv6/uid/Calls.Second"
}

@test "verdict: a guest whose kernel never reached init says so" {
  judged ''
  assert_line "FAIL  pi: no kernel started within 120 s (console in build/vm/pi.log)"
}

@test "verdict: a test program that init killed is named with the test it was in" {
  judged "$started
@@ stuck armv6/uid 40
thread 140: S (sleeping), in fifo_open
@@ suite armv6/uid 137
@@ run consumer 0 42343345314530463945304230303030303030300a -
@@ done"
  assert_line --partial "pass  pi: 6.1.0-50-rpi ran its plan in 120.0 s"
  assert_line "FAIL  pi: armv6/uid: killed after 40 s, in armv6/uid/Calls.Second (its threads in build/vm/pi.log)"
  assert_line "FAIL  pi: armv6/uid/Calls.Second: started, and did not end"
  assert_line "FAIL  pi: armv6/uid: 2 tests listed, exit status 137"
  assert_line "pass  pi: consumer: 0 $'B43E1E0F9E0B00000000\\n'"
}

@test "verdict: a command that init killed is named" {
  judged "$started
@@ test armv6/uid/Calls.Second ok
@@ suite armv6/uid 0
@@ stuck consumer 40
@@ run consumer 137 - -
@@ done"
  assert_line "FAIL  pi: consumer: killed after 40 s, in consumer (its threads in build/vm/pi.log)"
  assert_line --partial "FAIL  pi: consumer: got 137"
}

# A plan that boots systemd between its two commands.
booting() {
  printf '%s\n' 'run kernel-serial grep ^Serial /proc/cpuinfo' 'boot systemd /lib/systemd/systemd' \
    'run consumer /piuid/armv6/piuid_consumer' >"$copy/build/vm/pi.plan"
  booted='@@ kernel 6.1.0-50-rpi
@@ pagesize 4kB
@@ cpu armv6l ARMv6-compatible processor rev 7 (v6l)
@@ run kernel-serial 0 53657269616c09093a20300a -'
}

@test "verdict: a guest whose plan did not go on under the system it booted says so" {
  booting
  judged "$booted"
  assert_line "FAIL  pi: 6.1.0-50-rpi did not finish its plan within 120 s: systemd was booting, and did not start the rest of the plan (console in build/vm/pi.log)"
  assert_line "pass  pi: kernel-serial: 0 $'Serial\\t\\t: 0\\n'"
  assert_line "FAIL  pi: systemd: did not go on with the plan"
  assert_line "FAIL  pi: consumer: did not run"
}

@test "verdict: a guest whose plan went on under the system it booted, and stalled there, names the job" {
  booting
  judged "$booted
@@ booted systemd 31.25"
  assert_line --partial "did not finish its plan within 120 s: consumer was running"
  assert_line "pass  pi: systemd: booted as PID 1, and went on with the plan at 31.25 s of the kernel's uptime"
  assert_line "FAIL  pi: consumer: did not run"
}
