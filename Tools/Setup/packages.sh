#!/usr/bin/env bash
# Installs those of the build's Debian packages that are missing.
set -euo pipefail
source "$(dirname "$0")/common.sh"

packages=(
    cmake ninja-build ccache clang-format python3 python3-pil python3-reportlab dpkg-dev antlr3 googletest
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
    wine wine64 fonts-wine fonts-liberation xvfb xauth libgl1 libgl1-mesa-dri
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)

command -v dpkg-query >/dev/null || fail "the build needs Debian 12"
installed=$(dpkg-query -W -f '${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    grep -qxF "$package installed" <<<"$installed" || missing+=("$package")
done
[ ${#missing[@]} != 0 ] || exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" = 0 ] || as_root=(sudo "${as_root[@]}")
mkdir -p "$cache_dir"
log=$cache_dir/packages.log
say "Installing ${missing[*]}"
# A third party's source that cannot be reached fails the update without harming the install.
"${as_root[@]}" apt-get -qq update >"$log" 2>&1 || true
"${as_root[@]}" apt-get -qq -y -o DPkg::Lock::Timeout=600 install --no-install-recommends "${missing[@]}" \
    >>"$log" 2>&1 || fail "could not install ${missing[*]}: $(tail -n 1 "$log") (the whole log is $log)"
