#!/bin/bash
# Installs, as root with apt-get, only the packages that are missing.
set -euo pipefail
pkgs=(build-essential cmake pkg-config libsqlite3-dev libncurses-dev libgtest-dev libgmock-dev
      libbenchmark-dev tmux ncurses-base)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Asennetaan puuttuvat paketit: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Paketit puuttuvat; asenna ne pääkäyttäjänä: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
