#!/usr/bin/env bash
# On Debian, from a clean clone:
#   ./build.sh run    builds the optimised editor and starts it (make run)
#   ./build.sh test   builds with ASan and UBSan and runs every test, then builds
#                     every target optimised and runs the tests again (make test)
# First the Debian packages that this needs and that are missing are installed,
# with apt-get as root or through sudo that asks no password; without either,
# the one line to run as root (apt-get update && apt-get install ...) is
# printed instead.  Words after run or test go to make (JOBS=6, for instance).
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "Usage: ./build.sh run | test [MAKE ARGUMENTS]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
target=$1
shift

# Building: the compiler, CMake, make, ncursesw and libgpm (the Linux
# console's mouse).
packages=(g++ cmake make libncurses-dev libgpm-dev)
case "$target" in
  run) ;;
  # The tests: GoogleTest, tmux for the runs in a real terminal, groff and
  # man-db to render the manual pages, Google Benchmark for the optimised
  # build of every target, ncurses-term for the terminfo entries of the
  # terminals whose keys and modes are tested (st, mlterm); qemu, debootstrap
  # and e2fsprogs for the Linux console test, which boots a small Debian of
  # this release to its text console with gpm.
  test)
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux groff-base man-db ncurses-term
      qemu-system-x86 debootstrap e2fsprogs)
    ;;
  *) usage ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "./build.sh: this is not Debian; install what these Debian packages hold," >&2
  echo "then run make $target: ${packages[*]}" >&2
  exit 1
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null 2>&1 || ! sudo -n true 2>/dev/null; then
      echo "./build.sh: these Debian packages are missing: ${missing[*]}" >&2
      echo "Install them as root (or with sudo), then run ./build.sh $target again:" >&2
      # A minimal system or a container image may have empty package lists.
      echo "apt-get update && apt-get install ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "./build.sh: installing ${missing[*]}" >&2
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

exec make "$target" "$@"
