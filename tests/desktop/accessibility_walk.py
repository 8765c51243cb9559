#!/usr/bin/python3
"""Walks the accessibility tree (AT-SPI) of tscsim's two windows as a screen
reader sees it and fails on any control that takes the keyboard focus but has
no name: a combo box, whose name is its value, must be labelled by a label.
It also checks that the listing is read-only text with its lines, that the
page tabs report which one is selected, and that the table's cells are named.

Run by scripts/desktop-test inside a session D-Bus with the AT-SPI bus, on an
X display: accessibility_walk.py PROGRAM PICTURE_DIR
"""
import os
import subprocess
import sys
import time

import pyatspi

from screen_picture import save_screen

failures = []


def fail(text):
    failures.append(text)
    print("FAIL:", text)


def wait_for(find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    return None


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def frame(app, title):
    for window in app:
        if window is not None and window.name == title:
            return window
    return None


def walk(node, seen=None):
    seen = set() if seen is None else seen
    yield node
    for child in node:
        if child is None or hash(child) in seen:
            continue
        seen.add(hash(child))
        yield from walk(child, seen)


def label_names(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                names.append(relation.getTarget(i).name)
    return [n for n in names if n]


def describe(node):
    parent = node.parent
    return "%s '%s' in %s '%s'" % (node.getRoleName(), node.name,
                                   parent.getRoleName() if parent else "-",
                                   parent.name if parent else "")


# Roles a screen reader reads by their own text rather than by a name.
UNNAMED_ROLES = {pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_FILLER,
                 pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_SEPARATOR}


def check_names(window, where):
    checked = 0
    for node in walk(window):
        states = node.getState()
        if not states.contains(pyatspi.STATE_FOCUSABLE):
            continue
        role = node.getRole()
        if role in (pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_SEPARATOR):
            continue
        # A combo box's popup list is read as part of the box.
        if node.parent is not None and node.parent.getRole() == pyatspi.ROLE_COMBO_BOX:
            continue
        checked += 1
        if role == pyatspi.ROLE_COMBO_BOX:
            if not label_names(node):
                fail("%s: combo box without a label: %s" % (where, describe(node)))
        elif not node.name.strip() and role not in UNNAMED_ROLES:
            fail("%s: focusable without a name: %s" % (where, describe(node)))
    print("%s: %d focusable controls checked" % (where, checked))


def find(window, role, name=None):
    for node in walk(window):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def check_main_window(main):
    check_names(main, "main window")
    tabs = find(main, pyatspi.ROLE_PAGE_TAB_LIST)
    selected = [tab.name for tab in tabs if tab.getState().contains(pyatspi.STATE_SELECTED)]
    if selected != ["計 算"]:
        fail("main window: page tabs selected %s, not the first" % selected)
    for name in ("活性化エネルギー　Ｅｔ", "脱出周波数　νｔ", "トラップの面密度　Ｎｔ", "開始温度　Ｔｏ",
                 "終了温度　Ｔｅ", "昇温率　β", "電極面積　Ｓ", "積分精度", "温度間隔",
                 "ピーク温度 [ K ]", "ピーク電流 [ A ]"):
        if find(main, pyatspi.ROLE_TEXT, name) is None:
            fail("main window: no field named %s" % name)
    bars = [n for n in walk(main) if n.getRole() == pyatspi.ROLE_PROGRESS_BAR]
    if len(bars) != 2 or any(bar.name != "処理中" for bar in bars):
        fail("main window: progress bars named %s" % [bar.name for bar in bars])
    listing = find(main, pyatspi.ROLE_TEXT, "計算結果")
    if listing is None:
        fail("main window: no text named 計算結果 (the listing)")
        return
    states = listing.getState()
    if states.contains(pyatspi.STATE_EDITABLE) or not states.contains(pyatspi.STATE_MULTI_LINE):
        fail("main window: the listing is not read-only multi-line text")


def run_default(app, main):
    """Runs the default parameters: the listing then has lines to read."""
    find(main, pyatspi.ROLE_MENU_ITEM, "デフォルトパラメータ").queryAction().doAction(0)
    button = find(main, pyatspi.ROLE_PUSH_BUTTON, "実 行")
    button.queryAction().doAction(0)
    listing = find(main, pyatspi.ROLE_TEXT, "計算結果")
    text = listing.queryText()
    if wait_for(lambda: True if text.characterCount > 0 else None) is None:
        fail("main window: the listing's text is empty after a run")
        return
    line, start, end = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
    if not line.strip():
        fail("main window: the listing's first line is empty")
    print("listing: %d characters, first line %r" % (text.characterCount, line.strip()))


def check_analysis_window(window):
    check_names(window, "analysis window")
    table = find(window, pyatspi.ROLE_TABLE, "準位の表")
    if table is None:
        fail("analysis window: no table named 準位の表")
        return
    cells = table.queryTable()
    for column in range(cells.nColumns):
        cell = cells.getAccessibleAt(0, column)
        if cell is None or not cell.name.strip():
            fail("analysis window: table cell 1,%d has no name" % (column + 1))
    for name in ("状態", "カーソルの位置"):
        label = find(window, pyatspi.ROLE_LABEL, name)
        if label is None:
            fail("analysis window: no label %s" % name)


def main():
    program, pictures = sys.argv[1], sys.argv[2]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb", LANG="ja_JP.UTF-8", LANGUAGE="ja")
    process = subprocess.Popen([program], env=env)
    try:
        app = wait_for(lambda: application(process.pid))
        if app is None:
            print("FAIL: the program did not appear on the accessibility bus")
            return 1
        main_window = wait_for(lambda: frame(app, "Thermally Stimulated Current Technique ( TSC法 ) "))
        if main_window is None:
            print("FAIL: no main window among %s" % [w.name for w in app])
            return 1
        time.sleep(1)
        save_screen(os.path.join(pictures, "accessibility_main.png"))
        check_main_window(main_window)
        run_default(app, main_window)

        item = find(main_window, pyatspi.ROLE_MENU_ITEM, "解析ウィンドウ")
        item.queryAction().doAction(0)
        analysis = wait_for(lambda: frame(app, "解析"))
        if analysis is None:
            fail("the analysis window did not open")
        else:
            time.sleep(1)
            save_screen(os.path.join(pictures, "accessibility_analysis.png"))
            check_analysis_window(analysis)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
    print("accessibility walk: %s" % ("%d failures" % len(failures) if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
