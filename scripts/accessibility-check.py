#!/usr/bin/python3
"""Walks Tavix's windows over AT-SPI, as a screen reader does, and lists
what it would announce badly: windows without a name, combo boxes not
labelled by a named label (on Linux a combo box's own name is its current
value), controls without a name, and other focusable objects without one.
It opens each sidebar section and the sheets behind a list row or a button
with their accessibility actions. Run by scripts/accessibility-check.
On an empty data folder it goes through the first-run setup instead.
Arguments: the interface language (en or pl) and the Polish text table."""
import sys
import time
import xml.etree.ElementTree as ElementTree

import pyatspi

language, table = sys.argv[1], sys.argv[2]
polish = {m.findtext('source'): m.findtext('translation') for m in ElementTree.parse(table).iter('message')}


def text(english):
    return polish.get(english, english) if language == 'pl' else english


CONTROLS = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
            pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON,
            pyatspi.ROLE_SLIDER, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_PAGE_TAB,
            pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_DATE_EDITOR}
CONTAINERS = {pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL,
              pyatspi.ROLE_SCROLL_PANE, pyatspi.ROLE_VIEWPORT}


def application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name.lower() == 'tavix':
                return app
        time.sleep(0.2)
    sys.exit('Tavix did not appear on the accessibility bus')


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def shown(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def label_of(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                target = relation.getTarget(i)
                if target is not None and target.name.strip():
                    return target.name.strip()
    return ''


def empty_label(node):
    """A label showing nothing (or only a picture): selectable text with
    nothing in it, which the mouse alone can focus."""
    if node.getRole() != pyatspi.ROLE_LABEL:
        return False
    return 'Text' not in pyatspi.listInterfaces(node) or node.queryText().characterCount == 0


def where(node):
    parts = []
    while node is not None and node.getRole() != pyatspi.ROLE_APPLICATION:
        if node.name.strip():
            parts.append(node.name.strip()[:30])
        node = node.parent
    return ' < '.join(parts[:3]) or '(no named ancestor)'


def findings(window):
    found = []
    for node, depth in walk(window):
        if not shown(node):
            continue
        role, name = node.getRole(), node.name.strip()
        if depth == 0:
            if not name:
                found.append('window without a name')
        elif role == pyatspi.ROLE_COMBO_BOX:
            if not label_of(node):
                found.append('combo box without its label (reads %r), in %s' % (name, where(node)))
        elif not name and not label_of(node):
            if role in CONTROLS:
                found.append('%s without a name, in %s' % (node.getRoleName(), where(node)))
            elif node.getState().contains(pyatspi.STATE_FOCUSABLE) and role not in CONTAINERS \
                    and not empty_label(node):
                found.append('focusable %s without a name, in %s' % (node.getRoleName(), where(node)))
    return found


problems = 0


def check(window, what):
    global problems
    found = findings(window)
    problems += len(found)
    print('%-40s %s' % (what, 'fine' if not found else '%d finding(s)' % len(found)))
    for line in found:
        print('    ' + line)


def act(node):
    node.queryAction().doAction(0)  # the default action: Press
    time.sleep(1.2)


def windows(app):
    return [window for window in app if window is not None and shown(window)]


def button(window, english):
    for node, _ in walk(window):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == text(english) and shown(node):
            return node
    return None


def in_combo_box(node):
    node = node.parent
    while node is not None and node.getRole() != pyatspi.ROLE_APPLICATION:
        if node.getRole() == pyatspi.ROLE_COMBO_BOX:
            return True
        node = node.parent
    return False


def first_row(window, skip_drafts=False):
    for node, _ in walk(window):
        if node.getRole() == pyatspi.ROLE_LIST_ITEM and shown(node) and not in_combo_box(node) \
                and node.parent.name != text('Sections') and node.queryAction().nActions \
                and not (skip_drafts and node.name.startswith(text('Draft'))):
            return node
    return None


def sheet(app, what):
    """Checks the sheet that has just opened; None when none did."""
    opened = windows(app)
    if len(opened) < 2:
        global problems
        problems += 1
        print('%-40s did not open' % what)
        return None
    check(opened[-1], what)
    return opened[-1]


app = application()
time.sleep(1)
main = windows(app)[0]
print('== %s' % language)
if len(windows(app)) > 1:  # an empty data folder: the first-run setup
    setup = windows(app)[-1]
    for step in range(1, 6):
        check(setup, 'setup, step %d' % step)
        for node, _ in walk(setup):  # what a step needs before it goes on
            if node.getRole() == pyatspi.ROLE_TEXT and shown(node) and not node.queryText().characterCount:
                node.queryEditableText().setTextContents('Example')
        if button(setup, 'Continue') is None:
            break
        act(button(setup, 'Continue'))
    sys.exit(1 if problems else 0)
check(main, 'main window')
sections = [node for node, _ in walk(main)
            if node.getRole() == pyatspi.ROLE_LIST_ITEM and node.parent.name == text('Sections')]
for index, section in enumerate(sections):
    act(section)
    check(main, 'section ' + section.name)
    if index == 7:  # the settings' tabs
        for node, _ in walk(main):
            if node.getRole() == pyatspi.ROLE_PAGE_TAB and shown(node):
                act(node)
                check(main, '  tab ' + node.name)
    opens = {1: ('a document', True), 3: ('a client', False), 4: ('a service', False)}
    if index in opens:
        row = first_row(main, skip_drafts=opens[index][1])
        if row is not None:
            act(row)
            opened = sheet(app, '  ' + opens[index][0])
            if opened is not None and index == 1 and button(opened, 'Record payment'):
                act(button(opened, 'Record payment'))
                payment = sheet(app, '  the payment sheet')
                if payment is not None:
                    act(button(payment, 'Cancel'))
            if opened is not None and index == 3 and button(opened, 'Edit'):
                act(button(opened, 'Edit'))
                form = sheet(app, '  the client form')
                if form is not None:
                    act(button(form, 'Cancel'))
            if opened is not None:
                act(button(opened, 'Close') or button(opened, 'Cancel'))
act(button(main, 'New Invoice'))
editor = sheet(app, 'the invoice editor')
if editor is not None:
    act(button(editor, 'Custom item'))
    check(editor, 'the invoice editor with a line')
    act(button(editor, 'Close'))
sys.exit(1 if problems else 0)
