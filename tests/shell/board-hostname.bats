#!/usr/bin/env bats
# share/board-hostname, which gives the system the board's hostname, run in
# a mount and UTS namespace of its own on a drawn /etc and /run/piuid, so
# that it sets a hostname that no other process sees; and share/root-lasts,
# which tells a root that keeps nothing past the boot, on tables of mounts
# written as the kernel writes them.
# shellcheck disable=SC2154 # bats run sets stderr
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"
bats_require_minimum_version 1.5.0

setup() {
  common_setup
  sed "s|@PIUID_SHARE@|$tree/share|" "$tree/share/board-hostname" >"$scratch/board-hostname"
  chmod 755 "$scratch/board-hostname"
  # Root maps to root; anyone else enters a user namespace of their own.
  ns=(unshare --mount --uts --propagation private)
  ((EUID == 0)) || ns+=(--map-root-user)
  [[ $BATS_TEST_DESCRIPTION == board-hostname:* ]] || return 0
  if ! said=$("${ns[@]}" true 2>&1); then
    [[ ${CI:-} != true ]] || fail "no mount and UTS namespace under CI=true: $said"
    skip "SKIPPED: no mount and UTS namespace here: $said"
  fi
}
teardown() { common_teardown; }

uid=B43E1E0F9E0B266DD214
debian_hosts=$'127.0.0.1\tlocalhost\n127.0.1.1\traspberrypi\n\n# The following lines are desirable for IPv6 capable hosts\n::1     localhost ip6-localhost ip6-loopback\nff02::1 ip6-allnodes\nff02::2 ip6-allrouters'

# boot KERNEL HOSTNAME-FILE HOSTS [UID [ETC-MODE]]: runs board-hostname in a
# namespace whose kernel hostname is KERNEL, whose /etc holds HOSTNAME-FILE
# and HOSTS (printf's escapes; - for no file) and whose /run/piuid/uid holds
# UID (- for none); ETC-MODE ro makes /etc read-only. Then $output is what
# the journal got, $status its status, $name the hostname and $etc_after the
# drawn /etc, as the run left them; $stat_before the files' inodes and times
# before it; $for_boot what the journal adds where /etc keeps nothing.
boot() {
  local etc=$scratch/etc run=$scratch/run
  rm -rf "${scratch:?}/etc"
  mkdir -p "$etc" "$run/piuid"
  # What the commands need of /etc: awk is mawk by its alternative.
  cp -a /etc/alternatives "$etc/"
  # shellcheck disable=SC2059 # the texts are printf formats
  {
    [[ $2 == - ]] || printf "$2" >"$etc/hostname"
    [[ $3 == - ]] || printf "$3" >"$etc/hosts"
  }
  chmod 0644 "$etc"/host* 2>/dev/null || true
  [[ ${4:-$uid} == - ]] || printf '%s\n' "${4:-$uid}" >"$run/piuid/uid"
  stat_before=$(stat -c '%i %y' "$etc/hostname" "$etc/hosts" 2>/dev/null || true)
  local ro=
  [[ ${5:-} != ro ]] || ro='mount -o remount,bind,ro /etc &&'
  run --separate-stderr "${ns[@]}" sh -c "
    mount --bind '$etc' /etc && $ro mount --bind '$run' /run && hostname '$1' &&
    PIUID_HOSTNAME_PREFIX=\${PREFIX-pi-} '$scratch/board-hostname' 2>&1 >/dev/null; status=\$?
    cat /proc/sys/kernel/hostname >'$scratch/name'
    '$tree/share/root-lasts' /etc >'$scratch/lasts'; echo \$? >>'$scratch/lasts'; exit \$status"
  name=$(cat "$scratch/name")
  etc_after=$etc
  # What board-hostname adds where the drawn /etc keeps nothing past the
  # boot, as where /tmp is a tmpfs: root-lasts' word on it.
  for_boot=
  if [[ $(sed -n 2p "$scratch/lasts") == 1 ]]; then
    for_boot="for this boot alone, as $(sed -n 1p "$scratch/lasts"): it is set again at every boot"
  fi
}

