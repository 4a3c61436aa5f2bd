#!/usr/bin/env bash
# The short fuzzing run of every CI run: every target for FUZZ_SECONDS (default 40) from its
# saved corpus. Longer runs: scripts/fuzz.sh SECONDS [TARGET...].
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/fuzz.sh "${FUZZ_SECONDS:-40}"
