# Installs what is missing on a Debian 12 machine, then configures and builds.
# Sourced by the scripts; KODARIX_PACKAGES lists what a script needs beyond the build,
# KODARIX_TARGETS what to build (everything when empty).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# What every build needs: the tools, Qt and Qt Linguist's tools, and the fonts and Dutch
# texts the windows use.
build_packages="cmake ninja-build g++ pkg-config libminiupnpc-dev libnatpmp-dev qt6-base-dev qt6-multimedia-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core qt6-translations-l10n fonts-wine fonts-liberation2"

missing=()
for package in ${build_packages} ${KODARIX_PACKAGES:-}; do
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
