#!/usr/bin/env bash
# The long reliability campaign on the sanitizer build: 20,000 mutated inputs per reader and
# 200 kill -9 per save path, then the figures per reader and per path. Failing inputs are kept
# with their output in the output folder; each names the command that repeats it.
#
#   tools/reliability_campaign.sh [--build DIR] [--inputs N] [--kills N] [--jobs J] [--seed S]
#                                 [--budget SECONDS] [--readers a,b,...] [--first N] [--out DIR]
#
# --budget stops starting new inputs of a reader after that many seconds (0: no limit), so a
# run can be bounded; the figures then say how many inputs were done. --first N starts each
# reader at input N (inputs are numbered, the same for a seed; --inputs counts from there), to
# go on with a stopped run.
# An input that runs out of CPU time among the other jobs is run again alone at the end of its
# reader, and counts as a hang only if it runs out again.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-test
inputs=20000
kills=200
jobs=$(( $(nproc) > 2 ? $(nproc) - 1 : 1 ))
seed=7
budget=0
readers=all
first=0
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --inputs) inputs=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --budget) budget=$2; shift 2 ;;
    --readers) readers=$2; shift 2 ;;
    --first) first=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) sed -n '2,14p' "$0" >&2; exit 2 ;;
  esac
done
out=${out:-$build/reliability-campaign}

if [ ! -x "$build/bin/reliability_fuzz" ] || [ ! -x "$build/bin/reliability_kill" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERIVANT_TESTS=ON -DMERIVANT_SANITIZE=ON
  cmake --build "$build" --parallel "$jobs" --target reliability_fuzz reliability_kill
fi

mkdir -p "$out"
log="$out/campaign-$(date +%Y%m%d-%H%M%S).log"
echo "reliability campaign: $inputs inputs per reader, $kills kills per path, seed $seed, $jobs jobs" | tee "$log"
status=0
"$build/bin/reliability_fuzz" --reader "$readers" --count "$inputs" --first "$first" --seed "$seed" --jobs "$jobs" \
  --budget "$budget" --out "$out" | tee -a "$log" || status=1
"$build/bin/reliability_kill" --path all --kills "$kills" --seed "$seed" --out "$out" | tee -a "$log" || status=1

echo
echo "figures (failing inputs and their output in $out):"
grep -E '^(reader|kill) |^     (distinct:|inputs #)' "$log" || true
exit $status
