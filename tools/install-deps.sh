#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test or --bench, testing
# or measuring) needs; only the missing ones, and says which. Safe to run again.
set -euo pipefail

packages=(g++ make cmake pkg-config libglew-dev freeglut3-dev libgl1-mesa-dev libglu1-mesa-dev
          libgl1-mesa-dri libbenchmark-dev libgtest-dev libx11-dev libxext-dev)
case ${1:-} in
    --test) packages+=(xvfb xdotool x11-utils x11-apps time) ;;
    --bench) packages+=(xvfb xdotool x11-utils x11-apps time python3) ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing Debian packages: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
