#!/usr/bin/env bash
# Converts a large generated UTF-8 text file with `tarvellite-cli convert` to .rtf and to .txt
# (UTF-16LE), beside `iconv -f UTF-8 -t UTF-16LE` on the same file; prints each command's median
# wall and CPU time, the throughput of each and its peak memory against the input's size. The text is made
# here, in a temporary folder, and removed afterwards: Tamil and English lines of about 70
# characters, and the same text as a single line.
#
#   bench/cli/plain_text_convert_bench.sh [BUILD_DIR] [MEGABYTES] [RUNS]   (build 200 3)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
megabytes=${2:-200}
runs=${3:-3}
cli=$build/bin/tarvellite-cli
[ -x "$cli" ] || { echo "no $cli: build the target tarvellite-cli first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time) for the peak memory" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$megabytes" <<'PY'
import os, random, sys
work, megabytes = sys.argv[1], int(sys.argv[2])
random.seed(7)
words = ["வணக்கம்", "தமிழ்", "மொழி", "கணினி", "எழுத்து", "புத்தகம்", "the", "quick", "text",
         "file", "word", "processor", "café", "नमस्ते", "भाषा", "12", "2024,", "(note)"]
lines = []
for _ in range(4000):
    line, length = [], 0
    while length < 70:
        w = random.choice(words)
        line.append(w)
        length += len(w) + 1
    lines.append(" ".join(line))
block = ("\n".join(lines) + "\n").encode()
target = megabytes << 20
with open(os.path.join(work, "lines.txt"), "wb") as f:
    written = 0
    while written < target:
        f.write(block)
        written += len(block)
flat = block.replace(b"\n", b" ")
with open(os.path.join(work, "line.txt"), "wb") as f:
    written = 0
    while written < target:
        f.write(flat)
        written += len(flat)
PY

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {
    local label=$1 input=$2
    shift 2
    local size
    size=$(stat -c %s "$input")
    : > "$work/wall"
    : > "$work/cpu"
    : > "$work/peak"
    "$@" > /dev/null 2>&1 # warm-up: the file in the page cache
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%e %U %S %M' -o "$work/t" "$@" > /dev/null 2>&1
        read -r wall user sys peak < "$work/t"
        echo "$wall" >> "$work/wall"
        awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f\n", u + s }' >> "$work/cpu"
        echo "$peak" >> "$work/peak"
    done
    local wall cpu peak
    wall=$(median < "$work/wall")
    cpu=$(median < "$work/cpu")
    peak=$(sort -g "$work/peak" | tail -n 1)
    awk -v l="$label" -v w="$wall" -v c="$cpu" -v p="$peak" -v s="$size" 'BEGIN {
        mb = s / 1048576
        printf "%-40s wall %6.2fs %6.1f MB/s  cpu %6.2fs %6.1f MB/s  peak %6.1f MB = %4.2fx\n",
               l, w, (w > 0 ? mb / w : 0), c, (c > 0 ? mb / c : 0), p / 1024, p * 1024 / s }'
}

for kind in lines line; do
    in=$work/$kind.txt
    size=$(stat -c %s "$in")
    echo "$((size >> 20)) MB of UTF-8 text, $([ $kind = lines ] && echo "lines of about 70 characters" || echo "a single line"); median of $runs"
    measure "tarvellite-cli convert $kind.txt out.rtf" "$in" "$cli" convert --quiet "$in" "$work/out.rtf"
    measure "tarvellite-cli convert $kind.txt out.txt" "$in" "$cli" convert --quiet "$in" "$work/out.txt"
    measure "iconv -f UTF-8 -t UTF-16LE" "$in" iconv -f UTF-8 -t UTF-16LE -o "$work/out.iconv" "$in"
    # The converter's output is flushed to the disk before it replaces the target; iconv's is
    # not: the same flush after iconv, for a like-for-like wall time.
    measure "iconv, then its output flushed (sync)" "$in" sh -c \
        'iconv -f UTF-8 -t UTF-16LE -o "$1" "$2" && sync "$1"' sh "$work/out.iconv" "$in"
    rm -f "$work/out.rtf" "$work/out.txt" "$work/out.iconv"
done
