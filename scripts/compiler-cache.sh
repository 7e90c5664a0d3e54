# Sourced by the build scripts. Compiler cache entries hold paths relative to the checkout and
# leave the build folder out of their key, so any clone reuses them (its debug information then
# names the folder of the clone that filled the entry). The cache keeps the three builds.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-15G}"
# The size goes into the cache's own configuration as well: a compile run without this script
# would otherwise trim the cache to the compiler cache's default of 5 GB.
if command -v ccache >/dev/null; then
  ccache --max-size "${CCACHE_MAXSIZE}" >/dev/null
fi
