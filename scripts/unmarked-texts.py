#!/usr/bin/env python3
"""Texts shown to the listener that are not marked for translation.

In QML: a string literal with a letter in it given to a property that is
shown or read out (text, title, accessible names, tool tips, ...) or to a
toast, outside qsTr(). In C++: a literal handed to what reaches the screen
(errors, notices, the player's failures) outside tr()/translate().
Compared values ("mode === \"error\"") and names are not texts, nor is the
product's own name.
Prints each finding as file:line: text and exits 1 when there is one.
"""
import pathlib
import re
import sys

SHOWN = r'(?:text|title|subtitle|label|placeholderText|accessibleName|chooseText|confirmText|cancelText|trailing' \
        r'|Accessible\.name|Accessible\.description|ToolTip\.text)'
QML_PROPERTY = re.compile(r'(?:^|[\s{,;])' + SHOWN + r'\s*:\s*(.*)$')
QML_CALL = re.compile(r'\b(?:toastRequested|showToast|show)\s*\((.*)$')
NEXT_MEMBER = re.compile(r',\s*\w+\s*:')
NAMES = {'Tavuro', 'Tavuro Radio'}
# A letter outside an escape ("\u25CF" is a sign, not a word).
ESCAPE = re.compile(r'\\u[0-9A-Fa-f]{4}|\\.')
WORDY = re.compile(r'[A-Za-z]')
COLOUR = re.compile(r'^#[0-9A-Fa-f]{3,8}$')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
MARKED = re.compile(r'qsTr(?:Id|NoOp)?\s*\(\s*"(?:[^"\\]|\\.)*"')
COMPARED = re.compile(r'(?:===|!==|==|!=)\s*"(?:[^"\\]|\\.)*"|"(?:[^"\\]|\\.)*"\s*(?:===|!==|==|!=)')

CPP_SHOWN = re.compile(
    r'\b(?:setError|fail|notice|playbackError|StreamPlayerError|failure|reported|showToast|setToolTip)\s*\(\s*'
    r'(?:QStringLiteral|QLatin1String|QString::fromUtf8|u)\s*\(\s*"([^"]*[A-Za-z][^"]*)"')
CPP_ASSIGNED = re.compile(r'\.error\s*=\s*QStringLiteral\s*\(\s*"([^"]*[A-Za-z][^"]*)"')


def strip_comment(line):
    out, quoted, i = [], False, 0
    while i < len(line):
        c = line[i]
        if c == '\\' and quoted:
            out.append(line[i:i + 2])
            i += 2
            continue
        if c == '"':
            quoted = not quoted
        if not quoted and line.startswith('//', i):
            break
        out.append(c)
        i += 1
    return ''.join(out)


def unmarked_qml(line):
    found = []
    for pattern in (QML_PROPERTY, QML_CALL):
        m = pattern.search(line)
        if not m:
            continue
        # In an object literal the value ends where the next member starts.
        value = NEXT_MEMBER.split(m.group(1))[0]
        rest = COMPARED.sub('', MARKED.sub('', value))
        found += [s for s in LITERAL.findall(rest) if WORDY.search(ESCAPE.sub('', s)) and not COLOUR.match(s) and s not in NAMES]
    return found


def main(roots):
    findings = []
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob('*')):
            if path.suffix == '.qml':
                for number, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
                    for text in unmarked_qml(strip_comment(line)):
                        findings.append(f'{path}:{number}: "{text}"')
            elif path.suffix in ('.cpp', '.h'):
                for number, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
                    code = strip_comment(line)
                    for pattern in (CPP_SHOWN, CPP_ASSIGNED):
                        for text in pattern.findall(code):
                            findings.append(f'{path}:{number}: "{text}"')
    for finding in findings:
        print(finding + ' is shown but not marked for translation', file=sys.stderr)
    return 1 if findings else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:] or ['src']))
