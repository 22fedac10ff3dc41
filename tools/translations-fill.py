#!/usr/bin/env python3
"""Fills translations/korvane_en.ts and korvane_fr.ts from translation lists.

    tools/translations-fill.py LIST.json ...

Each list is a JSON array of objects {"context", "source", "comment" (or
null), "en", "fr"}; for a text with a count (%n) "en" and "fr" are arrays of
the plural forms. An entry of a .ts file takes the translation whose context,
source and comment match; failing that, the one translation all lists give
for the same source (and comment) in any context, so that a text that moved
to another context keeps its translation. A translation whose placeholders
(%1, %n, %ls, %d, %.1f ...) differ from the source's is not taken. Filled
entries are marked finished; the files are then rewritten by lupdate in its
own layout (tools/translations-update.sh runs before and after). Prints how
many entries each file still lacks, and lists them with -v.
"""
import argparse
import json
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LANGUAGES = {
    'en': {'languageName': 'English', 'languageLocale': 'en-US'},
    'fr': {'languageName': 'Français', 'languageLocale': 'fr-FR'},
}
VERSION = 'version4.2'
PLACEHOLDER = re.compile(r'%(?:\d+|n|%|[-+#0]*\d*(?:\.\d+)?(?:hh|h|ll|l|L|z)?[diouxXeEfgGcsp])')


def placeholders(text):
    """The placeholders of a text as a sorted list for Qt's %1 %2 (their order
    may change in a translation) and in order for printf's."""
    found = [p for p in PLACEHOLDER.findall(text) if p != '%%']
    numbered = sorted(p for p in found if re.fullmatch(r'%\d+', p))
    printf = [p for p in found if not re.fullmatch(r'%\d+', p)]
    return numbered, printf


def same_placeholders(source, translation):
    return placeholders(source) == placeholders(translation)


def load_lists(paths):
    exact, by_source = {}, {}
    for path in paths:
        for entry in json.loads(Path(path).read_text(encoding='utf-8')):
            key = (entry['context'], entry['source'], entry.get('comment') or '')
            exact[key] = entry
            by_source.setdefault((entry['source'], entry.get('comment') or ''), []).append(entry)
    return exact, by_source


def choose(message, context, exact, by_source, language):
    source = message.findtext('source')
    comment = message.findtext('comment') or ''
    entry = exact.get((context, source, comment))
    if entry is None:
        candidates = by_source.get((source, comment), [])
        values = {json.dumps(c.get(language), ensure_ascii=False) for c in candidates if c.get(language)}
        if len(values) == 1:
            entry = next(c for c in candidates if c.get(language))
    if entry is None:
        return None
    value = entry.get(language)
    if not value:
        return None
    forms = value if isinstance(value, list) else [value]
    if not all(isinstance(f, str) and f and same_placeholders(source, f) for f in forms):
        return None
    return forms


def fill(ts_path, language, exact, by_source, verbose):
    tree = ET.parse(ts_path)
    missing = []
    finished = 0
    for context in tree.getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            translation = message.find('translation')
            if translation.get('type') in ('vanished', 'obsolete'):
                continue
            source = message.findtext('source')
            if name == 'QTranslator':
                value = VERSION if source == 'languageVersion' else LANGUAGES[language].get(source)
                forms = [value] if value else None
            else:
                forms = choose(message, name, exact, by_source, language)
            if forms is None:
                if translation.get('type') == 'unfinished' or not (translation.text or list(translation)):
                    missing.append((name, source))
                else:
                    finished += 1
                continue
            for child in list(translation):
                translation.remove(child)
            if message.get('numerus') == 'yes':
                translation.text = None
                for form in forms:
                    ET.SubElement(translation, 'numerusform').text = form
            else:
                translation.text = forms[0]
            translation.attrib.pop('type', None)
            finished += 1
    tree.write(ts_path, encoding='utf-8', xml_declaration=True)
    print(f'{ts_path.name}: {finished} finished, {len(missing)} unfinished')
    if verbose:
        for context, source in missing:
            print(f'  [{context}] {source!r}')
    return missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('lists', nargs='*', help='JSON translation lists')
    parser.add_argument('-v', '--verbose', action='store_true', help='list the unfinished entries')
    args = parser.parse_args()
    exact, by_source = load_lists(args.lists)
    update = ['bash', str(ROOT / 'tools' / 'translations-update.sh')]
    # The files first take in every text the sources hold now.
    subprocess.run(update, check=True)
    missing = []
    for language in LANGUAGES:
        ts = ROOT / 'translations' / f'korvane_{language}.ts'
        missing += fill(ts, language, exact, by_source, args.verbose)
    # lupdate writes the files back in its own layout (and adds what the
    # sources hold beyond them, unfinished).
    subprocess.run(update, check=True)
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
