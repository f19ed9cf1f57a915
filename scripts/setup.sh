# Installs what is missing on a Debian 12 machine, then configures and builds.
# Sourced by scripts/run and scripts/test; KODARIX_PACKAGES lists the packages needed,
# KODARIX_TARGETS what to build (everything when empty).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

missing=()
for package in ${KODARIX_PACKAGES}; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if ((${#missing[@]})); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build ${KODARIX_TARGETS:+--target ${KODARIX_TARGETS}}
