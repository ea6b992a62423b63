#!/usr/bin/env bash
# Runs each fuzz target built in BUILD for SECONDS, starting from its corpus in
# tests/fuzz/corpus/TARGET. Inputs that reach new code are kept in
# BUILD/corpus/TARGET, faults in BUILD/crashes/TARGET/. Once a fault is fixed,
# its input goes into tests/fuzz/corpus/TARGET/, which the tests replay.
#
#   tests/fuzz/run-fuzz.sh BUILD SECONDS TARGET...
set -uo pipefail
# Absolute: the command line's target works in a scratch folder of its own.
build=$(realpath "$1") seconds=$2
shift 2
source_dir=$(cd "$(dirname "$0")" && pwd)
found=0
# Leaks that libraries keep on purpose until the process ends are not faults.
export LSAN_OPTIONS="suppressions=$source_dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for target in "$@"; do
  mkdir -p "$build/corpus/$target" "$build/crashes/$target"
  rm -f "$build/crashes/$target"/*
  echo "fuzz: $target for $seconds s"
  # A wheel or an image per input is drawn in a few milliseconds; an input
  # that takes 20 s has found a slow path (one under load taking 10 s has not:
  # slow units are kept only from 20 s on). Leaks are looked for too.
  # Inputs of up to 64 KB: the corpus's larger reproducers are replayed whole by
  # the tests, and mutating megabytes is slow.
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -report_slow_units=20 -max_len=65536 \
      -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$target/" \
      "$build/corpus/$target" "$source_dir/corpus/$target" \
      2>"$build/fuzz-$target.log"
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-$target.log" |
      sed "s/^/fuzz: $target /"
  if compgen -G "$build/crashes/$target/*" >/dev/null; then
    echo "fuzz: $target found faults (log: $build/fuzz-$target.log):"
    ls "$build/crashes/$target"
    found=1
  fi
done
exit $found
