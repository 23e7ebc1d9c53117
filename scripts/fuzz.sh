#!/bin/sh
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/, and runs each for FUZZ_SECONDS (60 unless told) from its seed corpus in
# fuzz/corpus/. Table indexes are checked by the library's assertions. New inputs stay in
# build-fuzz/; an input that fails is kept there too.
# Exits non-zero when any target reports a fault.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
TARGETS="portfolio_file portfolio_csv net_worth_file pictures key_decoder csv"

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNESTEGG_FUZZ=ON -DNESTEGG_TESTS=OFF -DNESTEGG_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
for t in $TARGETS; do set -- "$@" "fuzz_$t"; done
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$@" >"$BUILD_DIR/build.log" 2>&1 || {
    cat "$BUILD_DIR/build.log"
    exit 1
}

# The targets run side by side, each with its own log; the summary reads the logs.
for t in $TARGETS; do
    work="$BUILD_DIR/fuzz-run/$t"
    mkdir -p "$work/corpus"
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$BUILD_DIR/fuzz/fuzz_$t" "$work/corpus" "fuzz/corpus/$t" \
        -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/" >"$work/log" 2>&1 &
    eval "pid_$t=$!"
done

failed=0
passed=0
for t in $TARGETS; do
    work="$BUILD_DIR/fuzz-run/$t"
    status=0
    eval "wait \$pid_$t" || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
    if [ "$status" -eq 0 ]; then
        echo "fuzz_$t: ${runs:-?} executions in ${SECONDS_EACH} s, no fault"
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "fuzz_$t: FAULT after ${runs:-?} executions (status $status); log $work/log:"
        grep -E "ERROR|check failed|runtime error|SUMMARY|Test unit written" "$work/log" | head -n 20
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
