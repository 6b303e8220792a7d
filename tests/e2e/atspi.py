#!/usr/bin/python3
"""Reads the running app through AT-SPI, as a screen reader would.

  atspi.py check      fails when a control a listener must reach has no name
  atspi.py focused    prints the role and name of the object with the focus
  atspi.py dump       prints the tree of objects on screen
  atspi.py whole RE…  fails unless an object matching each pattern is on screen,
                      whole inside the window
"""
import re
import sys

import pyatspi

# Roles that a screen reader announces by name; each must have one.
NAMED_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_SLIDER, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_LINK, pyatspi.ROLE_ENTRY, pyatspi.ROLE_RADIO_BUTTON,
}


def app():
    """The app's window process: the player's process is on the bus too, with
    no window of its own but a file dialog now and then."""
    import time
    names = []
    for _ in range(60):
        desktop = pyatspi.Registry.getDesktop(0)
        found = [c for c in desktop if c is not None and c.name in ("tavuro-radio", "Tavuro Radio")]
        for candidate in found:
            for i in range(candidate.childCount):
                child = candidate.getChildAtIndex(i)
                if child is not None and child.name == "Tavuro Radio":
                    return candidate
        names = [c.name for c in desktop if c is not None]
        # A process just started (or busy) may not answer yet.
        time.sleep(0.25)
    sys.exit(f"the app is not on the accessibility bus (found: {names})")


def walk(node, depth=0):
    """Yields (depth, object) for each object that is shown on screen."""
    try:
        states = node.getState()
    except Exception:
        return
    if depth > 0 and not states.contains(pyatspi.STATE_SHOWING):
        return
    yield depth, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    return f"{node.getRoleName()} \"{node.name}\""


def check():
    missing, counted = [], 0
    for _, node in walk(app()):
        if node.getRole() in NAMED_ROLES:
            counted += 1
            if not node.name.strip():
                parent = node.parent
                missing.append(f"{describe(node)} in {describe(parent) if parent else 'nothing'}")
    for line in missing:
        print("no name:", line)
    print(f"{counted} controls on screen, {len(missing)} without a name")
    return 1 if missing or counted == 0 else 0


def focused():
    # A focus scope holding the focus reads as focused too: the innermost wins.
    found = None
    for _, node in walk(app()):
        if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRole() != pyatspi.ROLE_FRAME:
            found = node
    print(describe(found) if found else "nothing")
    return 0


def dump():
    for depth, node in walk(app()):
        print("  " * depth + describe(node))
    return 0


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.x + box.width, box.y + box.height


def whole():
    nodes = list(walk(app()))
    frame = next(node for _, node in nodes if node.getRole() == pyatspi.ROLE_FRAME)
    left, top, right, bottom = extents(frame)
    failed = 0
    for pattern in sys.argv[2:]:
        found = [node for _, node in nodes if re.search(pattern, describe(node))]
        if not found:
            print(f"nothing on screen matches /{pattern}/")
            failed += 1
        for node in found:
            x0, y0, x1, y1 = extents(node)
            if x0 < left or y0 < top or x1 > right or y1 > bottom:
                print(f"{describe(node)} at {x0},{y0}-{x1},{y1} is cut by the window {left},{top}-{right},{bottom}")
                failed += 1
    return 1 if failed else 0


def before():
    """The first object matching the first pattern starts left of the first
    matching the second: which way the layout runs."""
    nodes = [node for _, node in walk(app())]
    first, second = ([n for n in nodes if re.search(p, describe(n))] for p in sys.argv[2:4])
    if not first or not second:
        print("nothing on screen matches one of the patterns")
        return 1
    return 0 if extents(first[0])[0] < extents(second[0])[0] else 1


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else "check"
    sys.exit({"check": check, "focused": focused, "dump": dump, "whole": whole, "before": before}[command]())
