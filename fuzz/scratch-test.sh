#!/usr/bin/env bash
# The fuzz harness leaves no scratch folder behind: its own at a normal exit, and at start
# those of our processes that ended without cleaning up (a crash, a timeout, a kill).
# Usage: scratch-test.sh TARGET SEED SLOW_INPUTS
set -euo pipefail
target=$1 seed=$2 slow=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export KIV_FUZZ_SCRATCH=$scratch
fail() { echo "FAIL: $*"; ls -la "$scratch"; exit 1; }

# A folder of a process that has ended, one of a process still running and one that is
# no scratch folder at all.
sleep 0 & dead=$!
wait "$dead"
mkdir -p "$scratch/kivfuzz-$dead-AbCdEf/user/Info" "$scratch/kivfuzz-$$-AbCdEf" \
  "$scratch/kivfuzz-notes"

"$target" "$seed" >/dev/null & run=$!
wait "$run" || fail "the target failed on $seed"
[ ! -e "$scratch/kivfuzz-$dead-AbCdEf" ] || fail "an ended process's folder was left"
[ -d "$scratch/kivfuzz-$$-AbCdEf" ] || fail "a running process's folder was removed"
[ -d "$scratch/kivfuzz-notes" ] || fail "a folder of another kind was removed"
compgen -G "$scratch/kivfuzz-$run-*" >/dev/null && fail "the run left its own folder"

# Killed while at work, a run leaves its folder; the next run removes it.
"$target" "$slow" >/dev/null 2>&1 & run=$!
for _ in $(seq 600); do
  compgen -G "$scratch/kivfuzz-$run-*/user" >/dev/null && break
  sleep 0.1
done
compgen -G "$scratch/kivfuzz-$run-*/user" >/dev/null || fail "the slow run made no folder"
kill -KILL "$run"
wait "$run" 2>/dev/null || true
compgen -G "$scratch/kivfuzz-$run-*" >/dev/null || fail "the killed run left nothing to test with"
"$target" "$seed" >/dev/null || fail "the target failed on $seed"
compgen -G "$scratch/kivfuzz-$run-*" >/dev/null && fail "the killed run's folder was left"
echo "no scratch folder left"
