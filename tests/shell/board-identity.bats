#!/usr/bin/env bats
# share/board-identity, what piuid-identity.service runs, and
# share/initramfs-bottom, the initramfs script before it, on a system of the
# case's own: each case runs them in a mount namespace where /etc, /var/lib
# and /run are the case's (an overlay of the host's, whose upper layer is on
# the disk or, for a root whose writes do not outlive the boot, on a tmpfs),
# with a stand-in systemctl that records a reboot and a stand-in piuid.
# Where mount namespaces are refused the cases skip, and fail under CI=true.
# shellcheck disable=SC2154 # bats run sets output
# shellcheck disable=SC2016 # the case's system expands them
# shellcheck source=tests/shell/helper.bash
source "$BATS_TEST_DIRNAME/helper.bash"
bats_require_minimum_version 1.5.0

uid=B43E1E0F9E0B3E6F9A21
clone_id=c10edc10edc14edc8c10edc10edc10ed

setup() {
  common_setup
  if ! reason=$(unshare --mount --propagation private true 2>&1); then
    [[ ${CI:-} != true ]] || fail "no mount namespace: ${reason:-not root}"
    skip "no mount namespace: ${reason:-not root}"
  fi
  # The case's /etc and /var/lib on the disk, in this tree's build folder:
  # not in /tmp, which may be a tmpfs.
  mkdir -p "$here/build"
  upper=$(mktemp -d "$here/build/identity-bats.XXXXXX")
  # An older tree (PIUID_TREE) may lack the initramfs script: its cases
  # then fail for want of it.
  for script in board-identity initramfs-bottom board-uid; do
    [[ -f $tree/share/$script ]] || continue
    sed -e "s|@PIUID_SHARE@|$tree/share|" -e "s|@PIUID_TOOL@|$fakes/piuid|" \
      -e "s|@PIUID_BOARD_UID@|$scratch/board-uid|" "$tree/share/$script" >"$scratch/$script"
    chmod 755 "$scratch/$script"
  done
  fake systemctl 'echo "systemctl $*" >>/run/systemctl.log'
  printf '#!/bin/sh\necho "Raspberry Pi UID: %s"\n' "$uid" >"$fakes/piuid"
  chmod 755 "$fakes/piuid"
  derived=$("$here/share/board-machine-id" "$uid")
}
teardown() {
  [[ -z ${upper:-} ]] || rm -rf --one-file-system "$upper"
  common_teardown
}

