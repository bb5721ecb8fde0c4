"""One load twice in one sitting: a single caseroll-hub node, then three nodes behind HAProxy,
both on PostgreSQL + Redis; prints a table of medians with the ratio three nodes / one node.

Pinning (the bench owns cores 0-3 and 14, only while it holds the hub bench lock):
  store    PostgreSQL and Redis on core 14 in every run: the same store for both, off the
           cores being compared, so the nodes compete with it for nothing.
  load     hub_load on core 3 in every run.
  balancer HAProxy (one thread) on core 2 unless the layout says otherwise; idle in a
           single-node run. Its maxconn, descriptors and timeouts are set below
           (haproxy_config) so that they are not what the run measures.
  nodes    two layouts, run one after the other:
           "2 cores": the single node on cores 0-1 and the three nodes sharing cores 0-1: the
                      same hub CPU both ways, so the table shows what the spread, the backplane
                      and the balancer cost (HAProxy gets a core of its own, as it would its own
                      machine);
           "1 core each": the single node on core 0, the three nodes on cores 0, 1 and 2
                      with HAProxy moved to core 3 next to the generator (the store's core is
                      the one that saturates first): what scaling out buys.
Descriptors: the hard limit here is 20,000 a process, and HAProxy takes two for each
connection (client and node side), so the cluster holds at most ~9,900 players behind one
HAProxy on this machine; both runs use the same 9,000 clients (9,500 for the idle count).
Each store, node, balancer and generator starts under the lock and stops before it is let go,
so a run holds the lock for about a minute.
"""
import argparse
import base64
import fcntl
import math
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time
from contextlib import contextmanager

sys.dont_write_bytecode = True  # no compiled copy of compare.py left in the source tree
from compare import parse  # noqa: E402

LOCK = "/tmp/caseroll-hubbench.lock"
LOAD_CORES = "3"
STORE_CORES = "14"
LAYOUTS = {
    "2 cores": {"single": ["0,1"], "cluster": ["0,1"] * 3, "lb": "2", "threads": 2},
    "1 core each": {"single": ["0"], "cluster": ["0", "1", "2"], "lb": LOAD_CORES, "threads": 1},
}
IDLE_CLIENTS = 9500
CLIENTS = 9000
RATES = [500, 1000, 1500, 2000, 2500, 3000, 4000, 5000, 7500, 10000, 15000, 20000]
SHOWN_RATES = [1000, 2000, 3000, 4000, 5000]
SIZES = [1000, 5000, 9000]
# A rate step with a reply p99 beyond this ends the rate list: the server is saturated.
GIVE_UP_MS = 1000
# HAProxy: two descriptors a connection within the 20,000 a process may hold.
LB_MAXCONN = 9900
LB_DESCRIPTORS = 20000


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, ready, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = ready()
        if found:
            return found
        time.sleep(0.05)
    raise RuntimeError(f"{what} did not come up")


def http_status(port, path):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=2) as s:
            s.sendall(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"
                      .encode())
            return int(s.recv(64).split()[1])
    except (OSError, IndexError, ValueError):
        return 0


