#!/bin/sh
# Builds the `coverage` preset (the development build and tests with gcc's
# --coverage), runs its tests, and prints which share of the product's lines
# and branches they take: the core (sloper/, number_text/, console/ without
# its Windows side) and the window (window/src, window/include, Unit1, main)
# each in a table of files. Tests, test kits, benchmarks, fuzz targets and
# tools are not counted. Exits non-zero when a test fails, or when either
# part's line or branch figure is below its floor.
#   tools/coverage.sh
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The floors, in per cent: the figures reached when they were last set.
# Raise them when the tests take more; never lower them to let a change in
# that could be tested. The core's branches reach the same figure in every
# run: a key read that ends (the terminal hung up) and one that fails (a
# background job) are each taken by a test of its own, not by the kernel's
# timing. Set on 2027-01-04 (Debian 13, g++ 14, gcovr 7.2) to the figures
# reached once the console gave the terminal back on its ending signals
# (999 of 1004 lines, 979 of 1019 branches): the signal handler's paths
# for a terminal already gone (its write failing, its size unreadable) and
# a prepared text too long for its buffer are taken by no test; they are
# listed, with the rest, in DEVELOPMENT.md (Coverage).
core_line_floor=99.5
core_branch_floor=96.1
# The window's: set on 2027-01-03 (Debian 13, g++ 14, gcovr 7.2) to the
# figures reached once the Wayland module, all of its lines taken, was
# retired (325 of 328 lines, 290 of 292 branches); what stays untaken is
# listed, with its reason, in DEVELOPMENT.md (Coverage).
window_line_floor=99.1
window_branch_floor=99.3

build=build/coverage
cmake --preset coverage
cmake --build --preset coverage -j"$jobs"
# The notes of objects that the build no longer makes (their source gone
# since an earlier run in this folder) would be read as untested code.
ninja -C "$build" -t cleandead >/dev/null
find "$build" -name '*.gcno' | while read -r notes; do
  [ -e "${notes%.gcno}.o" ] || rm -f "$notes"
done
# Counts of an earlier run would add to this run's.
find "$build" -name '*.gcda' -delete
ctest --preset coverage -j"$jobs"

# --exclude-throw-branches: the compiler gives each call that may throw a
#   branch to its exception path, though nothing in the product throws
#   there (a stream's write, a QString's allocation); those branches are the
#   compiler's, not the code's, and no test can take them.
# --exclude-unreachable-branches: branches on lines without code of their
#   own (a closing brace, a destructor's clean-up at the end of a scope),
#   which gcc adds and never reaches.
# (CMake's compiler check leaves data of its own in the build.)
summary=$build/coverage-summary.json
gcovr --root . --object-directory "$build" -j"$jobs" \
  --exclude-throw-branches --exclude-unreachable-branches \
  --exclude-directories '.*/CMakeFiles/[0-9.]+' \
  --filter 'sloper/(src|include)/' \
  --filter 'number_text/(src|include)/' \
  --filter 'console/(src|include)/' --filter 'console/main\.cpp$' \
  --filter 'window/(src|include)/' --filter 'window/Unit1\.(cpp|h)$' --filter 'window/main\.cpp$' \
  --json-summary-pretty --json-summary "$summary" "$build"

python3 - "$summary" "$core_line_floor" "$core_branch_floor" "$window_line_floor" "$window_branch_floor" <<'EOF'
import json, sys
files = json.load(open(sys.argv[1]))["files"]
floors = {"core": (float(sys.argv[2]), float(sys.argv[3])),
          "window": (float(sys.argv[4]), float(sys.argv[5]))}

def part(name):
    return "window" if name.startswith("window/") else "core"

def share(covered, total):
    return 100.0 * covered / total if total else 100.0

def cell(covered, total):
    return f"{covered}/{total} ({share(covered, total):.1f} %)"

failed = []
for name in ("core", "window"):
    rows = sorted((f for f in files if part(f["filename"]) == name), key=lambda f: f["filename"])
    lc = sum(f["line_covered"] for f in rows); lt = sum(f["line_total"] for f in rows)
    bc = sum(f["branch_covered"] for f in rows); bt = sum(f["branch_total"] for f in rows)
    width = max([len(f["filename"]) for f in rows] + [len("File")])
    print(f"\nCoverage of the {name}:")
    print(f"{'File':<{width}}  {'Lines':>20}  {'Branches':>20}")
    for f in rows:
        print(f"{f['filename']:<{width}}  {cell(f['line_covered'], f['line_total']):>20}"
              f"  {cell(f['branch_covered'], f['branch_total']):>20}")
    print(f"{'Total':<{width}}  {cell(lc, lt):>20}  {cell(bc, bt):>20}")
    line_floor, branch_floor = floors[name]
    # Compared at the precision printed, so that a figure shown equal to its
    # floor passes.
    if round(share(lc, lt), 1) < line_floor:
        failed.append(f"the {name}'s lines, {share(lc, lt):.1f} %, are below their floor of {line_floor} %")
    if round(share(bc, bt), 1) < branch_floor:
        failed.append(f"the {name}'s branches, {share(bc, bt):.1f} %, are below their floor of {branch_floor} %")
sys.stdout.flush()
for message in failed:
    print(f"Coverage: {message}", file=sys.stderr)
sys.exit(1 if failed else 0)
EOF
