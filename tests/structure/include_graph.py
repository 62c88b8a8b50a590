#!/usr/bin/env python3
"""The units of the program's folders, a unit being a file pair (name.h and
name.cpp, with its name_none.cpp stand-in), and the includes between them:
no unit takes part in a cycle of includes, and none includes a unit of a
floor above its own.

Usage: include_graph.py SOURCE_DIR
"""
import os
import re
import sys

FLOORS = {'core': 1, 'desktop': 2, 'textbox': 3, 'windows': 4, 'app': 5}


def unit_of(path):
    name = os.path.splitext(path)[0]
    return name[:-len('_none')] if name.endswith('_none') else name


def main(root):
    includes = {}
    for folder in FLOORS:
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = f'{folder}/{name}'
            with open(os.path.join(root, path), encoding='utf-8') as source:
                text = source.read()
            for included in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M):
                if os.path.exists(os.path.join(root, included)) and unit_of(included) != unit_of(path):
                    includes.setdefault(unit_of(path), set()).add(unit_of(included))

    faults = []
    for unit, used in sorted(includes.items()):
        for other in sorted(used):
            if FLOORS[other.split('/')[0]] > FLOORS[unit.split('/')[0]]:
                faults.append(f'{unit} includes {other}, a floor above it')

    done, on_path = set(), []
    def visit(unit):
        if unit in on_path:
            faults.append('include cycle: ' + ' -> '.join(on_path[on_path.index(unit):] + [unit]))
            return
        if unit in done:
            return
        on_path.append(unit)
        for other in sorted(includes.get(unit, ())):
            visit(other)
        on_path.pop()
        done.add(unit)
    for unit in sorted(includes):
        visit(unit)

    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
