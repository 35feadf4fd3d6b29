#!/usr/bin/env bash
# Builds the Debian package from a build folder, installs it with apt (which brings in what it
# depends on), checks what it put on the machine and that the installed program starts, and
# removes it again, also when a check fails.
# Usage: package_install.sh BUILD_DIR VERSION
set -euo pipefail

build_dir="$1"
version="$2"
skip=77
package=velmora-player

if ! command -v apt-get >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "SKIP: building and installing a Debian package needs apt-get and dpkg-dev"
  exit "$skip"
fi
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "SKIP: installing a package needs root or sudo without a password"
  exit "$skip"
fi
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q
         -o DPkg::Lock::Timeout=300)

work="$(mktemp -d)"
# apt reads a local package as its own unprivileged user.
chmod 755 "$work"
player=""
installed=0
remove_package() {
  if [ "$installed" -eq 1 ]; then
    "${apt_get[@]}" purge "$package" >"$work/purge.log" 2>&1 ||
      { echo "FAIL: could not remove $package:"; cat "$work/purge.log"; return 1; }
    installed=0
  fi
}
finish() {
  local status=$?
  if [ -n "$player" ]; then kill "$player" 2>/dev/null || true; fi
  remove_package || status=1
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT

# 1. The package, with what it holds.
if ! cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb="$work/${package}_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: cpack made no $deb"; cat "$work/cpack.log"; exit 1; }

expected="./usr/bin/velmora-player -> ../lib/velmora-player/velmora-player
./usr/lib/velmora-player/libvelmora-vlcbridge.so
./usr/lib/velmora-player/velmora-player
./usr/share/applications/velmora-player.desktop
./usr/share/icons/hicolor/scalable/apps/velmora-player.svg"
# Files and links only; tests, benchmarks and tools must not be among them.
actual="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' | sort)"
if [ "$actual" != "$expected" ]; then
  printf 'FAIL: the package holds\n%s\nexpected\n%s\n' "$actual" "$expected"
  exit 1
fi
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libmpv2 vlc-plugin-base libvlc5 qml6-module-qtquick-controls libqt6quick6; do
  case ", $depends," in
    *", $needed"[\ ,]*) ;;
    *) echo "FAIL: Depends lacks $needed: $depends"; exit 1 ;;
  esac
done

# 2. Installed by apt. Other build folders on this machine run this test too: one at a time.
lock=/tmp/velmora-package-test.lock
(umask 000 && : >>"$lock") 2>/dev/null || true
exec 9<"$lock"
flock -w 300 9 || { echo "FAIL: another package test holds $lock"; exit 1; }
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
  echo "note: replacing the $package that was installed (it is removed at the end)"
fi
installed=1
if ! "${apt_get[@]}" install --reinstall "$deb" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  exit 1
fi

# 3. The installed program: its version without a display, then a first start from an empty
# data folder up to the first screen, which needs both engines found through the installed
# layout (the bridge beside the link's target) and the Qt Quick modules the package depends on.
out="$(/usr/bin/velmora-player --version)"
if [ "$out" != "VelMora Player $version" ]; then
  echo "FAIL: --version printed '$out', expected 'VelMora Player $version'"
  exit 1
fi
mkdir -m 700 "$work/home" "$work/runtime"
first_screen="showing the sign-in screen"
env -u LIBMPV_LIBRARY_PATH QT_QPA_PLATFORM=offscreen HOME="$work/home" \
  XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
  XDG_CACHE_HOME="$work/home/cache" XDG_RUNTIME_DIR="$work/runtime" \
  /usr/bin/velmora-player >"$work/run.log" 2>&1 &
player=$!
for _ in $(seq 600); do
  grep -q "$first_screen" "$work/run.log" && break
  kill -0 "$player" 2>/dev/null || break
  sleep 0.1
done
kill "$player" 2>/dev/null || true
wait "$player" 2>/dev/null || true
player=""
for line in "libmpv loaded from" "libVLC bridge loaded" "$first_screen"; do
  if ! grep -q "$line" "$work/run.log"; then
    echo "FAIL: the installed program did not log '$line':"
    cat "$work/run.log"
    exit 1
  fi
done

# 4. Removed without a trace.
remove_package
if [ -e /usr/bin/velmora-player ] || [ -e /usr/lib/velmora-player ]; then
  echo "FAIL: files of $package are left after its removal"
  exit 1
fi
echo "package $(basename "$deb") installed, started and removed"