# left_nothing: fails where the run left a file of its own in /etc.
left_nothing() { assert_equal "$(cd "$etc_after" && echo *)" "alternatives hostname hosts"; }

# files: /etc/hostname and /etc/hosts as the run left them, for a check.
files() { printf '%s|%s' "$(cat "$etc_after/hostname" 2>/dev/null)" "$(cat "$etc_after/hosts" 2>/dev/null)"; }

# hosts_row ROW: board-hostname on the row's files, and what differs.
hosts_row() {
  local kernel file before after
  IFS='|' read -r kernel file before after <<<"$1"
  boot "$kernel" "$file" "$before"
  # shellcheck disable=SC2059 # the rows' texts are printf formats
  if [[ $after == = ]]; then after=$(printf "$before"); else after=$(printf "$after"); fi
  [[ $status-$name-$(cat "$etc_after/hosts") == "0-pi-266dd214-$after" ]] && return 0
  printf 'row %s:\n  status %s, name %s, /etc/hosts:\n%s\n  wanted:\n%s\n' "$1" "$status" "$name" \
    "$(cat "$etc_after/hosts")" "$after" >&2
  return 1
}

# lasts_row ROW: root-lasts on the row's table, and what differs.
lasts_row() {
  local table want_status want_said path
  IFS='|' read -r table want_status want_said path <<<"$1"
  # shellcheck disable=SC2059 # the rows' tables are printf formats
  printf "$table" >"$scratch/mountinfo"
  run --separate-stderr "$tree/share/root-lasts" "${path:-/}" "$scratch/mountinfo"
  [[ $status-$output-$stderr == "$want_status-${want_said//TABLE/$scratch/mountinfo}-" ]] && return 0
  printf 'row %s:\n  %s, "%s", "%s"\n' "$1" "$status" "$output" "$stderr" >&2
  return 1
}

@test "board-hostname: a clone's name becomes the board's, in the kernel, /etc/hostname and Debian's 127.0.1.1 line" {
  boot raspberrypi 'raspberrypi\n' "$debian_hosts"
  assert_equal "$status" 0
  assert_equal "$name" pi-266dd214
  assert_equal "$(files)" "pi-266dd214|${debian_hosts/raspberrypi/pi-266dd214}"
  assert_equal "$(stat -c %a "$etc_after/hostname" "$etc_after/hosts" | tr '\n' ' ')" "644 644 "
  left_nothing
  assert_output "<4>set the hostname to pi-266dd214, board $uid's own, in place of the card's raspberrypi (the kernel's, /etc/hostname, /etc/hosts)${for_boot:+, $for_boot}"
}

# Each case: the kernel's name, /etc/hostname and /etc/hosts before (printf's
# escapes), and /etc/hosts after (= for unchanged).
hosts_cases=(
  # No 127.0.1.1 line: one is added, the others kept.
  "raspberrypi|raspberrypi\n|127.0.0.1 localhost\n::1 localhost\n|127.0.0.1 localhost\n::1 localhost\n127.0.1.1\tpi-266dd214"
  # A fully qualified name and an alias: the old name alone is replaced.
  "raspberrypi|raspberrypi\n|127.0.0.1 localhost\n127.0.1.1 raspberrypi.lan raspberrypi # the card's\n|127.0.0.1 localhost\n127.0.1.1 raspberrypi.lan pi-266dd214 # the card's"
  # A 127.0.1.1 line of another name stays, and one for the board is added.
  "raspberrypi|raspberrypi\n|127.0.1.1 printer\n|127.0.1.1 printer\n127.0.1.1\tpi-266dd214"
  # A commented-out line that names the board resolves nothing.
  "raspberrypi|raspberrypi\n|#127.0.1.1 pi-266dd214\n127.0.1.1 raspberrypi\n|#127.0.1.1 pi-266dd214\n127.0.1.1 pi-266dd214"
  # The kernel's old name where /etc/hostname had none.
  "oldname|-|127.0.1.1 oldname\n|127.0.1.1 pi-266dd214"
  # A line that resolves the name already: left as it is.
  "raspberrypi|raspberrypi\n|10.0.0.7 pi-266dd214\n|="
  # No /etc/hosts at all.
  "raspberrypi|raspberrypi\n|-|127.0.1.1\tpi-266dd214"
)

