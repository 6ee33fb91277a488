#!/usr/bin/env python3
"""Checks that the program's layers call one way only.

Arguments: [--tree DIR] NAME=FILE[,FILE...] groups, lowest layer first; files
are static libraries or object files. A layer may use the symbols of the
layers before it, never those of a layer after it. Prints how many distinct
symbols each layer takes from each other one; exits 1, naming them, when a
lower layer takes any from a higher one. With --tree, also exits 1 on any
include in DIR's app/, platform/ and toolkit/ that climbs out of a folder
anywhere in its path ("../x.h", "a/../b.h", <../x.h>): each folder's include
root must decide what it can reach.
"""
import pathlib
import re
import subprocess
import sys

SOURCE_TOPS = ("app", "platform", "toolkit")
INCLUDE = re.compile(r'\s*#\s*include\s*(?:"([^"]*)"|<([^>]*)>)')


def symbols(files):
    """(defined, undefined) mangled names of the given files."""
    out = subprocess.run(["nm", "-P", *files], check=True,
                         capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) < 2 or line.endswith(":"):
            continue  # an archive member's header
        name, kind = fields[0], fields[1]
        # A weak definition is still one a caller can come to depend on; a
        # weak reference is still a use.
        if kind in "Uwv":
            undefined.add(name)
        elif kind != "N":  # debug entries decide nothing
            defined.add(name)
    return defined, undefined


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True,
                         capture_output=True, text=True).stdout
    return out.splitlines()


def climbs(line):
    """Whether an include line names '..' anywhere in its path."""
    m = INCLUDE.match(line)
    return bool(m) and ".." in re.split(r"[/\\]", m.group(1) or m.group(2))


def climbing_includes(tree):
    """'file:line: text' of every include that names a folder above its own."""
    found = []
    for top in SOURCE_TOPS:
        for path in sorted(pathlib.Path(tree, top).rglob("*")):
            if (path.suffix not in (".h", ".c", ".cpp") or not path.is_file()
                    or "node_modules" in path.parts):  # tools, not ours
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for n, line in enumerate(text.splitlines(), 1):
                if climbs(line):
                    found.append("%s:%d: %s" % (path.relative_to(tree), n,
                                                line.strip()))
    return found


def main(argv):
    tree = None
    if argv[:1] == ["--tree"]:
        tree, argv = argv[1], argv[2:]
    layers = []
    for arg in argv:
        name, _, files = arg.partition("=")
        layers.append((name, [f for f in files.split(",") if f]))
    syms = [symbols(files) for _, files in layers]
    upward = 0
    for i, (user, _) in enumerate(layers):
        for j, (provider, _) in enumerate(layers):
            if i == j:
                continue
            used = sorted(syms[i][1] & syms[j][0] - syms[i][0])
            if not used:
                continue
            print("%-10s -> %-10s %4d%s" % (user, provider, len(used),
                                            "  (upward)" if j > i else ""))
            if j > i:
                upward += len(used)
                for s in demangle(used):
                    print("      " + s)
    climbing = climbing_includes(tree) if tree else []
    for line in climbing:
        print(line)
    if climbing:
        print("layer check: %d includes climb out of their folder"
              % len(climbing))
    if upward:
        print("layer check: %d symbols taken from a higher layer" % upward)
    if upward or climbing:
        return 1
    print("layer check: every layer calls only the layers below it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
