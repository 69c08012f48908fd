#!/bin/sh
# hb362-cli's Chinese catalogue is complete and current: lrelease finds no unfinished
# entry in it, and lupdate over the sources finds no text it lacks and none it keeps
# for nothing.
#
# check_catalogue.sh LUPDATE LRELEASE TS SOURCE...
set -eu
lupdate=$1
lrelease=$2
ts=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

release=$("$lrelease" "$ts" -qm "$work/catalogue.qm" 2>&1)
echo "$release"
# An entry without any text is "untranslated" to lrelease, one with a draft "unfinished".
if ! echo "$release" | grep -q 'finished and 0 unfinished)' ||
    echo "$release" | grep -q 'untranslated'; then
    echo "FAIL: $ts has unfinished entries; translate them (Qt Linguist or by hand)" >&2
    exit 1
fi

cp "$ts" "$work/current.ts"
"$lupdate" -silent -no-obsolete -locations none "$@" -ts "$work/current.ts"
if grep -q 'type="unfinished"' "$work/current.ts"; then
    echo "FAIL: texts in the sources that $ts does not translate:" >&2
    grep -B2 'type="unfinished"' "$work/current.ts" | grep '<source>' >&2
    echo "Run: cmake --build build --target hb362-cli_lupdate, then translate them." >&2
    exit 1
fi
if ! cmp -s "$ts" "$work/current.ts"; then
    echo "FAIL: $ts is not what lupdate makes of the sources (texts no longer used?):" >&2
    diff "$ts" "$work/current.ts" >&2 || true
    echo "Run: cmake --build build --target hb362-cli_lupdate" >&2
    exit 1
fi
echo "catalogue complete: $(grep -c '<source>' "$ts") texts"
