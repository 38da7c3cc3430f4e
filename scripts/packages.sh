# The Debian 12 packages the build, the tests and the benchmarks need.
# Sourced by setup.sh (which installs what is missing) and by check-setup.

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev
  libmpfr-dev libgmp-dev libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils fonts-dejavu-core openssl clang-format strace
  python3
  xvfb openbox fluxbox libxcb1-dev libxcb-xtest0-dev
)
