# Sourced by the run and test scripts: installs the Debian packages named in
# $@ that are missing. Needs root; otherwise prints the exact command.
tavolet_install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run as root:" >&2
        echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

TAVOLET_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-l10n-tools qt6-translations-l10n libqt6svg6 qt6-svg-dev libjpeg-dev libpng-dev zlib1g-dev libheif-dev libjxl-dev libwebp-dev liblcms2-dev qt6-image-formats-plugins fonts-dejavu-core)
