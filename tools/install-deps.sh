# Installs the Debian packages the build needs, only those that are missing. Sourced by run.sh and test.sh.

CORVEL_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    zlib1g-dev libogg-dev libvorbis-dev libsdl2-dev
    libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
    libavformat-dev libavcodec-dev libswscale-dev libswresample-dev
    libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
    clang libclang-rt-dev
    xvfb xdotool xfonts-base
)

corvel_install_deps() {
    # One query for the whole list: a start with everything installed should cost nothing noticeable.
    local installed missing=() pkg
    installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${CORVEL_PACKAGES[@]}" 2>/dev/null |
        awk '$1 == "ii" { print $2 }') || true
    for pkg in "${CORVEL_PACKAGES[@]}"; do
        grep -qxF "$pkg" <<<"$installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
