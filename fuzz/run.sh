#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, in parallel, each from
# a copy of its seed corpus, so the corpus in the repository stays as it is.
#   fuzz/run.sh BUILD_DIR [SECONDS]
# Fails when any target finds a crash, a sanitizer report, a leak or a broken
# property; the input that did it is kept and its path printed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}"
seconds="${2:-20}"

targets=("$build"/fuzz/*_fuzzer)
if [ ! -x "${targets[0]}" ]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 1
fi

# The fuzzed code works on files: a memory-backed folder keeps it fast.
scratch_root="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
work="$(mktemp -d "$scratch_root/pipwick-fuzz-run.XXXXXX")"

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/../tools/lsan.supp:print_suppressions=0"

pids=()
names=()
for exe in "${targets[@]}"; do
  name="$(basename "$exe" _fuzzer)"
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  if [ -d "$here/corpus/$name" ]; then cp -R "$here/corpus/$name/." "$work/$name/corpus/"; fi
  # -close_fd_mask=3 silences the game's own traces; libFuzzer and the
  # sanitizers still report on a channel of their own.
  TMPDIR="$work/$name" "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" \
    >"$work/$name/log" 2>&1 &
  pids+=("$!")
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz $name: $(grep -E '^stat::number_of_executed_units' "$work/$name/log" | awk '{print $2}') runs, no finding"
  else
    failed=1
    echo "fuzz $name: FAILED; log and input kept in $work/$name" >&2
    tail -n 60 "$work/$name/log" >&2
    for a in "$work/$name"/artifacts/*; do
      [ -f "$a" ] && { echo "input $a:" >&2; od -A d -t x1z "$a" | head -n 40 >&2; }
    done
  fi
done

if [ "$failed" -eq 0 ]; then rm -rf "$work"; fi
exit "$failed"
