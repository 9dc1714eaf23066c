#!/usr/bin/env bash
# Builds Morvella and runs every test headless: the plain Release build in
# build/, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
MORVELLA_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$MORVELLA_ROOT/tools/setup.sh"
jobs=$(nproc)

morvella_install_packages "${MORVELLA_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen

echo "== Release build and tests (build/)"
morvella_configure build -DCMAKE_BUILD_TYPE=Release
cmake --build "$MORVELLA_ROOT/build" -j "$jobs"
ctest --test-dir "$MORVELLA_ROOT/build" --output-on-failure -j "$jobs"

echo "== Sanitizer build and tests (build-asan/)"
morvella_configure build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVELLA_SANITIZE=ON -DMORVELLA_BENCH=OFF
cmake --build "$MORVELLA_ROOT/build-asan" -j "$jobs"
# Leaks inside the system's font and display libraries are theirs, not ours.
# The suppressions' path is quoted: a folder name may hold a space or a colon.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=\"$MORVELLA_ROOT/tools/lsan.supp\":print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$MORVELLA_ROOT/build-asan" --output-on-failure -j "$jobs"

echo "== Fuzz targets (build-fuzz/), 10 s each"
morvella_configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVELLA_FUZZ=ON -DMORVELLA_TESTS=OFF -DMORVELLA_BENCH=OFF
cmake --build "$MORVELLA_ROOT/build-fuzz" -j "$jobs" --target fuzz_ini fuzz_topscores
# Each fuzzer writes what it finds into a throwaway folder, so the committed
# seed corpus never grows; a finding fails the run and is kept in build-fuzz/.
fuzz_work=$(mktemp -d)
trap 'rm -rf "$fuzz_work"' EXIT
for target in ini topscores; do
  mkdir -p "$fuzz_work/$target"
  "$MORVELLA_ROOT/build-fuzz/tests/fuzz/fuzz_$target" -max_total_time=10 -timeout=10 -print_final_stats=0 \
    -artifact_prefix="$MORVELLA_ROOT/build-fuzz/" "$fuzz_work/$target" "$MORVELLA_ROOT/tests/fuzz/corpus/$target" 2>"$fuzz_work/$target.log" ||
    { cat "$fuzz_work/$target.log"; exit 1; }
  echo "fuzz_$target: $(tail -n 1 "$fuzz_work/$target.log")"
done

echo "== All tests passed"
