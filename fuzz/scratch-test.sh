#!/usr/bin/env bash
# The fuzz harness leaves no scratch folder behind: its own at a normal exit, and at start
# those of our processes that ended without cleaning up (a crash, a timeout, a kill).
# Usage: scratch-test.sh REGIONS_TARGET SEED (the regions target's replay driver, which runs
# each input in a process of its own).
set -euo pipefail
target=$1 seed=$2
scratch=$(mktemp -d)
# Two inputs: first a region file of a million records, whose process works for seconds,
# long enough to be seen at work and killed however fast the machine is; then the seed,
# whose process must tidy up after the killed one.
slow=$(mktemp -d)
trap 'rm -rf "$scratch" "$slow"' EXIT
awk 'BEGIN { printf "%c", 0; for (i = 0; i < 1000000; i++) printf "r%d\r\n1\r\n1\r\n5\r\n5\r\n", i }' \
  >"$slow/1-slow"
cp "$seed" "$slow/2-next"
export KIV_FUZZ_SCRATCH=$scratch
fail() { echo "FAIL: $*"; ls -la "$scratch"; exit 1; }
# The scratch folders other than the three made below.
others() {
  find "$scratch" -mindepth 1 -maxdepth 1 -name 'kivfuzz-*' ! -name "kivfuzz-$dead-AbCdEf" \
    ! -name "kivfuzz-$$-AbCdEf" ! -name kivfuzz-notes
}

# A folder of a process that has ended, one of a process still running and one that is
# no scratch folder at all.
sleep 0 & dead=$!
wait "$dead"
mkdir -p "$scratch/kivfuzz-$dead-AbCdEf/user/Info" "$scratch/kivfuzz-$$-AbCdEf" \
  "$scratch/kivfuzz-notes"

"$target" "$seed" >/dev/null || fail "the target failed on $seed"
[ ! -e "$scratch/kivfuzz-$dead-AbCdEf" ] || fail "an ended process's folder was left"
[ -d "$scratch/kivfuzz-$$-AbCdEf" ] || fail "a running process's folder was removed"
[ -d "$scratch/kivfuzz-notes" ] || fail "a folder of another kind was removed"
[ -z "$(others)" ] || fail "the run left its own folder"

# The process of the first input is killed while at work: its folder stays until the
# process of the next input starts.
"$target" "$slow" >/dev/null 2>&1 & run=$!
killed=
for _ in $(seq 600); do
  killed=$(others | head -n 1)
  [ -n "$killed" ] && [ -d "$killed/user" ] && break
  sleep 0.1
done
[ -n "$killed" ] || fail "the slow run made no folder"
pid=${killed##*/kivfuzz-}
pid=${pid%%-*}
kill -KILL "$pid"
if wait "$run"; then fail "the replay did not report the killed input"; fi
[ ! -e "$killed" ] || fail "the killed process's folder was left"
[ -z "$(others)" ] || fail "a folder was left"
echo "no scratch folder left"
