#!/usr/bin/env bash
# Refreshes the translation files from the sources: every text that lupdate
# finds under src/ and plugins/ (tr, QCoreApplication::translate,
# QT_TRANSLATE_NOOP tables, the .ui forms) comes into translations/korvane_en.ts
# and korvane_fr.ts, new ones unfinished, and texts no longer in the sources
# leave them. Then fill the new entries (tools/translations-fill.py or Qt
# Linguist): the translation test fails while one is unfinished.
# korvane_de.ts only names the source language for the language list.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=$(command -v lupdate || command -v lupdate-qt5 || echo /usr/lib/qt5/bin/lupdate)
for language in en_US fr_FR; do
  "$lupdate" -silent -locations none -no-obsolete -source-language de_DE -target-language "$language" \
    -recursive src plugins -ts "translations/korvane_${language%_*}.ts"
done
