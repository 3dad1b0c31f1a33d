#!/usr/bin/env python3
"""Fails when a source file includes one of a higher layer, or when the project's includes form
a cycle.

The layers, lowest first: runtime, assessment, desktop, forms, layout, ui, app; designer stands
beside them on layout, and only tests include it. A file may include files of its own layer and of the layers
below it; tests, bench and fuzz may include anything, and nothing of the product may include
them. A cycle is counted between units, a unit being a source file with
its header (forms/TForm.cpp and forms/TForm.h are one): a .cpp that includes a header whose own
unit includes the first one back is a cycle even though no header includes itself.

Usage: include_layers_test.py SOURCE_DIR
"""

import os
import re
import sys

LAYERS = ["runtime", "assessment", "desktop", "forms", "layout", "ui", "app"]
FREE = ["tests", "bench", "fuzz"]  # may include any layer
RANK = {name: i for i, name in enumerate(LAYERS)}
RANK.update({name: len(LAYERS) for name in FREE})
# Beside the program: Designer's plugin builds on the class library and its stored layout, and
# nothing includes it.
BESIDE = {"designer": "layout"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def source_files(root):
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        # Build trees and hidden folders hold no sources of ours.
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith(".") and not (rel == "." and d.startswith("build")))
        for f in sorted(files):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel, f))


def includes(root, path):
    """The project files that path includes, with their line numbers. An include that names no
    file of the tree (a generated .moc, say) is no project include."""
    found = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            for base in (os.path.dirname(path), ""):
                target = os.path.normpath(os.path.join(base, m.group(1)))
                if os.path.isfile(os.path.join(root, target)):
                    found.append((number, target))
                    break
    return found


def top_folder(path):
    return path.split(os.sep, 1)[0] if os.sep in path else ""


def unit(path):
    return os.path.splitext(path)[0]


def cycles(edges):
    """The strongly connected components of more than one unit (Tarjan's algorithm, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for succ in successors:
                if succ not in index:
                    index[succ] = low[succ] = counter
                    counter += 1
                    stack.append(succ)
                    on_stack.add(succ)
                    work.append((succ, iter(sorted(edges.get(succ, ())))))
                    advanced = True
                    break
                if succ in on_stack:
                    low[node] = min(low[node], index[succ])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1])
    problems = []
    edges = {}  # unit -> {unit: (file, line, included file)}
    files = list(source_files(root))
    count = 0
    for path in files:
        folder = top_folder(path)
        if folder in BESIDE:
            rank = RANK[BESIDE[folder]]
        elif folder in RANK:
            rank = RANK[folder]
        else:
            problems.append(f"{path}: the folder {folder or '.'} is in no layer")
            continue
        for line, target in includes(root, path):
            count += 1
            target_folder = top_folder(target)
            if target_folder in BESIDE and folder not in FREE and folder != target_folder:
                problems.append(f"{path}:{line}: {folder} includes {target}, of "
                                f"{target_folder}, which stands beside the program")
            elif RANK.get(target_folder, -1) > rank:
                problems.append(f"{path}:{line}: {folder} includes {target}, of the higher "
                                f"layer {target_folder}")
            if unit(target) != unit(path):
                edges.setdefault(unit(path), {}).setdefault(unit(target), (path, line, target))
    for component in cycles(edges):
        members = set(component)
        ties = [f"{f}:{line} includes {t}"
                for u in component
                for v, (f, line, t) in sorted(edges.get(u, {}).items()) if v in members]
        problems.append("a cycle between " + ", ".join(component) + ": " + "; ".join(ties))
    for p in problems:
        print(p)
    if problems:
        return 1
    print(f"{len(files)} files, {count} project includes: every one goes down the layers, "
          "and no units include each other")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
