# Installs the Debian packages the build and the tests need, when missing.
# Sourced by scripts/test and scripts/play.
halvane_packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  tcl8.6-dev libtinyxml-dev zlib1g-dev libminizip-dev libsqlite3-dev
  libsdl2-dev libgl-dev libegl-dev libstb-dev uuid-dev libode-dev libfreetype-dev libfontconfig-dev fonts-liberation
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  xvfb xauth xdotool x11-utils imagemagick zip python3 time
)

halvane_install_deps() {
  local missing=()
  local p
  for p in "${halvane_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

halvane_ccache_env() {
  # A fresh clone in another folder reuses the cache.
  export CCACHE_BASEDIR="$1"
  export CCACHE_NOHASHDIR=1
  # the test, plain and release builds take about 1.2 GB of it together
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-2G}
  # the test binaries use precompiled headers
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
}

# Configures a build folder: the first time with CMake's own lines as
# progress (it takes a minute or so), later quietly. Arguments after the
# folder go to CMake.
halvane_configure() {
  local root="$1" build="$2"
  shift 2
  if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
  else
    echo "Configuring $build (the first time takes a minute or so)..."
    cmake -S "$root" -B "$build" -G Ninja "$@"
    echo "Building..."
  fi
}
