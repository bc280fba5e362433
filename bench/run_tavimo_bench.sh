#!/usr/bin/env bash
# The Tavimo process benchmark: ./bench/run_tavimo_bench.sh [N] [BUILD_DIR] [DIR] (see run_process_bench.sh).
exec "$(dirname "$0")/run_process_bench.sh" tavimo_process_bench Tavimo_exe "$@"
