#!/usr/bin/env python3
"""Lays out a Windows program's portable folder as a user's machine needs it.

  windows-deploy.py FOLDER --dll-dir DIR... [--qt PREFIX --qml-source DIR
                    --host-scanner PATH --plugin SUBDIR/NAME... --skip-qml DIR...]

FOLDER holds the program's .exe. Into it go: the Qt plug-ins named (from
PREFIX/plugins, into FOLDER/SUBDIR/), the QML modules the program's QML
imports (found by Qt's qmlimportscanner, from PREFIX/qml into FOLDER/qml/,
less the folders skipped),
and every DLL that any of these import, found in the --dll-dir folders;
DLLs found in none are the system's own and stay out. Prints what it added.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

OBJDUMP = "x86_64-w64-mingw32-objdump"


def imports(pe):
    out = subprocess.run([OBJDUMP, "-p", pe], check=True, capture_output=True, text=True).stdout
    return re.findall(r"DLL Name: (\S+)", out)


def find_dll(name, dirs):
    for d in dirs:
        for entry in os.listdir(d):
            if entry.lower() == name.lower():
                return os.path.join(d, entry)
    return None


def qml_modules(scanner, source, qml_dir):
    out = subprocess.run([scanner, "-rootPath", source, "-importPath", qml_dir],
                         check=True, capture_output=True, text=True).stdout
    paths = set()
    for item in json.loads(out):
        path = item.get("path")
        if item.get("type") == "module" and path and os.path.realpath(path).startswith(os.path.realpath(qml_dir)):
            paths.add(os.path.realpath(path))
    # A module's folder holds its submodules' folders: keep the outermost.
    kept = sorted(paths)
    return [p for p in kept if not any(p != q and p.startswith(q + os.sep) for q in kept)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--dll-dir", action="append", default=[])
    parser.add_argument("--qt")
    parser.add_argument("--qml-source")
    parser.add_argument("--host-scanner")
    parser.add_argument("--plugin", action="append", default=[])
    parser.add_argument("--skip-qml", action="append", default=[],
                        help="a folder under qml/ the program never loads, as a Quick Controls style it does not use")
    args = parser.parse_args()

    folder = args.folder
    added = []
    if args.qt:
        for plugin in args.plugin:
            source = os.path.join(args.qt, "plugins", plugin + ".dll")
            target = os.path.join(folder, plugin + ".dll")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(source, target)
            added.append(plugin + ".dll")
        if args.qml_source:
            qml_dir = os.path.join(args.qt, "qml")
            for module in qml_modules(args.host_scanner, args.qml_source, qml_dir):
                relative = os.path.relpath(module, qml_dir)
                target = os.path.join(folder, "qml", relative)
                if os.path.exists(target):
                    shutil.rmtree(target)
                # Debug symbols and design-time files are not for users.
                shutil.copytree(module, target, ignore=shutil.ignore_patterns("*.debug", "designer", "*.qmltypes"))
                added.append("qml/" + relative + "/")
            for skipped in args.skip_qml:
                shutil.rmtree(os.path.join(folder, "qml", skipped), ignore_errors=True)

    # Every DLL imported, transitively, by whatever PE file the folder holds.
    pending = []
    for dirpath, _, files in os.walk(folder):
        pending += [os.path.join(dirpath, f) for f in files if f.lower().endswith((".exe", ".dll"))]
    present = {os.path.basename(p).lower() for p in pending if os.path.dirname(p) == folder}
    while pending:
        pe = pending.pop()
        for name in imports(pe):
            if name.lower() in present:
                continue
            source = find_dll(name, args.dll_dir)
            if source is None:
                continue  # the system's own
            shutil.copy2(source, os.path.join(folder, os.path.basename(source)))
            present.add(name.lower())
            pending.append(os.path.join(folder, os.path.basename(source)))
            added.append(os.path.basename(source))
    for item in sorted(added):
        print(item)


if __name__ == "__main__":
    sys.exit(main())
