#!/usr/bin/env python3
"""Names the failed cases of gtest reports, one line each with where and why
it failed: tools/failed-cases.py <label> <report.xml>...

The test command prints these lines beside its closing line, so that a
failure shows in the last lines of a long log."""
import sys
import xml.etree.ElementTree as ET


def main():
    label, reports = sys.argv[1], sys.argv[2:]
    for path in reports:
        try:
            root = ET.parse(path).getroot()
        except (OSError, ET.ParseError):
            continue
        for case in root.iter("testcase"):
            failure = case.find("failure")
            if failure is None:
                continue
            reason = (failure.get("message") or "").strip().splitlines()
            print(f"failed ({label}): {case.get('classname')}.{case.get('name')}: "
                  + " / ".join(line.strip() for line in reason[:3])[:300])


if __name__ == "__main__":
    main()
