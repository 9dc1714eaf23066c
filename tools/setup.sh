# Shared set-up of run.sh and test.sh: the Debian packages the game needs to
# build, test and run. Sourced, not run.

MORVELLA_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev libsdl2-mixer-dev libasound2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils x11-xserver-utils x11-xkb-utils imagemagick
  pulseaudio pulseaudio-utils
  openbox
  fonts-dejavu-core fonts-liberation2 libxkbcommon-dev
  libxcb1-dev
)

# Installs what is missing when we are root; otherwise names the one command to run.
morvella_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}

morvella_configure() {
  local folder=$1
  shift
  cmake -S "$MORVELLA_ROOT" -B "$MORVELLA_ROOT/$folder" "$@" >/dev/null
}
