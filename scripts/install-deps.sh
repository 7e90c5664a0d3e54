#!/usr/bin/env bash
# Installs every Debian 12 package the project builds, tests or runs with.
# Idempotent: asks dpkg first and runs apt only when something is missing.
set -euo pipefail

packages=(
  # Compilers and build programs
  g++ cmake ninja-build ccache pkg-config
  # UI, event loop, HTTP, websockets, images, PDF writing
  qt6-base-dev qt6-websockets-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
  # The smoke tests close the program's window on their own X server, as a window manager does,
  # and pick its tray menu's Exit in a system tray
  libxcb1-dev trayer xdotool
  # The keyboard page reads the lock keys' state from the X server (XKB, in Xlib)
  libx11-dev
  # Coroutines on the UI thread
  qcoro-qt6-dev
  # Encrypted databases, and the regular expressions of their REGEXP operator
  libsqlcipher-dev libpcre2-dev
  # JSON with ordered keys
  nlohmann-json3-dev
  # Crypto
  libssl-dev
  # Note-file library (PNG files through libpng and JPEG covers through libjpeg: Debian's OpenCV
  # imgcodecs loads the plain libsqlite3)
  libopencv-core-dev libopencv-imgproc-dev libpng-dev libjpeg-dev liblz4-dev zlib1g-dev libgoogle-glog-dev
  # PDF and EPUB engines
  libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev libjpeg-dev libharfbuzz-dev libfreetype-dev
  # Text codec
  libicu-dev libuchardet-dev icu-devtools libjs-text-encoding
  # Phone numbers
  libphonenumber-dev
  # Zip archives
  libzip-dev
  # Time-based session ids of the file sync
  uuid-dev
  # Photo text recognition: the recogniser's data for the latin, chinese, devanagari, japanese and
  # korean scripts
  libtesseract-dev tesseract-ocr-eng tesseract-ocr-chi-sim tesseract-ocr-hin tesseract-ocr-jpn tesseract-ocr-kor
  # The camera of the photo capture page
  qt6-multimedia-dev
  # EXIF blocks of the avatar crop's test pictures
  libexif-dev
  # Tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # libFuzzer targets of the note library, built with clang (the fuzz preset)
  clang-16 libclang-rt-16-dev
  # The Windows form of the plain C++ parts (the win64 preset): the mingw-w64 cross compiler, and
  # wine64, which runs their tests (GoogleTest comes from libgtest-dev's sources); the window
  # tests run in a display of xvfb-run's, which needs xauth
  g++-mingw-w64-x86-64 wine64 xauth
  # Programs the tests and benchmarks call
  openssl sqlcipher sqlite3 unzip tzdata xvfb curl
  # The upload benchmark's baseline: the same multipart upload by rclone
  rclone
  # MuPDF's own renderer, the reference of the PDF engine's rendering tests
  mupdf-tools
  # The independent check of every PDF the engine writes
  qpdf
  # The tablet link's discovery test runs in a network namespace of its own (unshare, ip); its
  # upload test compares with the system's GB 18030 converter (iconv, in libc-bin)
  util-linux iproute2 libc-bin
  # Chinese, Japanese and Korean glyphs in the screenshots of the screens that show such text;
  # with the others, the fonts the knowledge base's PDF export reads from their installed files
  fonts-noto-cjk fonts-noto-core fonts-noto-extra fonts-noto-color-emoji
)

# One query for every package: a start of the program on a built tree waits for this.
declare -A installed=()
while read -r package status; do
  [ "$status" = installed ] && installed["$package"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  [ -n "${installed[$package]:-}" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
