#!/usr/bin/env python3
"""Time from a program's start to its window being ready.

Starts each PROGRAM with SHELVISTA_HOME set to its HOME folder, offscreen, and waits for the
"ready" line that SHELVISTA_REPORT_READY=1 makes it print once its window is up; then ends it with
SIGTERM. Several programs are run in turn, one start each per round, so that they share the
machine's load alike. The first start in a fresh HOME makes its settings and default library: run
once with --warm-up to leave that out of the figures. A build that looks for its shipped files
(Language, skins) in SHELVISTA_HOME finds none in a bare HOME and starts untranslated and unskinned:
copy them into its HOME to compare it like with like.

  start_ready.py [--runs N] [--warm-up] PROGRAM=HOME [PROGRAM=HOME ...]
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import time


def start_once(program, home):
    env = dict(os.environ, SHELVISTA_HOME=home, SHELVISTA_REPORT_READY="1", QT_QPA_PLATFORM="offscreen")
    began = time.perf_counter()
    process = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        for line in process.stdout:
            if line.strip() == "ready":
                return (time.perf_counter() - began) * 1000.0
        raise RuntimeError(f"{program} ended without saying ready")
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--warm-up", action="store_true", help="one start of each first, not counted")
    parser.add_argument("pairs", nargs="+", metavar="PROGRAM=HOME")
    args = parser.parse_args()
    pairs = [pair.split("=", 1) for pair in args.pairs]
    if any(len(pair) != 2 for pair in pairs):
        parser.error("each argument is PROGRAM=HOME")
    if args.warm_up:
        for program, home in pairs:
            start_once(program, home)
    times = [[] for _ in pairs]
    for _ in range(args.runs):
        for (program, home), values in zip(pairs, times):
            values.append(start_once(program, home))
    for (program, home), values in zip(pairs, times):
        print(f"{program} in {home}: min {min(values):.0f} ms, median {statistics.median(values):.0f} ms, "
              f"max {max(values):.0f} ms ({len(values)} starts)")


if __name__ == "__main__":
    sys.exit(main())
