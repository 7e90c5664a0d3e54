# Packages found once for the whole build (all from Debian 12, see scripts/install-deps.sh).
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Concurrent WebSockets Svg)
find_package(QCoro6 0.8 REQUIRED COMPONENTS Core Network)
pkg_check_modules(libzip REQUIRED IMPORTED_TARGET libzip)
find_package(nlohmann_json 3 REQUIRED)
