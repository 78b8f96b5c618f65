#!/usr/bin/env python3
"""Checks the fourteen localization tables before they ship.

Each file must parse as JSON, hold an array "items" of {"key", "value"} string pairs, repeat no key,
leave no value empty and carry exactly the same key set as every other file. Values must be clean
UTF-8 text: no control characters (a line break is written as the two characters backslash + n,
which the game turns into a real break), no lone surrogates.

Usage: check_localization.py [DIR]   (DIR defaults to assets/localization beside this tools folder)
Exit status: 0 when every file passes, 1 on any problem.
"""

import json
import os
import sys
import unicodedata

LANGUAGE_CODES = ["en", "ko", "ja", "ch", "cht", "de", "fr", "es", "it", "pt", "in", "ru", "vi", "th"]
REFERENCE_CODE = "en"


def file_name(code):
    return "localizedText_" + code + ".json"


def reject_duplicate_members(pairs):
    """object_pairs_hook that keeps a list of repeated member names instead of silently dropping them."""
    obj = {}
    repeated = []
    for name, value in pairs:
        if name in obj:
            repeated.append(name)
        obj[name] = value
    if repeated:
        obj["\0repeated"] = repeated
    return obj


def describe_char(ch):
    return "U+%04X %s" % (ord(ch), unicodedata.name(ch, "<control>" if unicodedata.category(ch) == "Cc" else "<unnamed>"))


def value_problems(value):
    """Problems of one value's text, as short phrases."""
    problems = []
    if value == "":
        problems.append("empty value")
        return problems
    if value.strip() == "":
        problems.append("value is only whitespace")
    for ch in value:
        category = unicodedata.category(ch)
        if category == "Cc":
            hint = " (write a line break as backslash + n)" if ch in "\n\r" else ""
            problems.append("control character %s%s" % (describe_char(ch), hint))
        elif category == "Cs":
            problems.append("lone surrogate %s" % describe_char(ch))
        elif category in ("Zl", "Zp"):
            problems.append("line/paragraph separator %s" % describe_char(ch))
        elif ch == "\ufeff":
            problems.append("byte order mark inside value")
    return problems


def value_warnings(value):
    """Things that are allowed but probably not meant."""
    warnings = []
    i = value.find("\\")
    while i != -1:
        nxt = value[i + 1 : i + 2]
        if nxt != "n":
            what = "backslash at the end" if nxt == "" else "backslash followed by %r" % nxt
            warnings.append("%s is shown as is (only backslash + n is a line break)" % what)
        i = value.find("\\", i + 2 if nxt == "n" else i + 1)
    return warnings


def check_file(path):
    """Returns (keys in file order or None, problems, warnings) for one file."""
    problems = []
    warnings = []
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as err:
        return None, ["cannot read: %s" % err], warnings

    if raw.startswith(b"\xef\xbb\xbf"):
        problems.append("file starts with a UTF-8 byte order mark")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as err:
        return None, ["not valid UTF-8: %s" % err], warnings

    try:
        data = json.loads(text, object_pairs_hook=reject_duplicate_members)
    except json.JSONDecodeError as err:
        return None, ["not valid JSON: %s" % err], warnings

    if not isinstance(data, dict):
        return None, ["top level is not a JSON object"], warnings
    if "\0repeated" in data:
        problems.append("top-level object repeats member(s): %s" % ", ".join(data["\0repeated"]))
    items = data.get("items")
    if items is None:
        return None, problems + ["no \"items\" member"], warnings
    if not isinstance(items, list):
        return None, problems + ["\"items\" is not an array"], warnings

    keys = []
    seen = {}
    for index, item in enumerate(items):
        where = "items[%d]" % index
        if not isinstance(item, dict):
            problems.append("%s is not an object" % where)
            continue
        if "\0repeated" in item:
            problems.append("%s repeats member(s): %s" % (where, ", ".join(item["\0repeated"])))
        key = item.get("key")
        value = item.get("value")
        if not isinstance(key, str) or key == "":
            problems.append("%s has no string \"key\"" % where)
            continue
        where = "%s (%s)" % (where, key)
        for bad in value_problems(key):
            problems.append("%s: key has %s" % (where, bad))
        if key in seen:
            problems.append("%s repeats the key of items[%d]" % (where, seen[key]))
        else:
            seen[key] = index
            keys.append(key)
        if not isinstance(value, str):
            problems.append("%s has no string \"value\"" % where)
            continue
        for bad in value_problems(value):
            problems.append("%s: %s" % (where, bad))
        for note in value_warnings(value):
            warnings.append("%s: %s" % (where, note))
    if not items:
        problems.append("\"items\" is empty")
    return keys, problems, warnings


def main(argv):
    if len(argv) > 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) == 2 else os.path.join(here, "..", "assets", "localization")
    folder = os.path.normpath(folder)

    total_problems = 0
    total_warnings = 0
    key_sets = {}
    report = []

    for code in LANGUAGE_CODES:
        path = os.path.join(folder, file_name(code))
        keys, problems, warnings = check_file(path)
        if keys is not None:
            key_sets[code] = keys
        report.append((file_name(code), keys, problems, warnings))

    # Key sets are compared against the English table (or the first readable one without it).
    reference = REFERENCE_CODE if REFERENCE_CODE in key_sets else next(iter(key_sets), None)
    if reference is not None:
        ref_keys = set(key_sets[reference])
        for i, (name, keys, problems, warnings) in enumerate(report):
            code = LANGUAGE_CODES[i]
            if keys is None or code == reference:
                continue
            missing = sorted(ref_keys - set(keys))
            extra = sorted(set(keys) - ref_keys)
            if missing:
                problems.append("missing %d key(s) that %s has: %s" % (len(missing), file_name(reference),
                                                                      ", ".join(missing)))
            if extra:
                problems.append("%d key(s) that %s lacks: %s" % (len(extra), file_name(reference),
                                                                 ", ".join(extra)))

    expected = set(file_name(c) for c in LANGUAGE_CODES)
    strays = []
    if os.path.isdir(folder):
        strays = sorted(n for n in os.listdir(folder)
                        if n.startswith("localizedText_") and n.endswith(".json") and n not in expected)

    print("Localization tables in %s" % folder)
    for name, keys, problems, warnings in report:
        status = "OK  " if not problems else "FAIL"
        count = "%4d keys" % len(keys) if keys is not None else "   - keys"
        print("  %s %-24s %s%s" % (status, name, count,
                                   "" if not warnings else ", %d warning(s)" % len(warnings)))
        for p in problems:
            print("       problem: %s" % p)
        for w in warnings:
            print("       warning: %s" % w)
        total_problems += len(problems)
        total_warnings += len(warnings)
    for name in strays:
        print("  warning: %s is not one of the %d language files and is never loaded" % (name, len(expected)))
        total_warnings += 1

    if total_problems:
        print("%d problem(s), %d warning(s) in %d files." % (total_problems, total_warnings, len(report)))
        return 1
    keys_each = len(key_sets[reference]) if reference is not None else 0
    print("All %d files pass: %d keys each, identical key sets, %d warning(s)." %
          (len(report), keys_each, total_warnings))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
