"""Runs hub_load against caseroll-hub and the Node.js reference and prints a table of medians."""
import argparse
import glob
import shutil
import statistics
import subprocess
import sys
import tempfile

RATES = [2500, 5000, 7500, 10000, 12500, 15000, 20000, 25000, 30000]
SIZES = [1000, 5000, 10000]
IDLE_CLIENTS = 19500
CLIENTS = 10000
SERVER_CORES = "0,1"
LOAD_CORES = "2,3"


def parse(line):
    return {k: v.rstrip("%") for k, v in (f.split("=", 1) for f in line.split()[1:])}


def load(args, server, mode, *options):
    command = ["taskset", "-c", LOAD_CORES, args.load, "--server", server, "--mode", mode,
               "--threads", "2", *map(str, options)]
    done = subprocess.run(command, capture_output=True, text=True)
    results = [parse(l) for l in done.stdout.splitlines() if l.startswith("result ")]
    if done.returncode != 0 or not results:
        print(f"  {mode} run failed: {done.stderr.strip()[-400:]}", file=sys.stderr)
    return results


def one_run(args, server):
    """Every measurement once against a fresh server each."""
    out = {}
    idle = load(args, server(), "idle", "--clients", IDLE_CLIENTS, "--storm-logins", 0)
    if idle:
        out["kb"] = float(idle[0]["kb_per_connection"])
        out["fresh"] = float(idle[0]["fresh_login_ms"])
        out["idle_clients"] = int(idle[0]["clients"])
    rates = load(args, server(), "rates", "--clients", CLIENTS, "--seconds", 4,
                 "--rates", ",".join(map(str, RATES)), "--storm-logins", 0)
    best = 0
    for r in rates:
        target, achieved, p99 = float(r["target"]), float(r["achieved"]), float(r["p99_ms"])
        out[f"p99@{int(target)}"] = p99
        out[f"cpu@{int(target)}"] = float(r["cpu"])
        if p99 <= 50 and achieved >= 0.95 * target:
            best = max(best, achieved)
    out["best"] = best
    for b in load(args, server(), "broadcast", "--clients", max(SIZES),
                  "--broadcast-sizes", ",".join(map(str, SIZES)), "--storm-logins", 0):
        n = int(b["receivers"]) // 1000 * 1000
        for key in ("p50_ms", "p95_ms", "max_ms", "cpu_ms"):
            out[f"bc{n}_{key}"] = float(b[key])
    storm = load(args, server(), "storm", "--clients", CLIENTS, "--storm-logins", 1000,
                 "--storm-rate", 5000)
    if storm:
        s = storm[0]
        out["storm_before"] = float(s["update_p99_before_ms"])
        out["storm_during"] = float(s["update_p99_during_ms"])
        out["storm_login"] = float(s["login_p99_ms"])
    return out


def main():
    p = argparse.ArgumentParser()
    for name in ("load", "hub", "node", "badges", "work"):
        p.add_argument("--" + name, required=True)
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--only", choices=["hub", "node"])
    args = p.parse_args()

    def hub():
        data = tempfile.mkdtemp(prefix="hub-data-", dir=args.work)
        return (f"exec taskset -c {SERVER_CORES} {args.hub} --listen 127.0.0.1:0 "
                f"--data-dir {data} --hash-cost minimal --threads 2 --badges {args.badges}")

    def node():
        return f"exec taskset -c {SERVER_CORES} node {args.node} {args.badges} 0"

    servers = {"caseroll-hub": hub, "node ws": node}
    if args.only:
        servers = {k: v for k, v in servers.items() if args.only in k}
    medians = {}
    for name, server in servers.items():
        runs = []
        for i in range(args.runs):
            print(f"{name}: run {i + 1} of {args.runs}", file=sys.stderr, flush=True)
            runs.append(one_run(args, server))
            # A run's stores hold a user per client: gone before the next, or runs fill the disk.
            for data in glob.glob(args.work + "/hub-data-*"):
                shutil.rmtree(data, ignore_errors=True)
        keys = set().union(*runs)
        medians[name] = {k: statistics.median(r[k] for r in runs if k in r) for k in keys}
        print(f"{name}: {medians[name]}", file=sys.stderr, flush=True)
    print_table(medians, args.runs)


def print_table(medians, runs):
    names = list(medians)
    rows = [
        ("idle KB per connection (19,500 logged in)", "kb", "{:.2f}"),
        ("idle MB for 50,000 on paper", "kb50k", "{:.0f}"),
        ("fresh login at 19,500 (ms)", "fresh", "{:.0f}"),
        ("highest UpdateInfo/s with p99 <= 50 ms", "best", "{:.0f}"),
    ]
    for rate in (5000, 10000, 20000):
        rows.append((f"UpdateInfo p99 at {rate}/s (ms)", f"p99@{rate}", "{:.1f}"))
        rows.append((f"server CPU at {rate}/s (%)", f"cpu@{rate}", "{:.0f}"))
    for n in SIZES:
        rows.append((f"chat to {n:,}: p50 / p95 / max (ms)", f"bc{n}", None))
        rows.append((f"chat to {n:,}: server CPU (ms)", f"bc{n}_cpu_ms", "{:.0f}"))
    rows += [
        ("1,000 logins at 5,000 updates/s: update p99 before (ms)", "storm_before", "{:.1f}"),
        ("  update p99 during the storm (ms)", "storm_during", "{:.1f}"),
        ("  login p99 (ms)", "storm_login", "{:.0f}"),
    ]
    for m in medians.values():
        if "kb" in m:
            m["kb50k"] = m["kb"] * 50000 / 1024

    def cell(m, key, fmt):
        if fmt is None:
            parts = [m.get(f"{key}_{k}") for k in ("p50_ms", "p95_ms", "max_ms")]
            return " / ".join("-" if v is None else f"{v:.0f}" for v in parts)
        return "-" if key not in m else fmt.format(m[key])

    print(f"medians of {runs} runs; servers on cores {SERVER_CORES}, load on {LOAD_CORES}\n")
    header = ["", *names] + (["hub / node"] if len(names) == 2 else [])
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for label, key, fmt in rows:
        cells = [cell(medians[n], key, fmt) for n in names]
        if len(names) == 2:
            a, b = (medians[n].get(key if fmt else f"{key}_p95_ms") for n in names)
            cells.append(f"{a / b:.2f}" if a is not None and b else "-")
        print("| " + " | ".join([label, *cells]) + " |")


if __name__ == "__main__":
    main()