@test "board-hostname: /etc/hosts resolves the name, every other line kept" {
  each_row hosts_row "${hosts_cases[@]}"
}

@test "board-hostname: a board with its name already: nothing written" {
  boot pi-266dd214 'pi-266dd214\n' '127.0.0.1 localhost\n127.0.1.1\tpi-266dd214\n'
  assert_equal "$status-$name" 0-pi-266dd214
  assert_output "<5>the hostname is pi-266dd214, board $uid's own, already: nothing to change"
  # A file written anew is another inode, renamed over the old one.
  assert_equal "$(stat -c '%i %y' "$etc_after/hostname" "$etc_after/hosts")" "$stat_before"
  left_nothing
}

@test "board-hostname: a read-only root gets the name for the boot, and the journal says what was not written" {
  boot raspberrypi 'raspberrypi\n' "$debian_hosts" "$uid" ro
  assert_equal "$status-$name" 0-pi-266dd214
  assert_equal "$(files)" "raspberrypi|$debian_hosts"
  assert_output --regexp "^<4>set the hostname to pi-266dd214, board $uid's own, in place of the card's raspberrypi \\(the kernel's\\), but cannot write /etc/hostname \\(.*Read-only file system.*\\) and /etc/hosts \\(.*Read-only file system.*\\): the name is ${for_boot:-for this boot alone}$"
}

@test "board-hostname: a prefix of the owner's, and prefixes that give no valid hostname change nothing" {
  PREFIX=lab- boot raspberrypi 'raspberrypi\n' "$debian_hosts"
  assert_equal "$status-$name" 0-lab-266dd214
  assert_equal "$(files)" "lab-266dd214|${debian_hosts/raspberrypi/lab-266dd214}"
  PREFIX='' boot raspberrypi 'raspberrypi\n' "$debian_hosts"
  assert_equal "$status-$name" 0-266dd214
  local prefix long
  long=$(printf 'a%.0s' {1..56})
  for prefix in -pi pi_ 'pi.' 'p i' "pi-\$(id)" é "$long"; do
    PREFIX=$prefix boot raspberrypi 'raspberrypi\n' "$debian_hosts"
    assert_equal "$prefix: $status-$name-$(files)" "$prefix: 0-raspberrypi-raspberrypi|$debian_hosts"
    [[ $output == "<4>the hostname prefix \"$prefix\" (PIUID_HOSTNAME_PREFIX) would "* ]] || fail "$prefix: $output"
  done
  # 55 characters of prefix and 8 digits are 63: the longest name there is.
  PREFIX=${long%a} boot raspberrypi 'raspberrypi\n' "$debian_hosts"
  assert_equal "$status-$name" "0-${long%a}266dd214"
}

@test "board-hostname: without a UID of the board's own, nothing changes" {
  local bad
  for bad in - '' B43E1E0F9E0B266DD21 b43e1e0f9e0b266dd214 "$uid$uid"; do
    boot raspberrypi 'raspberrypi\n' "$debian_hosts" "${bad:-x}"
    assert_equal "$bad: $status-$name-$(files)" "$bad: 0-raspberrypi-raspberrypi|$debian_hosts"
    # Where something is there, the journal says what.
    if [[ $bad == - ]]; then
      assert_output "<5>no board UID in /run/piuid/uid: the hostname is left as it is"
    else
      assert_output --regexp '^<5>no board UID in /run/piuid/uid \(.+\): the hostname is left as it is$'
    fi
  done
}

