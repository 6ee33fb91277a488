#!/usr/bin/env bash
# Builds every fuzz target in build-fuzz/ and runs each for a fixed number of
# inputs over its corpus, so that a reader that regressed fails CI.
set -euo pipefail
exec bash "$(dirname "$0")/fuzz.sh" -runs "${FUZZ_SMOKE_RUNS:-20000}" "$@"
