#!/bin/sh
# Runs one of the lane's test programs under Wine and prints its report. Qt
# Test sends its report to the debugger when the program has no console, as
# under a headless Wine, so it is written to a file and shown from there.
program=$1
shift
report=$(mktemp --suffix=.txt)
status=0
wine "$program" -o "Z:$(printf '%s' "$report" | tr / '\\'),txt" "$@" || status=$?
cat "$report"
rm -f "$report"
exit $status
