#!/usr/bin/env python3
"""Texts in QML that could read outside words as markup.

Qt Quick's Text and Label, and the style's tooltip and list entries, take a
text that looks like markup for rich text: a station named "<img src=…>"
would have that address fetched, "<b>" would turn bold. Names come from the
catalogue, the streams and the user's own files, so every text here is plain:

- a Text or Label sets `textFormat: Text.PlainText` itself (a text that is
  only the app's own words and wants markup says so with a comment holding
  `own markup:` and why, on its line or the line above);
- no attached tooltip (ToolTip.text, ToolTip.visible, ToolTip.show()): it is
  the style's shared one, whose format cannot be set; a tooltip is a
  PlainToolTip, and any other ToolTip sets its own contentItem;
- a ComboBox has a delegate of its own: the style's shows each entry as markup.

Prints each finding as file:line: what and exits 1 when there is one.
"""
import pathlib
import re
import sys

DECLARED = re.compile(r'(?<![\w.])(?:\w+\.)?(Text|Label|ToolTip|ComboBox)\s*\{')
PLAIN = re.compile(r'(?:^|[\s;{])textFormat\s*:\s*(?:Text|Label)\.PlainText\b')
ATTACHED_TIP = re.compile(r'(?<![\w.])ToolTip\s*\.\s*(?:text|visible|show|hide|delay|timeout|toolTip)\b')
OWN_MARKUP = 'own markup:'


def code_only(source):
    """The source with comments and the insides of strings blanked, so that
    braces and words in them count for nothing; lines and columns are kept."""
    out, i, n = [], 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith('//', i):
            end = source.find('\n', i)
            end = n if end < 0 else end
            out.append(' ' * (end - i))
            i = end
        elif source.startswith('/*', i):
            end = source.find('*/', i + 2)
            end = n if end < 0 else end + 2
            out.append(''.join(ch if ch == '\n' else ' ' for ch in source[i:end]))
            i = end
        elif c in '"\'`':
            j = i + 1
            while j < n and source[j] != c:
                j += 2 if source[j] == '\\' else 1
            out.append(c + ''.join(ch if ch == '\n' else ' ' for ch in source[i + 1:j]) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def own_members(code, brace):
    """What an object declares at its own level: the text between its braces
    with the nested objects and blocks taken out."""
    depth, out, i = 0, [], brace
    while i < len(code):
        c = code[i]
        if c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
            if depth == 0:
                break
        elif depth == 1:
            out.append(c)
        i += 1
    return ''.join(out)


def findings_in(path):
    source = path.read_text(encoding='utf-8')
    lines = source.splitlines()
    code = code_only(source)
    found = []
    for m in ATTACHED_TIP.finditer(code):
        line = code.count('\n', 0, m.start()) + 1
        found.append((line, 'an attached ToolTip, the style\'s shared one; use PlainToolTip'))
    for m in DECLARED.finditer(code):
        kind = m.group(1)
        line = code.count('\n', 0, m.start()) + 1
        members = own_members(code, m.end() - 1)
        if kind in ('Text', 'Label'):
            if PLAIN.search(members):
                continue
            near = lines[max(0, line - 2):line]
            if any(OWN_MARKUP in text for text in near):
                continue
            found.append((line, f'a {kind} without textFormat: Text.PlainText'))
        elif kind == 'ToolTip' and not re.search(r'(?:^|\s)contentItem\s*:', members):
            found.append((line, 'a ToolTip with the style\'s text; use PlainToolTip'))
        elif kind == 'ComboBox' and not re.search(r'(?:^|\s)delegate\s*:', members):
            found.append((line, 'a ComboBox with the style\'s entries; give it a delegate with a plain Text'))
    return sorted(found)


def main(roots):
    status = 0
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob('*.qml')):
            for line, what in findings_in(path):
                print(f'{path}:{line}: {what}', file=sys.stderr)
                status = 1
    return status


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:] or ['src/qml']))
