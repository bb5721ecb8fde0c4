#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (ASan + UBSan) in build-fuzz/ and fuzzes each for a
# fixed time: FUZZ_SECONDS (default 30) each, or only the targets named as arguments.
# New inputs go to build-fuzz/corpus/NAME (seeded from fuzz/corpus/NAME); a crasher is written
# to build-fuzz/crashes/NAME and fails the run (the hub's targets log every request: each log
# keeps its last lines): keep it in fuzz/crashes/NAME with its fix, where
# the normal test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(sed -n 's/^caseroll_fuzz_target(\([a-z_]*\).*/\1/p' fuzz/CMakeLists.txt))
fi
# The libraries the targets link get the sanitizers and libFuzzer's coverage too. Clang 14
# cannot build a coroutine with UBSan's function check ("Cannot represent a difference across
# sections"), so that one check is left out.
sanitizers="-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=all"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCASEROLL_FUZZ=ON -DCASEROLL_BUILD_TESTS=OFF -DCASEROLL_BUILD_BENCH=OFF \
  -DCASEROLL_BUILD_SDL=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" > /dev/null
cmake --build build-fuzz -j "${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}" $(printf -- '--target fuzz_%s ' "${targets[@]}")
status=0
for name in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/crashes/$name"
  echo "fuzzing $name for ${seconds}s"
  if ! "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/crashes/$name/" "build-fuzz/corpus/$name" "fuzz/corpus/$name" \
      2>&1 | tail -n 3000 > "build-fuzz/$name.log"; then
    tail -40 "build-fuzz/$name.log"
    echo "fuzz_$name found a fault: see build-fuzz/crashes/$name/"
    status=1
  else
    grep -E '^stat::number_of_executed_units' "build-fuzz/$name.log" || true
  fi
done
exit $status
