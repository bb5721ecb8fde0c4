#!/usr/bin/env python3
"""Checks every #include "..." line of the game against the layers the build defines.

The build writes one line per library: "name|dir,dir|link,link" (folders below src/, the
libraries of ours it links). A file of a library may include headers of its own folders and of
the libraries it reaches through its links, nothing else. The per-library include roots already
stop most back edges at compile time; this also finds them in headers no source of the
library itself includes.

Usage: check_layers.py LAYERS_FILE SRC_DIR
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers(path):
    folders, links = {}, {}
    for line in Path(path).read_text().splitlines():
        if not line.strip():
            continue
        name, dirs, deps = line.split("|")
        for d in filter(None, dirs.split(",")):
            folders[d] = name
        links[name] = set(filter(None, deps.split(",")))
    return folders, links


def reachable(name, links):
    seen, todo = {name}, [name]
    while todo:
        for dep in links.get(todo.pop(), ()):
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def owner(path, folders):
    """The library whose folder holds `path` (a path below src/), the deepest folder first."""
    parts = Path(path).parts[:-1]
    for n in range(len(parts), 0, -1):
        name = folders.get("/".join(parts[:n]))
        if name:
            return name
    return None


def back_edges(src, folders, links):
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        rel = file.relative_to(src).as_posix()
        lib = owner(rel, folders)
        if lib is None:
            continue
        allowed = reachable(lib, links)
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = owner(m.group(1), folders)
            if target is not None and target not in allowed:
                yield f"{rel}:{number}: {lib} may not include {m.group(1)} ({target})"


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    folders, links = read_layers(argv[1])
    found = list(back_edges(Path(argv[2]), folders, links))
    for edge in found:
        print(edge)
    if found:
        print(f"{len(found)} include(s) against the layers")
        return 1
    print("no include against the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
