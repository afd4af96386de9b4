#!/usr/bin/env bash
# make_guest.sh CACHE
# Builds in CACHE a small Debian of the host's own release that boots to the
# Linux text console with gpm: CACHE/vmlinuz, CACHE/initrd.img and the raw
# disk CACHE/guest.img.  A guest built from the same version of this script
# and the agent is kept, so a rerun costs nothing.  On failure the last line
# on standard error says why, and the exit status is 1.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${1:?usage: make_guest.sh CACHE}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

fail() {
  echo "make_guest.sh: $*" >&2
  exit 1
}

[ "$(id -u)" = 0 ] || fail "building the guest needs root (debootstrap, chroot)"
for tool in debootstrap mke2fs chroot flock sha256sum; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done

. /etc/os-release
suite=${VERSION_CODENAME:-}
[ -n "$suite" ] || fail "/etc/os-release names no release (VERSION_CODENAME)"

# The mirror the host's apt already uses for its release, so that the guest
# comes from where the host's packages come from.
mirror() {
  local file uri suites
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    # Deb822 stanzas: the URIs of the stanza whose Suites name the release.
    uri=$(awk -v suite="$suite" '
      /^[ \t]*$/ { if (hit && uri != "") { print uri; exit } hit = 0; uri = "" ; next }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) hit = 1 }
      END { if (hit && uri != "") print uri }' "$file" | head -n 1)
    [ -n "$uri" ] && { echo "$uri"; return; }
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$file" ] || continue
    # One-line entries: deb [OPTIONS] URI SUITE COMPONENTS.
    uri=$(sed -e 's/\[[^]]*\]//' "$file" | awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2; exit }')
    [ -n "$uri" ] && { echo "$uri"; return; }
  done
}

# The packages: kbd brings openvt, udev the input devices gpm reads,
# libncursesw6 and libgpm2 what the editor links.
packages=linux-image-amd64,systemd-sysv,udev,kbd,gpm,libgpm2,libncursesw6,ncurses-base
# What the guest is made from: the packages decide the debootstrapped root,
# which is kept on its own; this script and the agent decide the rest.
root_key=$(echo "$suite $packages" | sha256sum | cut -d' ' -f1)
key=$( (echo "$root_key"; cat "$0" "$here/agent.sh") | sha256sum | cut -d' ' -f1)
exec 9>"$cache/lock"
flock 9
if [ -f "$cache/guest.ready" ] && [ "$(cat "$cache/guest.ready")" = "$key" ]; then
  exit 0
fi
rm -f "$cache/guest.ready" "$cache/guest.img"

root="$cache/root"
if ! [ -f "$cache/root.ready" ] || [ "$(cat "$cache/root.ready")" != "$root_key" ]; then
  rm -rf "$root" "$cache/root.ready"
  source_uri=$(mirror)
  [ -n "$source_uri" ] || fail "the host's apt sources name no mirror for $suite"
  echo "make_guest.sh: debootstrap $suite from the host's mirror into $root" >&2
  if ! debootstrap --variant=minbase --include="$packages" "$suite" "$root" "$source_uri" \
    >"$cache/debootstrap.log" 2>&1; then
    tail -n 5 "$cache/debootstrap.log" >&2
    fail "debootstrap failed (the whole log is $cache/debootstrap.log)"
  fi
  # Package caches are of no use to the guest and only cost image time.
  rm -rf "$root"/var/cache/apt/archives/*.deb "$root"/var/lib/apt/lists/*
  echo "$root_key" >"$cache/root.ready"
fi

# Each step below writes its files whole, so that it can run again on the
# kept root.
echo guest >"$root/etc/hostname"
: >"$root/etc/machine-id"
printf '/dev/vda / ext4 rw 0 1\n' >"$root/etc/fstab"

# gpm reads every mouse through mousedev; with no acceleration and 100 as
# the responsiveness, one mickey of qemu's PS/2 mouse is one column and two
# are one row, so that the host can place the pointer by counting.
cat >"$root/etc/gpm.conf" <<'EOF'
device=/dev/input/mice
responsiveness=100
repeat_type=none
type=exps2
append='-a 1'
sample_rate=
EOF

# tty1 is the editor's: no login prompt there.
ln -sf /dev/null "$root/etc/systemd/system/getty@tty1.service"
ln -sf /dev/null "$root/etc/systemd/system/autovt@tty1.service"

install -m 0755 "$here/agent.sh" "$root/usr/local/sbin/mme-agent"
cat >"$root/etc/systemd/system/mme-agent.service" <<'EOF'
[Unit]
Description=The test's command line on the virtio port
After=gpm.service systemd-udev-settle.service

[Service]
ExecStart=/usr/local/sbin/mme-agent
StandardInput=null
Restart=always

[Install]
WantedBy=multi-user.target
EOF
ln -sf /etc/systemd/system/mme-agent.service \
  "$root/etc/systemd/system/multi-user.target.wants/mme-agent.service"

# A small initrd: only what finds and mounts the virtio disk.
sed -i 's/^MODULES=.*/MODULES=list/' "$root/etc/initramfs-tools/initramfs.conf"
printf '%s\n' virtio_pci virtio_blk ext4 crc32c_generic >"$root/etc/initramfs-tools/modules"
version=$(basename "$(ls -d "$root"/lib/modules/* | sort -V | tail -n 1)")
rm -f "$root/boot/initrd.img-$version"
if ! chroot "$root" update-initramfs -c -k "$version" >"$cache/initramfs.log" 2>&1; then
  tail -n 5 "$cache/initramfs.log" >&2
  fail "update-initramfs failed in the guest"
fi
cp "$root/boot/vmlinuz-$version" "$cache/vmlinuz"
cp "$root/boot/initrd.img-$version" "$cache/initrd.img"

if ! mke2fs -q -t ext4 -E root_owner=0:0 -d "$root" "$cache/guest.img" 2G >"$cache/mke2fs.log" 2>&1; then
  cat "$cache/mke2fs.log" >&2
  fail "mke2fs could not make the guest's disk"
fi
echo "$key" >"$cache/guest.ready"
