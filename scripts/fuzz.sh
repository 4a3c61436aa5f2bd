#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) and fuzzes
# each for SECONDS (default 600), starting from its saved corpus. Any crash, leak, timeout or
# running out of memory fails the run; the input that did it is kept under
# $FUZZ_BUILD_DIR/findings/ and printed as hex.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 3600 plain_text_fuzz
# New inputs that reach further go to $FUZZ_BUILD_DIR/corpus/<target>/, never into the tree:
# copy the ones worth keeping into fuzz/<subsystem>/corpus/ by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
build=${FUZZ_BUILD_DIR:-build-fuzz}

scripts/deps.sh
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset fuzz -B "$build" "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzzers

findings="$build/findings"
mkdir -p "$findings"
failed=()
while IFS=$'\t' read -r name seeds_line; do
    [ -n "$name" ] || continue
    if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then
        continue
    fi
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    dirs=()
    IFS=$'\t' read -r -a seeds <<<"$seeds_line"
    for seed in "${seeds[@]}"; do
        if [ -d "$seed" ]; then
            dirs+=("$seed")
        elif [ -f "$seed" ]; then
            cp -f "$seed" "$corpus/"
        fi
    done
    echo "fuzz: $name for ${seconds}s" >&2
    log="$build/fuzz-$name.log"
    if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz/$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$findings/$name-" \
        "$corpus" "${dirs[@]}" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/fuzz: $name: /" >&2 || true
    else
        echo "fuzz: $name FAILED; the end of its log:" >&2
        tail -n 60 "$log" >&2
        for f in "$findings/$name"-*; do
            [ -f "$f" ] || continue
            echo "fuzz: input $f:" >&2
            od -A d -t x1 "$f" | head -n 20 >&2
        done
        failed+=("$name")
    fi
done <"$build/fuzz/targets.txt"

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: no findings" >&2
