#!/usr/bin/env python3
"""Where a run's resident memory is at its peak.

    bench/headless_memory/smaps_peak.py build/release/app/crowdgame --headless --frames 120 --seed 1 --data-dir D

Runs the command, reads /proc/PID/smaps every few milliseconds and prints the sample with
the most resident memory, summed by kind (the program's file, shared libraries, the main
heap, other anonymous memory: thread arenas, large allocations; stacks) and, with
--libraries, per shared library. Reading smaps takes a moment, so the sampled peak can be
a little below the one /usr/bin/time reports.
"""
import collections
import os
import re
import subprocess
import sys
import time


def sample(pid):
    with open(f"/proc/{pid}/smaps") as f:
        return f.read()


def kinds(text, exe):
    by_kind, by_lib = collections.defaultdict(int), collections.defaultdict(int)
    kind = lib = None
    for line in text.splitlines():
        if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
            fields = line.split(None, 5)
            name = fields[5] if len(fields) > 5 else ""
            lib = None
            if os.path.basename(name) == exe:
                kind = "program file"
            elif ".so" in name:
                kind, lib = "shared libraries", os.path.basename(name)
            elif name == "[heap]":
                kind = "main heap"
            elif name == "[stack]":
                kind = "stacks"
            else:
                kind = "other anonymous"
        elif line.startswith("Rss:"):
            kb = int(line.split()[1])
            by_kind[kind] += kb
            if lib:
                by_lib[lib] += kb
    return by_kind, by_lib


def main():
    args = sys.argv[1:]
    libraries = "--libraries" in args
    args = [a for a in args if a != "--libraries"]
    if not args:
        sys.exit(__doc__)
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    best, best_kb = "", 0
    while proc.poll() is None:
        try:
            text = sample(proc.pid)
        except OSError:
            break
        kb = sum(int(m) for m in re.findall(r"^Rss:\s+(\d+)", text, re.M))
        if kb > best_kb:
            best, best_kb = text, kb
        time.sleep(0.005)
    by_kind, by_lib = kinds(best, os.path.basename(args[0]))
    print(f"peak sampled {best_kb / 1024:.1f} MB: " +
          ", ".join(f"{k} {v / 1024:.1f}" for k, v in sorted(by_kind.items(), key=lambda x: -x[1])))
    if libraries:
        for name, kb in sorted(by_lib.items(), key=lambda x: -x[1]):
            print(f"{kb:7d} KB {name}")


if __name__ == "__main__":
    main()
