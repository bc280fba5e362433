#!/usr/bin/env bash
# The nk process benchmark: ./bench/run_nk_bench.sh [N] [BUILD_DIR] [DIR] (see run_process_bench.sh).
exec "$(dirname "$0")/run_process_bench.sh" nk_process_bench nk_exe "$@"