# system LASTS SCRIPT: runs SCRIPT (bash) in the case's system: /etc a copy
# of the host's and /var/lib an empty folder, on the disk (LASTS `lasting`)
# or on a tmpfs (`volatile`), /run a tmpfs with /run/piuid/uid,
# /etc/machine-id holding the clone's id and no host keys. SCRIPT's
# functions: identity, which runs board-identity with its journal lines on
# standard output, and bottom, which runs initramfs-bottom on / as the root.
system() {
  local layers=$upper
  cat >"$scratch/system" <<SCRIPT
set -euo pipefail
if [[ $1 == volatile ]]; then mount -t tmpfs tmpfs "$upper"; fi
# A copy of the host's /etc and an empty /var/lib, each bound over the
# host's: a bind serves on any file system, where an overlay's upper layer
# cannot be on an overlay (a root that is one, as Debian 13's stage has).
[[ -d "$layers/etc" ]] || cp -a /etc "$layers/etc"
mkdir -p "$layers/var-lib"
mount --bind "$layers/etc" /etc
mount --bind "$layers/var-lib" /var/lib
mount -t tmpfs tmpfs /run
mkdir -p /run/piuid /var/lib/piuid
echo $uid >/run/piuid/uid
rm -rf /etc/ssh /var/lib/piuid/* /etc/machine-id
mkdir /etc/ssh
echo $clone_id >/etc/machine-id
identity() { "$scratch/board-identity" 2>&1 | sed 's/^<[0-9]>//'; }
bottom() { : >/run/kmsg; mount --bind /run/kmsg /dev/kmsg; rootmnt=/ "$scratch/initramfs-bottom"; umount /dev/kmsg; cat /run/kmsg; }
keys() { for pub in /etc/ssh/ssh_host_*_key.pub; do ssh-keygen -l -f "\$pub" | awk '{ print \$4, \$1, \$2 }'; done; }
reboots() { cat /run/systemctl.log 2>/dev/null | grep -c reboot || true; }
$2
SCRIPT
  run unshare --mount --propagation private bash "$scratch/system"
}

# Host keys of every type, RSA and ECDSA of other sizes than ssh-keygen's
# own, with a host certificate.
make_keys='
ssh-keygen -q -t rsa -b 4096 -N "" -f /etc/ssh/ssh_host_rsa_key
ssh-keygen -q -t ecdsa -b 384 -N "" -f /etc/ssh/ssh_host_ecdsa_key
ssh-keygen -q -t ed25519 -N "" -f /etc/ssh/ssh_host_ed25519_key
ssh-keygen -q -t ed25519 -N "" -f /run/ca
ssh-keygen -q -s /run/ca -I clone -h /etc/ssh/ssh_host_ed25519_key.pub
'

@test "identity: a clone's host keys are made anew, of the same types and sizes, and the certificate said" {
  system lasting "$make_keys"'
  echo '"$derived"' >/etc/machine-id
  printf "bound\nthe initramfs gave it\n" >/run/piuid-boot.record
  mkdir /run/piuid-boot && mv /run/piuid-boot.record /run/piuid-boot/record
  before=$(keys)
  identity
  echo "sizes: $(keys | awk "{ print \$1, \$2 }" | paste -sd" ")"
  echo "kept: $(comm -12 <(keys | sort) <(sort <<<"$before") | grep -c . || true)"
  echo "record: $(cat /var/lib/piuid/host-keys)"
  echo "reboots: $(reboots)"
  identity | sed "s/^/again: /"'
  assert_success
  assert_line "sizes: (ECDSA) 384 (ED25519) 256 (RSA) 4096"
  assert_line "kept: 0"
  assert_line "reboots: 0"
  assert_line "record: $uid"
  assert_line "the initramfs: the initramfs gave it"
  assert_line --regexp '^the ssh host keys were not made on this board, .*: made new ones for board '"$uid"' \(ecdsa 384 ed25519 rsa 4096\)$'
  assert_line "the host certificate /etc/ssh/ssh_host_ed25519_key-cert.pub no longer matches its new key: have the key's new public half signed"
  # The record holds: the next boot makes none.
  refute_line --partial "again: the ssh host keys"
}

@test "identity: a run cut short after the machine-id leaves no record: the next makes the keys, and its leftovers go" {
  system lasting "$make_keys"'
  echo '"$derived"' >/etc/machine-id
  mkdir /etc/ssh/piuid-keys.cut000 && echo cut >/etc/ssh/piuid-keys.cut000/ssh_host_ed25519_key
  before=$(keys)
  identity
  echo "kept: $(comm -12 <(keys | sort) <(sort <<<"$before") | grep -c . || true)"
  echo "leftovers: $(ls -d /etc/ssh/piuid-keys.* 2>/dev/null || echo none)"
  echo "reboots: $(reboots)"'
  assert_success
  assert_line "kept: 0"
  assert_line "leftovers: none"
  assert_line "reboots: 0"
}

@test "identity: where no initramfs served, an /etc/machine-id that cannot be written leaves no record and no reboot, and is written once it can be" {
  system lasting '
  cp /etc/machine-id /run/bound-id
  mount --bind /run/bound-id /etc/machine-id
  mount -o remount,bind,ro /etc/machine-id
  identity
  echo "record: $(cat /var/lib/piuid/machine-id 2>/dev/null || echo none); reboots: $(reboots)"
  identity | sed "s/^/second: /"
  umount /etc/machine-id
  identity | sed "s/^/writable: /"
  echo "machine-id: $(cat /etc/machine-id); record: $(cat /var/lib/piuid/machine-id); reboots: $(reboots)"'
  assert_success
  assert_line "record: none; reboots: 0"
  assert_line "machine-id: $derived; record: $derived; reboots: 1"
  assert_line --regexp "^the machine-id $clone_id is not board $uid's \\($derived\\), and no initramfs gave this boot .*; /etc/machine-id \\(/etc/machine-id\\) cannot be written \\(.*\\): leaving the machine-id and the boot as they are$"
  assert_line --regexp "^second: the machine-id $clone_id is not board $uid's .* cannot be written"
  assert_line --regexp "^writable: the machine-id $clone_id was not board $uid's, .*: wrote $derived to /etc/machine-id, and rebooting once so that every service starts with it$"
}

@test "identity: a symlinked /etc/machine-id is written through its link, mode 0444, and the boot after says what the boot before did" {
  system lasting "$make_keys"'
  mkdir /etc/identity && mv /etc/machine-id /etc/identity/machine-id && ln -s identity/machine-id /etc/machine-id
  identity
  echo "link: $(readlink /etc/machine-id); $(stat -L -c %a /etc/machine-id); $(cat /etc/machine-id); reboots: $(reboots)"
  identity | sed "s/^/after the reboot: /"
  echo "sizes: $(keys | awk "{ print \$1, \$2 }" | paste -sd" ")"
  echo "records: $(ls /var/lib/piuid | paste -sd" " | grep . || echo none)"'
  assert_success
  assert_line "link: identity/machine-id; 444; $derived; reboots: 1"
  assert_line "sizes: (ECDSA) 384 (ED25519) 256 (RSA) 4096"
  assert_line --regexp "^after the reboot: the boot before wrote board $uid's machine-id $derived to /etc/machine-id and rebooted once for it: no initramfs gave this boot .*$"
  assert_line "records: host-keys"
}

@test "identity: on a root whose writes do not outlive the boot, no reboot and no keys, said" {
  system volatile "$make_keys"'
  before=$(keys)
  identity
  echo "machine-id: $(cat /etc/machine-id); kept: $(comm -12 <(keys | sort) <(sort <<<"$before") | grep -c .); reboots: $(reboots)"
  echo "records: $(ls /var/lib/piuid | paste -sd" " | grep . || echo none)"'
  assert_success
  assert_line "machine-id: $clone_id; kept: 3; reboots: 0"
  assert_line "records: none"
  assert_line --regexp "^the machine-id is $clone_id, not $derived, board $uid's, and no initramfs gave this boot .*; the root's writes do not outlive the boot, so a reboot would not change it: leaving it as it is, without a reboot$"
  assert_line --regexp "^the ssh host keys were not made on this board, .*, but the root's writes do not outlive the boot: no new keys; every boot has the card's$"
}

# Each case: what the root's /etc/machine-id holds (- for no file, empty,
# link for a link to the clone's id), whether piuid-identity.service is on,
# the word of the record, the machine-id that /etc/machine-id then gives, and
# what the card's own file holds under it.
@test "initramfs: the board's id bound over another, and left alone where it is the board's, a first boot's, or the switch is off" {
  while read -r holds on word gives card; do
    system lasting '
    case '"$holds"' in
    -) rm /etc/machine-id ;;
    empty) : >/etc/machine-id ;;
    link) mkdir /etc/identity && mv /etc/machine-id /etc/identity/machine-id && ln -s identity/machine-id /etc/machine-id ;;
    *) echo '"$holds"' >/etc/machine-id ;;
    esac
    mkdir -p /etc/systemd/system/sysinit.target.wants
    rm -f /etc/systemd/system/sysinit.target.wants/piuid-identity.service
    [[ '"$on"' == off ]] || ln -s /lib/systemd/system/piuid-identity.service /etc/systemd/system/sysinit.target.wants/
    bottom | sed "s/^/log: /"
    echo "word: $(sed -n 1p /run/piuid-boot/record)"
    echo "gives: $(cat /etc/machine-id 2>/dev/null || echo -)"
    held=$(umount /etc/machine-id 2>/dev/null; cat /etc/machine-id 2>/dev/null || echo -)
    echo "card: ${held:-empty}"'
    assert_success
    assert_line "word: $word"
    assert_line "gives: $gives"
    assert_line "card: $card"
    assert_line --regexp "^log: <[45]>piuid-initramfs: "
  done <<EOF_CASES
$clone_id      on   bound  $derived        $clone_id
empty          on   bound  $derived        empty
link           on   bound  $derived        $clone_id
$derived       on   same   $derived        $derived
uninitialized  on   kept   uninitialized  uninitialized
-              on   kept   -              -
$clone_id      off  off    $clone_id       $clone_id
EOF_CASES
}

@test "initramfs: where the board has no UID of its own, the id is left and the reason said" {
  printf '#!/bin/sh\necho "piuid: no serial number"\nexit 1\n' >"$fakes/piuid"
  system lasting '
  mkdir -p /etc/systemd/system/sysinit.target.wants
  ln -sf /lib/systemd/system/piuid-identity.service /etc/systemd/system/sysinit.target.wants/
  bottom
  echo "word: $(sed -n 1p /run/piuid-boot/record); gives: $(cat /etc/machine-id)"'
  assert_success
  assert_line --regexp '^<4>piuid-initramfs: no UID of the board.s own \(piuid failed with status 1: piuid: no serial number\): the machine-id is left as it is$'
  assert_line "word: failed; gives: $clone_id"
}

@test "identity: a damaged host-keys record is said to be so, taken for none and replaced" {
  system lasting "$make_keys"'
  echo '"$derived"' >/etc/machine-id
  ln -s /etc/hostname /var/lib/piuid/host-keys
  before=$(keys)
  identity
  echo "kept: $(comm -12 <(keys | sort) <(sort <<<"$before") | grep -c . || true)"
  echo "record: $(stat -c %F /var/lib/piuid/host-keys): $(cat /var/lib/piuid/host-keys)"'
  assert_success
  assert_line "kept: 0"
  assert_line "record: regular file: $uid"
  assert_line --regexp "^/var/lib/piuid/host-keys is damaged \\(a symbolic link to /etc/hostname, not a file\\): it is taken for none, and replaced where it is written$"
}
