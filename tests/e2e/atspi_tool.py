#!/usr/bin/python3
"""Reads and drives a running program through the accessibility bus, as a
screen reader would. Used by the end-to-end tests.

  atspi_tool.py dump PID            every node as one JSON object per line
  atspi_tool.py do PID ROLE NAME    runs the first action of the first node with that role and name
  atspi_tool.py wait PID ROLE NAME SECONDS
                                    waits until such a node exists; exit 1 when it never comes
"""
import json
import sys
import time

import pyatspi


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None:
            try:
                if app.get_process_id() == pid:
                    return app
            except Exception:
                continue
    return None


def node_text(acc):
    try:
        text = acc.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return None


def node_extents(acc):
    try:
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return [e.x, e.y, e.width, e.height]
    except Exception:
        return None


def walk(acc, path="", out=None, depth=0):
    if out is None:
        out = []
    if acc is None or depth > 40:
        return out
    try:
        role = acc.getRoleName()
        name = acc.name or ""
        states = acc.getState()
        node = {
            "path": path,
            "role": role,
            "name": name,
            "text": node_text(acc),
            "extents": node_extents(acc),
            "showing": states.contains(pyatspi.STATE_SHOWING),
            "checked": states.contains(pyatspi.STATE_CHECKED),
        }
        out.append((node, acc))
        for i in range(acc.childCount):
            walk(acc.getChildAtIndex(i), f"{path}/{i}", out, depth + 1)
    except Exception:
        pass
    return out


def find(pid, role, name):
    app = find_app(pid)
    if app is None:
        return None
    for node, acc in walk(app):
        if node["role"] == role and node["name"] == name:
            return acc
    return None


def main(argv):
    cmd, pid = argv[1], int(argv[2])
    if cmd == "dump":
        app = find_app(pid)
        if app is None:
            return 1
        for node, _ in walk(app):
            print(json.dumps(node))
        return 0
    if cmd == "do":
        acc = find(pid, argv[3], argv[4])
        if acc is None:
            print(f"no {argv[3]} named {argv[4]!r}", file=sys.stderr)
            return 1
        action = acc.queryAction()
        # The action may open a modal window, and then the call returns only when
        # that window closes: tell the caller first that the node was found.
        print("pressing", flush=True)
        return 0 if action.doAction(0) else 1
    if cmd == "wait":
        deadline = time.monotonic() + float(argv[5])
        while time.monotonic() < deadline:
            if find(pid, argv[3], argv[4]) is not None:
                return 0
            time.sleep(0.1)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
