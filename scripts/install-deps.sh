#!/usr/bin/env bash
# Installs the Debian packages that building, showing and testing Brellow
# need, only those not yet installed. Runs as root, or as a user with sudo.
set -euo pipefail

packages=(
    # Builds: the native and the 32-bit Windows cross compilers.
    cmake make g++ g++-mingw-w64-i686
    # Runs the Windows program and its tests. Wine finds the monitors
    # through the 32-bit XRandR library, which is only its recommendation.
    wine wine32:i386 libxrandr2:i386
    # A virtual display, its tools, and screenshots.
    xvfb x11-xserver-utils x11-utils imagemagick
    # A display of two monitors for the desktop tests (laid out with xrandr,
    # of x11-xserver-utils).
    xserver-xorg-core xserver-xorg-video-dummy
    # Desktop tests: Xlib with the test and shape extensions.
    libx11-dev libxtst-dev libxext-dev
    # Unit tests, benchmarks and their peers.
    googletest libgtest-dev libbenchmark-dev libstb-dev libsdl2-dev
    # Fuzzing: clang with its libFuzzer runtime.
    clang libclang-rt-14-dev
    # The second Windows build: that clang with the LLVM linker, on the
    # cross compiler's headers and libraries.
    lld
    # Scripts, the executable check, peak memory.
    python3 python3-pefile time
)

is_installed() {
    dpkg -s "$1" 2>/dev/null | grep -q '^Status: install ok installed'
}

missing=()
for package in "${packages[@]}"; do
    is_installed "$package" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: everything is installed"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "install-deps: missing ${missing[*]}; run this as root or install sudo" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
for package in "${missing[@]}"; do
    if [[ $package == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${as_root[@]}" dpkg --add-architecture i386
        break
    fi
done

apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q --no-install-recommends -o DPkg::Lock::Timeout=300)
"${apt_get[@]}" update
"${apt_get[@]}" install "${missing[@]}"
