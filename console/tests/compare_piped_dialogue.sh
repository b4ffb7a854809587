#!/bin/sh
# Runs the console program built for the build machine and the one built
# for another system or processor (under an emulator such as Wine or
# qemu-user) with the same typed input, read from a file, and compares
# what they write to a file byte for byte, and their exit
# statuses. Neither has a terminal or console: each runs in a session of
# its own, so the key at the repeat question reads as none and the program
# ends there.
#
# The expected ends of the dialogues are the console test kit's screens,
# written by its write_dialogue_screens of the build machine's build,
# beside HOST_PROGRAM (console/testkit/ in the same build tree).
#
#   compare_piped_dialogue.sh HOST_PROGRAM EMULATOR... OTHER_PROGRAM
set -u

host=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

screens=$work/screens
mkdir "$screens"
writer=$(dirname "$host")/testkit/write_dialogue_screens
if ! "$writer" "$screens"; then
  echo "FAILED: no screens from $writer (build its target write_dialogue_screens)"
  exit 1
fi

passed=0
failed=0

# check NAME INPUT_FILE EXPECTED_TAIL_FILE OTHER_COMMAND...
# The tail file may be "": then only the two programs are compared.
check() {
  name=$1
  input=$2
  expected_tail=$3
  shift 3
  setsid -w "$host" <"$input" >"$work/host.out" 2>/dev/null
  host_status=$?
  setsid -w "$@" <"$input" >"$work/other.out" 2>/dev/null
  other_status=$?
  problem=""
  if [ "$host_status" -ne 0 ] || [ "$other_status" -ne 0 ]; then
    problem="exit statuses $host_status (host) and $other_status (other), not 0"
  elif [ ! -s "$work/host.out" ]; then
    problem="no output"
  elif ! cmp -s "$work/host.out" "$work/other.out"; then
    problem="outputs differ: $(cmp "$work/host.out" "$work/other.out" 2>&1)"
  elif [ -n "$expected_tail" ]; then
    tail -c "$(wc -c <"$expected_tail")" "$work/other.out" >"$work/tail"
    cmp -s "$work/tail" "$expected_tail" || problem="the output does not end as expected"
  fi
  if [ -z "$problem" ]; then
    passed=$((passed + 1))
    echo "ok      $name"
  else
    failed=$((failed + 1))
    echo "FAILED  $name: $problem"
    echo "  host output (end):"
    od -c "$work/host.out" | tail -n 8
    echo "  other output (end):"
    od -c "$work/other.out" | tail -n 8
  fi
}

# run_case NAME INPUT_AS_PRINTF_FORMAT EXPECTED_TAIL_FILE OTHER_COMMAND...
run_case() {
  name=$1
  printf "$2" >"$work/input"
  expected_tail=$3
  shift 3
  check "$name" "$work/input" "$expected_tail" "$@"
}

# 7050 kHz: the report, upper arm before lower arm.
report="$screens/report-7050"
# One rejection, then the input ends while the next frequency is awaited.
cat "$screens/prompt" "$screens/rejected" "$screens/line-end" >"$work/rejected-then-end"

run_case "accepted frequency" '7050\n' "$report" "$@"
run_case "rejections, blank lines, then accepted" \
  'abc\n999.99\n\n   \t\n-7050\n1e999\n0x1F40\n7050.\n' "$report" "$@"
run_case "CR LF line ends" 'abc\r\n\r\n  7.05e3 kHz\r\n' "$report" "$@"
run_case "end of input after a rejection" '500\n' "$work/rejected-then-end" "$@"
run_case "empty input" '' "" "$@"
run_case "last line without a line end" '7050' "$report" "$@"
run_case "Ctrl+Z in a pipe is an ordinary byte" '\032\n1000\n' "" "$@"
run_case "text after the number, a comma" '7050,5 kHz\n' "$report" "$@"
run_case "exactly 1000 after one just below" '999.9999999\n1000\n' "" "$@"
run_case "a length below half a centimetre" '500000000\n' "" "$@"

# A typed line longer than either program reads at once.
head -c 70000 /dev/zero | tr '\0' 7 >"$work/long-input"
printf '\n7050\n' >>"$work/long-input"
check "a line of 70000 digits, then 7050" "$work/long-input" "$report" "$@"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
