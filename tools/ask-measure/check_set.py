#!/usr/bin/env python3
"""Checks the expected outcome of every line of a question set by solving the capability
directly with the expected inputs (through `zu-probe solve`), never through the question reader.

  SOLVED         the capability must solve with the stated inputs
  INVALID_INPUT  the capability must refuse the stated inputs as invalid
  NEEDS_INPUT    a required input must be missing from the stated ones, and solving the stated
                 ones must ask for input rather than answer
  OUT_OF_SCOPE   no key and no inputs

It also checks the form of each line, that every capability is covered, and prints the counts by
style and outcome.

usage: check_set.py [SET.jsonl] [--probe PATH] [--capabilities PATH]
"""
import argparse
import collections
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
STYLES = ("textbook", "terse", "chatty", "analyst", "student", "typo")
OUTCOMES = ("SOLVED", "INVALID_INPUT", "NEEDS_INPUT", "OUT_OF_SCOPE")
FIELDS = ["id", "style", "q", "outcome", "key", "inputs"]


def notation(value):
    """The request's text for one input: numbers and choices as they are, lists in brackets."""
    if isinstance(value, list):
        return "[" + ", ".join(repr(v) for v in value) + "]"
    if isinstance(value, bool):
        raise ValueError("a true/false input is not expected")
    return str(value)


def solve(probe, key, inputs):
    request = {"key": key, "inputs": {s: notation(v) for s, v in inputs.items()}, "target": None}
    run = subprocess.run([probe, "solve"], input=json.dumps(request), capture_output=True,
                         text=True, timeout=60)
    if run.returncode != 0:
        return {"outcome": "PROBE_FAILED", "message": run.stdout + run.stderr}
    try:
        return json.loads(run.stdout)
    except json.JSONDecodeError:
        return {"outcome": "PROBE_FAILED", "message": run.stdout}


def load_capabilities(path):
    with open(path, encoding="utf-8") as f:
        caps = json.load(f)
    return {c["key"]: c for c in caps}


def required_symbols(cap):
    return [i["symbol"] for i in cap["inputs"] if i.get("required", True)]


def check_line(n, row, caps, probe):
    """The problems of one line (empty when it agrees)."""
    problems = []
    if list(row.keys()) != FIELDS:
        problems.append(f"fields are {list(row.keys())}, want {FIELDS}")
    if row.get("style") not in STYLES:
        problems.append(f"unknown style {row.get('style')!r}")
    outcome, key, inputs = row.get("outcome"), row.get("key"), row.get("inputs")
    if outcome not in OUTCOMES:
        return problems + [f"unknown outcome {outcome!r}"]
    if not isinstance(inputs, dict):
        return problems + ["inputs is not an object"]
    if outcome == "OUT_OF_SCOPE":
        if key is not None or inputs:
            problems.append("an off-topic line has no key and no inputs")
        return problems
    cap = caps.get(key)
    if cap is None:
        return problems + [f"unknown key {key!r}"]
    symbols = {i["symbol"] for i in cap["inputs"]}
    unknown = sorted(set(inputs) - symbols)
    if unknown:
        problems.append(f"inputs not of {key}: {unknown}")
    missing = [s for s in required_symbols(cap) if s not in inputs]
    if outcome == "NEEDS_INPUT":
        if not missing:
            problems.append("NEEDS_INPUT but every required input is stated")
        got = solve(probe, key, inputs)
        if got.get("outcome") != "NEEDS_INPUT":
            problems.append(f"solving the stated inputs gives {got.get('outcome')}: "
                            f"{got.get('message')}")
        return problems
    if missing:
        problems.append(f"{outcome} but required inputs are missing: {missing}")
        return problems
    got = solve(probe, key, inputs)
    if got.get("outcome") != outcome:
        problems.append(f"expected {outcome}, solving gives {got.get('outcome')}: "
                        f"{got.get('message')}")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("set", nargs="?", default=os.path.join(HERE, "answerable-tune-1.jsonl"))
    ap.add_argument("--probe", default=os.path.join(ROOT, "build/rel/tools/zu-probe/zu-probe"))
    ap.add_argument("--capabilities", default="/work/briefs/capabilities-for-fresh-set.json")
    args = ap.parse_args()

    caps = load_capabilities(args.capabilities)
    rows, bad = [], 0
    with open(args.set, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if not line.strip():
                continue
            try:
                row = json.loads(line)
            except json.JSONDecodeError as e:
                print(f"line {n}: not JSON: {e}")
                bad += 1
                continue
            rows.append(row)
            for p in check_line(n, row, caps, args.probe):
                print(f"line {n} ({row.get('id')}): {p}")
                bad += 1

    ids = [r.get("id") for r in rows]
    dup = sorted(i for i, c in collections.Counter(ids).items() if c > 1)
    if dup:
        print(f"duplicate ids: {dup}")
        bad += 1
    questions = [r.get("q") for r in rows]
    dupq = sorted(q for q, c in collections.Counter(questions).items() if c > 1)
    if dupq:
        print(f"duplicate questions: {dupq}")
        bad += 1
    covered = {r.get("key") for r in rows}
    uncovered = sorted(set(caps) - covered)
    if uncovered:
        print(f"capabilities without a question: {uncovered}")
        bad += 1
    solved_keys = {r.get("key") for r in rows if r.get("outcome") == "SOLVED"}

    table = collections.Counter((r.get("style"), r.get("outcome")) for r in rows)
    print(f"{len(rows)} questions; {len(covered - {None})} of {len(caps)} capabilities covered, "
          f"{len(solved_keys & set(caps))} with a SOLVED question")
    print("style".ljust(10) + "".join(o.rjust(15) for o in OUTCOMES) + "total".rjust(8))
    for s in STYLES:
        counts = [table[(s, o)] for o in OUTCOMES]
        print(s.ljust(10) + "".join(str(c).rjust(15) for c in counts) + str(sum(counts)).rjust(8))
    totals = [sum(table[(s, o)] for s in STYLES) for o in OUTCOMES]
    print("total".ljust(10) + "".join(str(c).rjust(15) for c in totals) + str(sum(totals)).rjust(8))
    print("per key:", dict(sorted(collections.Counter(r.get("key") or "-" for r in rows).items())))
    print("OK" if bad == 0 else f"{bad} problem(s)")
    return 0 if bad == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