# Each case: a table of mounts (printf's escapes), root-lasts' status, what
# it says, and the folder asked about (/ where none is given).
lasts_cases=(
  "22 1 179:2 / / rw,noatime shared:1 - ext4 /dev/mmcblk0p2 rw\n|0|the root is a ext4"
  "22 1 179:2 / / ro,noatime shared:1 - ext4 /dev/mmcblk0p2 ro\n|0|the root is a ext4"
  # Raspberry Pi OS's overlay file system: the card below, a tmpfs above.
  "20 1 0:26 / / rw,relatime - overlay overlayroot rw,lowerdir=/media/root-ro,upperdir=/media/root-rw/overlay,workdir=/media/root-rw/overlay-workdir/_\n21 20 179:2 / /media/root-ro ro,relatime - ext4 /dev/mmcblk0p2 ro\n22 20 0:25 / /media/root-rw rw,relatime - tmpfs tmpfs-root rw\n|1|the root is an overlay on tmpfs"
  # An overlay whose upper layer is a partition of the card keeps it.
  "20 1 0:26 / / rw - overlay overlay rw,lowerdir=/ro,upperdir=/rw/upper,workdir=/rw/work\n21 20 179:3 / /rw rw - ext4 /dev/mmcblk0p3 rw\n22 21 0:25 / /rw/up tmpfs rw - tmpfs tmpfs rw\n|0|the root is an overlay on ext4"
  # A mount point with a blank, as the kernel writes it.
  "20 1 0:26 / / rw - overlay overlay rw,lowerdir=/ro,upperdir=/my\\\\040rw/upper,workdir=/my\\\\040rw/work\n21 20 0:25 / /my\\\\040rw rw - tmpfs tmpfs rw\n|1|the root is an overlay on tmpfs"
  "1 0 0:2 / / rw - tmpfs rootfs rw\n|1|the root is a tmpfs"
  "1 0 0:2 / / rw - ramfs rootfs rw\n|1|the root is a ramfs"
  # A root mounted over another: the last one listed is the root.
  "1 0 0:2 / / rw - rootfs rootfs rw\n22 1 179:2 / / rw shared:1 - tmpfs tmpfs rw\n|1|the root is a tmpfs"
  "20 1 0:26 / / rw - overlay overlay rw,lowerdir=/a:/b\n|0|the root is an overlay without an upper layer"
  "20 1 0:26 / / rw - overlay overlay rw,lowerdir=/ro,upperdir=/gone/upper,workdir=/gone/work\n|2|the root is an overlay whose upper layer (/gone/upper) is on no mount listed in TABLE"
  "26 32 0:24 / /proc rw - proc proc rw\n|2|no mount that holds / is listed in TABLE"
  # Below another folder than the root: the mount that holds it tells.
  "22 1 179:2 / / rw - ext4 /dev/mmcblk0p2 rw\n30 22 0:26 / /etc rw - overlay overlay rw,lowerdir=/etc,upperdir=/run/up/etc,workdir=/run/up/work\n31 22 0:25 / /run rw - tmpfs tmpfs rw\n|1|/etc is an overlay on tmpfs|/etc"
  "22 1 179:2 / / rw - ext4 /dev/mmcblk0p2 rw\n30 22 0:26 / /etc rw - overlay overlay rw,lowerdir=/etc,upperdir=/var/up/etc,workdir=/var/up/work\n31 22 0:25 / /run rw - tmpfs tmpfs rw\n|0|/etc is an overlay on ext4|/etc"
  "22 1 179:2 / / rw - ext4 /dev/mmcblk0p2 rw\n31 22 0:25 / /etcetera rw - tmpfs tmpfs rw\n|0|the root is a ext4|/etc"
)

@test "root-lasts: a root of tmpfs or ramfs, or an overlay on one, keeps nothing past the boot" {
  each_row lasts_row "${lasts_cases[@]}"
}
