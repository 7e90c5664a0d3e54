# Sourced by the build scripts. Compiler cache entries hold paths relative to the checkout and
# leave the build folder out of their key, so any clone reuses them (its debug information then
# names the folder of the clone that filled the entry). The cache keeps the three builds.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-15G}"
