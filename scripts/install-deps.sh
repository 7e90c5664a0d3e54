#!/usr/bin/env bash
# Installs every Debian 12 package the project builds, tests or runs with.
# Idempotent: asks dpkg first and runs apt only when something is missing.
set -euo pipefail

packages=(
  # Compilers and build programs
  g++ cmake ninja-build ccache pkg-config
  # UI, event loop, HTTP, websockets, images, PDF writing
  qt6-base-dev qt6-websockets-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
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
  # Photo text recognition
  libtesseract-dev tesseract-ocr-eng tesseract-ocr-chi-sim
  # Tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # libFuzzer targets of the note library, built with clang (the fuzz preset)
  clang-16 libclang-rt-16-dev
  # Programs the tests and benchmarks call
  openssl sqlcipher sqlite3 unzip tzdata xvfb curl
  # The upload benchmark's baseline: the same multipart upload by rclone
  rclone
  # MuPDF's own renderer, the reference of the PDF engine's rendering tests
  mupdf-tools
  # The independent check of every PDF the engine writes
  qpdf
  # Chinese, Japanese and Korean glyphs in the screenshots of the screens that show such text
  fonts-noto-cjk
)

missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Real protocol peers for the tests (npm packages pinned in tests/peers/package-lock.json).
# A Node.js already on PATH serves; otherwise Debian's nodejs and npm are installed. npm ci
# runs again whenever the lock changed since the last install (its hash is kept in
# node_modules).
peers="$(cd "$(dirname "$0")/.." && pwd)/tests/peers"
stamp="$peers/node_modules/.package-lock.sha256"
lock_hash="$(sha256sum "$peers/package-lock.json" | cut -d' ' -f1)"
if [ ! -d "$peers/node_modules" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$lock_hash" ]; then
  if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends nodejs npm
  fi
  (cd "$peers" && npm ci --no-audit --no-fund)
  echo "$lock_hash" > "$stamp"
fi
