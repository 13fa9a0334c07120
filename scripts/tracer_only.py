#!/usr/bin/env python3
"""Whether every failed CTest entry failed only by LeakSanitizer's tracer.

    tracer_only.py BUILD_FOLDER CONSOLE_LOG

Reads the failed entries (Testing/Temporary/LastTestsFailed.log) and each
one's own output (its section of Testing/Temporary/LastTest.log). Exit 0
when there is at least one and each one ended as "***Failed" in the
console log (not a timeout or a signal) and its own output holds the
tracer's line and GoogleTest's "[  PASSED  ]" and no failure marker (a
failed test, a leak, a sanitizer report, a runtime error). Otherwise exit
1, with a line per entry that does not."""
import os
import re
import sys

TRACER = "LeakSanitizer has encountered a fatal error"
MARKERS = re.compile(r"^\[  FAILED  \]|ERROR: (LeakSanitizer: detected|AddressSanitizer)|runtime error:"
                     r"|\*\*\*(Timeout|Exception)", re.M)


def outputs(last_test):
    """entry name -> its output, from the per-entry sections of LastTest.log"""
    found = {}
    head = re.compile(r"^\d+/\d+ Test: (.*)$")
    name, lines, inside = None, [], False
    for line in last_test.split("\n"):
        m = head.match(line)
        if m and not inside:
            name, lines = m.group(1), []
        elif name is not None and not inside and line == "Output:":
            inside = None  # the rule line follows
        elif inside is None:
            inside = True
        elif inside and line == "<end of output>":
            found[name] = "\n".join(lines) + "\n"
            name, inside = None, False
        elif inside:
            lines.append(line)
    return found


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    temp = os.path.join(sys.argv[1], "Testing", "Temporary")
    try:
        with open(os.path.join(temp, "LastTestsFailed.log"), encoding="utf-8", errors="replace") as f:
            failed = [line.strip().split(":", 1)[1] for line in f if ":" in line]
        with open(os.path.join(temp, "LastTest.log"), encoding="utf-8", errors="replace") as f:
            own = outputs(f.read())
        with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
            console = f.read()
    except OSError as e:
        print("tracer_only: %s" % e)
        return 1
    if not failed:
        return 1
    ok = True
    for name in failed:
        status = re.search(r"Test +#\d+: " + re.escape(name) + r" [ .]*(\S+)", console)
        text = own.get(name)
        why = None
        if not status or status.group(1) != "***Failed":
            why = "ended as %s" % (status.group(1) if status else "nothing the console log shows")
        elif text is None:
            why = "has no output in LastTest.log"
        elif TRACER not in text:
            why = "failed without the tracer's line"
        elif MARKERS.search(text):
            why = "has a failure in its own output"
        elif "[  PASSED  ]" not in text:
            why = "did not finish its tests"
        if why:
            print("%s %s" % (name, why))
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
