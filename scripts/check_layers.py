#!/usr/bin/env python3
"""Checks every #include "..." line of the game against the layers the build defines.

The build writes one line per library: "name|dir,dir|link,link" (folders below src/, the
libraries of ours it links). A file of a library may include headers of its own folders and of
the libraries it reaches through its links, nothing else. The per-library include roots already
stop most back edges at compile time; this also finds them in headers no source of the
library itself includes.

A TREE=LIBRARY argument names a tree outside src/ that belongs wholly to one library (the hub):
its includes of src/ folders are checked the same way; those it finds in its own tree are its own.

Usage: check_layers.py LAYERS_FILE SRC_DIR [TREE=LIBRARY...]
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


def includes(file):
    for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1)


def sources(root):
    for file in sorted(root.rglob("*")):
        if file.suffix in (".h", ".cpp") and file.is_file():
            yield file, file.relative_to(root).as_posix()


def edge(where, lib, header, folders, allowed):
    target = owner(header, folders)
    if target is not None and target not in allowed:
        return f"{where}: {lib} may not include {header} ({target})"
    return None


def back_edges(src, folders, links):
    for file, rel in sources(src):
        lib = owner(rel, folders)
        if lib is None:
            continue
        allowed = reachable(lib, links)
        for number, header in includes(file):
            found = edge(f"{rel}:{number}", lib, header, folders, allowed)
            if found:
                yield found


def tree_back_edges(tree, lib, folders, links):
    allowed = reachable(lib, links)
    for file, rel in sources(tree):
        for number, header in includes(file):
            if (tree / header).exists() or (file.parent / header).exists():
                continue
            found = edge(f"{tree.name}/{rel}:{number}", lib, header, folders, allowed)
            if found:
                yield found


def main(argv):
    trees = [arg.split("=", 1) for arg in argv[3:]]
    if len(argv) < 3 or any(len(tree) != 2 for tree in trees):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    folders, links = read_layers(argv[1])
    found = list(back_edges(Path(argv[2]), folders, links))
    for tree, lib in trees:
        found += tree_back_edges(Path(tree), lib, folders, links)
    for edge in found:
        print(edge)
    if found:
        print(f"{len(found)} include(s) against the layers")
        return 1
    print("no include against the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