@contextmanager
def bench_lock(quick):
    if quick:
        yield
        return
    with open(LOCK, "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            yield
        finally:
            fcntl.flock(lock, fcntl.LOCK_UN)


class Stack:
    """PostgreSQL, Redis, the nodes and (for more than one) HAProxy, pinned as the layout says."""

    def __init__(self, args, layout, kind, run_name):
        self.args, self.layout, self.kind = args, layout, kind
        self.state = tempfile.mkdtemp(prefix=f"stack-{kind}-", dir=args.work)
        self.database = re.sub(r"\W", "_", f"{kind}_{run_name}_{os.getpid()}").lower()
        self.nodes, self.node_ports, self.logs = [], [], []
        self.redis = self.postmaster = self.haproxy_pid = None

    def start(self):
        a = self.args
        pg = subprocess.run(["taskset", "-c", STORE_CORES, "bash", a.postgres, "start", a.pgdata,
                             str(a.pg_port)], check=True, capture_output=True, text=True)
        url = pg.stdout.strip()
        self.postmaster = int(open(os.path.join(a.pgdata, "data", "postmaster.pid")).readline())
        subprocess.run(["createdb", "-h", "127.0.0.1", "-p", str(a.pg_port), "-U", "caseroll",
                        self.database], check=True)
        store = url.rsplit("/", 1)[0] + "/" + self.database
        redis_port = free_port()
        self.redis = subprocess.Popen(
            ["taskset", "-c", STORE_CORES, "redis-server", "--port", str(redis_port), "--bind",
             "127.0.0.1", "--save", "", "--appendonly", "no", "--dir", self.state],
            stdout=subprocess.DEVNULL)
        wait_for("redis", lambda: _connects(redis_port))
        with open(os.path.join(self.state, "secret"), "w") as f:
            f.write(base64.b64encode(os.urandom(48)).decode())
        with open(os.path.join(self.state, "code.key"), "w") as f:
            f.write(os.urandom(32).hex() + "\n")
        cores = self.layout[self.kind]
        for n, core in enumerate(cores, 1):
            log = os.path.join(self.state, f"node{n}.log")
            data = os.path.join(self.state, f"node{n}")
            os.mkdir(data)
            self.logs.append(log)
            self.nodes.append(subprocess.Popen(
                ["taskset", "-c", core, a.hub, "--listen", "127.0.0.1:0", "--store", store,
                 "--redis", f"redis://127.0.0.1:{redis_port}",
                 "--cluster-secret-file", os.path.join(self.state, "secret"),
                 "--code-key", os.path.join(self.state, "code.key"), "--data-dir", data,
                 "--trusted-proxy", "127.0.0.1", "--hash-cost", "minimal",
                 "--threads", str(self.layout["threads"]), "--badges", a.badges],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(log, "w")))
        for n, log in enumerate(self.logs):
            port = wait_for(f"node {n + 1}", lambda: _listening(log))
            wait_for(f"node {n + 1} healthy", lambda: http_status(port, "/healthz") == 200)
            self.node_ports.append(port)
        if len(self.nodes) == 1:
            return self.node_ports[0]
        lb_port = free_port()
        config = os.path.join(self.state, "haproxy.cfg")
        with open(config, "w") as f:
            f.write(haproxy_config(lb_port, self.node_ports, os.path.join(self.state, "lb.sock")))
        subprocess.run(["taskset", "-c", self.layout["lb"], "haproxy", "-D", "-p",
                        os.path.join(self.state, "haproxy.pid"), "-f", config], check=True)
        self.haproxy_pid = int(open(os.path.join(self.state, "haproxy.pid")).read().split()[0])
        wait_for("haproxy's view of every node",
                 lambda: lb_servers_up(os.path.join(self.state, "lb.sock")) == len(self.nodes))
        return lb_port

    def watch(self):
        """hub_load's --watch and --watch-tree options for this stack."""
        options = ["--watch", "hub=" + ",".join(str(p.pid) for p in self.nodes),
                   "--watch-tree", f"store={self.postmaster},{self.redis.pid}"]
        if self.haproxy_pid:
            options += ["--watch", f"lb={self.haproxy_pid}"]
        return options

    def node_connections(self):
        """Connections each node counts in its metrics."""
        counts = []
        for port in self.node_ports:
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=2) as s:
                    s.sendall(b"GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                    text = b""
                    while chunk := s.recv(65536):
                        text += chunk
                found = re.search(rb"\ncaseroll_hub_connections (\d+)", text)
                counts.append(int(found.group(1)) if found else 0)
            except OSError:
                counts.append(0)
        return counts

    def stop(self):
        if self.haproxy_pid:
            _end(self.haproxy_pid)
        for node in self.nodes:
            node.terminate()
        for n, node in enumerate(self.nodes, 1):
            # A node writes the updates it has queued before it ends.
            try:
                node.wait(120)
            except subprocess.TimeoutExpired:
                print(f"  node {n} did not stop in 2 minutes; killed", file=sys.stderr)
                node.kill()
                node.wait()
        if self.redis:
            self.redis.terminate()
            self.redis.wait()
        subprocess.run(["dropdb", "-h", "127.0.0.1", "-p", str(self.args.pg_port), "-U",
                        "caseroll", self.database], check=False)
        subprocess.run(["bash", self.args.postgres, "stop", self.args.pgdata], check=False)
        if not self.args.keep:
            shutil.rmtree(self.state, ignore_errors=True)


def _connects(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def _listening(log):
    found = re.search(r"listening on 127\.0\.0\.1:(\d+)", open(log).read())
    return int(found.group(1)) if found else None


def _end(pid):
    try:
        os.kill(pid, 15)
        for _ in range(100):
            os.kill(pid, 0)
            time.sleep(0.05)
    except ProcessLookupError:
        pass


def haproxy_config(port, node_ports, stats_socket):
    servers = "\n".join(f"    server node{n} 127.0.0.1:{p} check inter 1s fall 2 rise 1"
                        for n, p in enumerate(node_ports, 1))
    return f"""global
    # Two descriptors a connection: the limit, not the load, sets the ceiling.
    maxconn {LB_MAXCONN}
    ulimit-n {LB_DESCRIPTORS}
    nbthread 1
    stats socket {stats_socket} level operator
defaults
    mode http
    maxconn {LB_MAXCONN}
    timeout connect 5s
    timeout client 60s
    timeout server 60s
    timeout http-request 10s
    # An upgraded WebSocket is a tunnel.
    timeout tunnel 1h
    option forwardfor
    retries 2
frontend hub
    bind 127.0.0.1:{port} backlog 4096
    default_backend nodes
backend nodes
    # Players stay connected: even the nodes out by their live connections.
    balance leastconn
    option httpchk GET /healthz
    http-check expect status 200
    # Which node answered: the generator counts upgrades that reach another node than their
    # negotiation, each opened with the signed connection token alone.
    http-response set-header X-Served-By %s
{servers}
"""


def lb_servers_up(stats_socket):
    try:
        with socket.socket(socket.AF_UNIX) as s:
            s.connect(stats_socket)
            s.sendall(b"show stat\n")
            text = b""
            while chunk := s.recv(65536):
                text += chunk
    except OSError:
        return 0
    return sum(1 for line in text.decode().splitlines()
               if line.startswith("nodes,node") and ",UP," in line)


def load(args, port, stack, mode, *options):
    """Runs hub_load once; notes the most connections each node held meanwhile."""
    command = ["taskset", "-c", LOAD_CORES, args.load, "--port", str(port), "--mode", mode,
               "--threads", "1", "--storm-logins", "0", *stack.watch(), *map(str, options)]
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        child = subprocess.Popen(command, stdout=out, stderr=err, text=True)
        most = [0] * len(stack.nodes)
        try:
            while child.poll() is None:
                most = [max(a, b) for a, b in zip(most, stack.node_connections())]
                time.sleep(0.5)
        finally:
            if child.poll() is None:
                child.kill()
                child.wait()
        out.seek(0)
        err.seek(0)
        stdout, stderr = out.read(), err.read()
    results = [parse(line) for line in stdout.splitlines() if line.startswith("result ")]
    for line in stdout.splitlines():
        print(f"  {stack.kind}: {line}", file=sys.stderr, flush=True)
    if child.returncode != 0 or not results:
        print(f"  {mode} run failed: {stderr.strip()[-400:]}", file=sys.stderr)
    print(f"  {stack.kind} {mode}: most connections per node {most}", file=sys.stderr,
          flush=True)
    return results


def measure(args, layout, kind, run_name, mode, *options):
    """Starts a stack, loads it once, stops it; all under the lock."""
    with bench_lock(args.quick):
        stack = Stack(args, layout, kind, run_name)
        try:
            return load(args, stack.start(), stack, mode, *options)
        finally:
            stack.stop()


def one_run(args, layout, kind, run_name):
    out = {}
    idle = measure(args, layout, kind, run_name, "idle", "--clients", IDLE_CLIENTS)
    if idle:
        i = idle[0]
        out["held"] = int(i["clients"])
        for group in ("hub", "lb"):
            if f"kb_{group}" in i:
                out[f"kb_{group}"] = float(i[f"kb_{group}"])
        out["fresh"] = float(i["fresh_login_ms"])
        if int(i.get("named", 0)):
            out["elsewhere"] = 100 * int(i["opened_elsewhere"]) / int(i["named"])
    rates = measure(args, layout, kind, run_name, "rates", "--clients", CLIENTS, "--seconds", 4,
                    "--rates", ",".join(map(str, RATES)), "--give-up-ms", GIVE_UP_MS)
    best = 0
    for r in rates:
        target, achieved, p99 = float(r["target"]), float(r["achieved"]), float(r["p99_ms"])
        out[f"p99@{int(target)}"] = p99
        for group in ("hub", "lb", "store"):
            if f"cpu_{group}" in r:
                out[f"cpu_{group}@{int(target)}"] = float(r[f"cpu_{group}"])
        if p99 <= 50 and achieved >= 0.95 * target:
            best = max(best, achieved)
    out["best"] = best
    given_up(out)
    for b in measure(args, layout, kind, run_name, "broadcast", "--clients", max(SIZES),
                     "--broadcast-sizes", ",".join(map(str, SIZES))):
        n = min(SIZES, key=lambda size: abs(size - int(b["receivers"])))
        for key in ("p50_ms", "p95_ms", "max_ms", "cpu_ms_hub", "cpu_ms_lb"):
            if key in b:
                out[f"bc{n}_{key}"] = float(b[key])
    return out


def given_up(out):
    """Rates a run left out after a step beyond GIVE_UP_MS count as beyond it too."""
    reached = [rate for rate in RATES if f"p99@{rate}" in out]
    for rate in RATES:
        if reached and rate > max(reached):
            out[f"p99@{rate}"] = math.inf


def print_table(layout_name, medians, runs):
    rows = [(f"connections held (of {IDLE_CLIENTS:,})", "held", "{:,.0f}"),
            ("  hub KB each (all nodes)", "kb_hub", "{:.2f}"),
            ("  HAProxy KB each", "kb_lb", "{:.2f}"),
            ("  fresh login then (ms)", "fresh", "{:.0f}"),
            ("  opened on another node than negotiated (%)", "elsewhere", "{:.0f}"),
            (f"highest UpdateInfo/s with p99 <= 50 ms ({CLIENTS:,} clients)", "best", "{:,.0f}")]
    for rate in SHOWN_RATES:
        rows += [(f"UpdateInfo p99 at {rate:,}/s (ms)", f"p99@{rate}", "{:.1f}"),
                 ("  CPU: nodes / HAProxy / store (%)", f"cpu@{rate}", None)]
    for n in SIZES:
        rows += [(f"chat to {n:,}: p50 / p95 / max (ms)", f"bc{n}", None),
                 ("  node CPU / HAProxy CPU (ms)", f"bccpu{n}", None)]

    def parts(m, key):
        if key.startswith("cpu@"):
            rate = key[4:]
            return [m.get(f"cpu_{g}@{rate}") for g in ("hub", "lb", "store")]
        if key.startswith("bccpu"):
            n = key[5:]
            return [m.get(f"bc{n}_cpu_ms_hub"), m.get(f"bc{n}_cpu_ms_lb")]
        return [m.get(f"{key}_{k}") for k in ("p50_ms", "p95_ms", "max_ms")]

    def cell(m, key, fmt):
        if fmt is None:
            return " / ".join("-" if v is None else f"{v:,.0f}" for v in parts(m, key))
        if m.get(key) == math.inf:
            return f"> {GIVE_UP_MS:,}"
        return "-" if key not in m else fmt.format(m[key])

    def ratio(one, three, key, fmt):
        if fmt is None:
            # Of a chat line's times the ratio of the p95; of CPU figures, the nodes'.
            which = 1 if re.fullmatch(r"bc\d+", key) else 0
            a, b = parts(three, key)[which], parts(one, key)[which]
        else:
            a, b = three.get(key), one.get(key)
        if a is None or not b or math.inf in (a, b):
            return "-"
        return f"{a / b:.2f}"

    one, three = medians["single"], medians["cluster"]
    cores = LAYOUTS[layout_name]
    print(f"\n{layout_name}: one node on cores {cores['single'][0]}, three on "
          f"{' | '.join(cores['cluster'])}, HAProxy on {cores['lb']}; store on {STORE_CORES}, "
          f"load on {LOAD_CORES}; " + (f"medians of {runs} runs" if runs > 1 else "one run"))
    print("| | one node | three nodes + HAProxy | three / one |")
    print("|---|---|---|---|")
    for label, key, fmt in rows:
        print(f"| {label} | {cell(one, key, fmt)} | {cell(three, key, fmt)} | "
              f"{ratio(one, three, key, fmt)} |")


def quick_settings():
    global LOAD_CORES, STORE_CORES, IDLE_CLIENTS, CLIENTS, RATES, SHOWN_RATES, SIZES
    LOAD_CORES = STORE_CORES = "4-11"
    for layout in LAYOUTS.values():
        layout["single"] = ["4-11"]
        layout["cluster"] = ["4-11"] * 3
        layout["lb"] = "4-11"
    IDLE_CLIENTS, CLIENTS, RATES, SHOWN_RATES, SIZES = 300, 300, [500, 1000], [500], [100, 300]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--layout", choices=list(LAYOUTS), action="append",
                   help="only this layout (repeatable; default: both)")
    p.add_argument("--keep", action="store_true", help="keep each stack's folder and logs")
    p.add_argument("--quick", action="store_true",
                   help="a check that the whole path works: a few hundred clients, on the "
                        "build cores 4-11, without the lock; its figures mean nothing")
    args = p.parse_args()
    if args.quick:
        quick_settings()
    # Stopped, it stops what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    # The driver mostly waits; it stays off the cores it measures on.
    os.sched_setaffinity(0, range(4, 12))
    build = os.path.abspath(args.build)
    args.load = os.path.join(build, "bench", "hub", "hub_load")
    args.hub = os.path.join(build, "server", "caseroll-hub")
    args.badges = os.path.join(here, "..", "..", "content", "badges.json")
    args.postgres = os.path.join(here, "..", "..", "scripts", "postgres.sh")
    args.work = os.path.join(build, "bench-cluster")
    os.makedirs(args.work, exist_ok=True)
    for tool in ("haproxy", "redis-server", "createdb"):
        if not shutil.which(tool):
            sys.exit(f"cluster.py: {tool} is not installed (scripts/setup.sh)")
    # The database folder is made once, outside the lock and off the bench's cores.
    args.pgdata = tempfile.mkdtemp(prefix="postgres-", dir=args.work)
    if os.getuid() == 0:
        os.chmod(args.work, 0o755)
        os.chmod(args.pgdata, 0o755)
    args.pg_port = free_port()
    subprocess.run(["taskset", "-c", "4-11", "bash", args.postgres, "start", args.pgdata,
                    str(args.pg_port)], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["bash", args.postgres, "stop", args.pgdata], check=True)
    try:
        for layout_name in args.layout or list(LAYOUTS):
            layout = LAYOUTS[layout_name]
            runs = {"single": [], "cluster": []}
            for i in range(args.runs):
                for kind in runs:
                    print(f"{layout_name}, {kind}: run {i + 1} of {args.runs}", file=sys.stderr,
                          flush=True)
                    runs[kind].append(one_run(args, layout, kind, f"run{i}"))
                    print(f"  {runs[kind][-1]}", file=sys.stderr, flush=True)
            medians = {}
            for kind, results in runs.items():
                keys = set().union(*results)
                medians[kind] = {k: statistics.median(r[k] for r in results if k in r)
                                 for k in keys}
            print_table(layout_name, medians, args.runs)
            sys.stdout.flush()
    finally:
        subprocess.run(["bash", args.postgres, "stop", args.pgdata], check=False)
        shutil.rmtree(args.pgdata, ignore_errors=True)


if __name__ == "__main__":
    main()
