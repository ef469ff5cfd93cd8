#!/usr/bin/env bash
# Builds everything but the windows with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs those tests (the engine's quick-path sweep and kelvaro-cli's runs included),
# then with ThreadSanitizer the engine's tests and the window tests whose renders run
# on threads of their own. A report fails the run.
# Usage: bash scripts/sanitize.sh [asan|tsan]...   (both when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
suppressions="$(pwd)/tests/sanitizers"  # faults inside libraries we do not build

configure() {  # build-dir sanitizers
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARO_SANITIZE="$2" \
        -DKELVARO_BUILD_UI=OFF -DKELVARO_BUILD_BENCH=OFF >/dev/null
}

asan() {
    configure build-asan address,undefined
    cmake --build build-asan -j "$jobs"
    # handle_segv=0: the tests' misbehaving decode helper crashes on purpose and must
    # die of the signal at once, as it would without the sanitizer.
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:handle_segv=0:suppressions=$suppressions/asan.supp" \
        LSAN_OPTIONS="suppressions=$suppressions/lsan.supp" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 1500
}

tsan() {
    local windows=(RenderWhileWorkingTest PreviewRefreshTest ZoomViewTest)
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARO_SANITIZE=thread \
        -DKELVARO_BUILD_UI=ON -DKELVARO_BUILD_BENCH=OFF >/dev/null
    cmake --build build-tsan -j "$jobs" --target engine_tests kelvaro-decode "${windows[@]}"
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"
    # The sweep is the same code on one thread at a time; the threaded passes are the rest.
    build-tsan/tests/engine_tests --gtest_filter='-QuickPathSweep.*'
    for test in "${windows[@]}"; do build-tsan/tests/"$test"; done
}

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(asan tsan)
for step in "${steps[@]}"; do
    case "$step" in
        asan) asan ;;
        tsan) tsan ;;
        *) echo "sanitize.sh: unknown step '$step' (asan or tsan)" >&2; exit 2 ;;
    esac
done
