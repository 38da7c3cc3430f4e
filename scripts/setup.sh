# Shared by scripts/run, scripts/test and scripts/bench: installs the Debian
# packages the build needs when any is missing, then configures and builds.
# Sourced, not run.

set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${ABACOR_BUILD_DIR:-$ROOT/build}"

source "$ROOT/scripts/packages.sh"

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

options=()
command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# ABACOR_SANITIZE=1 (scripts/test --sanitize): the sanitizer build.
[ -n "${ABACOR_SANITIZE:-}" ] && options+=(-DABACOR_SANITIZE=ON)
# The layer check reads CMake's file API reply; CMake answers only a query
# that is there when the configure starts.
query="$BUILD/.cmake/api/v1/query/client-abacor/codemodel-v2"
if [ ! -f "$BUILD/build.ninja" ]; then
  mkdir -p "$(dirname "$query")" && touch "$query"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
elif [ ! -f "$query" ]; then
  mkdir -p "$(dirname "$query")" && touch "$query"
  cmake "$BUILD"
fi
cmake --build "$BUILD" --parallel "${ABACOR_JOBS:-$(nproc)}"
