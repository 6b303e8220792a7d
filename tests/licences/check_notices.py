#!/usr/bin/env python3
"""Every component the app carries has its notice, and the app's own terms
agree with what its metainfo says of them.

  check_notices.py ROOT BUILD PROGRAM_DIR

- each library carried beside the program (PROGRAM_DIR/lib*.so.N) is named
  under a component of BUILD/licences/THIRD-PARTY-NOTICES.md, whose texts
  are there;
- each component scripts/windows-deps builds from a Debian source is one
  the Windows notices cover, from the same source package and release (the
  portable folder's DLLs are checked against them by scripts/windows-build);
- LICENSE is proprietary exactly when the metainfo's project_license says
  so, names the developer the metainfo names, and points to the notices;
- `cmake --install` puts the notices under share/doc/tavuro-radio/.
"""
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

root, build, programs = (pathlib.Path(a) for a in sys.argv[1:4])
notices = build / "licences"
failures = []


def fail(message):
    failures.append(message)


# --- The libraries beside the program ---------------------------------------
index_file = notices / "THIRD-PARTY-NOTICES.md"
index = index_file.read_text() if index_file.is_file() else ""
if not index:
    fail(f"{index_file} was not made")
sections = dict(re.findall(r"^## (.+?)\n(.*?)(?=^## |\Z)", index, re.M | re.S))
carried = sorted(p.name for p in programs.glob("lib*.so.*") if re.search(r"\.so\.[0-9]+$", p.name))
for lib in carried:
    owner = [name for name, body in sections.items()
             if re.search(r"^- Carried: .*\b" + re.escape(lib) + r"(,|$)", body, re.M)]
    if not owner:
        fail(f"{lib} is carried beside the program but no notice names it")
        continue
    texts = re.search(r"^- Texts: (.+)$", sections[owner[0]], re.M)
    missing = [t for t in (texts.group(1).split(", ") if texts else []) if not (notices / t).is_file()]
    if not texts or missing:
        fail(f"the notice of {owner[0]} lacks its texts: {missing or 'none named'}")

# --- The Windows components ---------------------------------------------------
deps = (root / "scripts/windows-deps").read_text()
listed = re.search(r"^components=\(([^)]*)\)", deps, re.M)
built = listed.group(1).split() if listed else []
sources = dict((c, (p, r)) for c, p, r in re.findall(r'\[([\w-]+)\]="(\S+) (\S+)"', deps))
covered = {}
listing = subprocess.run([sys.executable, root / "scripts/licence-notices", "components", "windows"],
                         capture_output=True, text=True)
if listing.returncode != 0:
    fail(f"scripts/licence-notices cannot say what the Windows notices cover: {listing.stderr.strip()}")
for line in listing.stdout.splitlines():
    c, package, release = line.split()
    if package != "-":
        covered[c] = (package, release)
if not built:
    fail("scripts/windows-deps lists no components")
for c in built:
    if c not in sources:
        continue  # a tool of the build machine, not shipped
    if c not in covered:
        fail(f"scripts/windows-deps builds {c} for the Windows package, which has no notice of it")
    elif covered[c] != sources[c]:
        fail(f"{c} is built from {' '.join(sources[c])}, its notice is made from {' '.join(covered[c])}")
for c in covered:
    if c not in built:
        fail(f"the Windows notices name {c}, which scripts/windows-deps no longer builds")

# --- The app's own terms -------------------------------------------------------
meta = ET.parse(root / "data/app.tavuro.Radio.metainfo.xml").getroot()
licence = meta.findtext("project_license", "").strip()
developer = meta.findtext("developer_name", "").strip()
terms = (root / "LICENSE").read_text() if (root / "LICENSE").is_file() else ""
if not terms:
    fail("there is no LICENSE")
proprietary = "All rights reserved." in terms
if (licence == "LicenseRef-proprietary") != proprietary:
    fail(f"the metainfo says {licence or 'nothing'}, LICENSE is {'' if proprietary else 'not '}proprietary")
if terms and not re.search(r"^Copyright © \d{4} " + re.escape(developer) + r"\.", terms, re.M):
    fail(f"LICENSE does not name {developer}, the metainfo's developer, as the holder")
if terms and "THIRD-PARTY-NOTICES" not in terms:
    fail("LICENSE does not point to THIRD-PARTY-NOTICES")

# --- Installed ---------------------------------------------------------------------
with tempfile.TemporaryDirectory() as prefix:
    installed = subprocess.run(["cmake", "--install", build, "--prefix", prefix], capture_output=True, text=True)
    if installed.returncode != 0:
        fail(f"cmake --install failed: {installed.stderr.strip()}")
    doc = pathlib.Path(prefix) / "share/doc/tavuro-radio"
    for name in ("LICENSE", "THIRD-PARTY-NOTICES.md"):
        if not (doc / name).is_file():
            fail(f"cmake --install puts no {name} in share/doc/tavuro-radio")

for f in failures:
    print(f"FAIL: {f}")
print(f"{len(carried)} carried libraries, {len(covered)} Windows components: "
      f"{'1 passed, 0 failed' if not failures else '0 passed, 1 failed'}")
sys.exit(1 if failures else 0)
