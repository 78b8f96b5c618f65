#!/usr/bin/env python3
"""Merges the texts in tools/keys/*.json into the fourteen localization files.

Each keys file maps a text key to its value in every language:
    {"SETTING_TITLE": {"en": "Settings", "ko": "설정", ...}, ...}
with the language codes of the files (en ko ja ch cht de fr es it pt in ru vi th).
A key already in a localization file gets the new value; a new key is appended. Several
people may add texts at once: the merge holds a lock on the localization folder.
"""
import fcntl
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LOC = os.path.join(HERE, "..", "assets", "localization")
KEYS = os.path.join(HERE, "keys")
CODES = ["en", "ko", "ja", "ch", "cht", "de", "fr", "es", "it", "pt", "in", "ru", "vi", "th"]


def load_keys():
    merged = {}
    for name in sorted(os.listdir(KEYS)):
        if not name.endswith(".json"):
            continue
        path = os.path.join(KEYS, name)
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for key, values in data.items():
            missing = [c for c in CODES if not isinstance(values.get(c), str) or not values.get(c)]
            if missing:
                sys.exit(f"{name}: {key} lacks {', '.join(missing)}")
            merged[key] = values
    return merged


def write_file(path, items):
    lines = ['{', '  "items": [']
    for i, item in enumerate(items):
        comma = "," if i + 1 < len(items) else ""
        lines.append("    " + json.dumps({"key": item["key"], "value": item["value"]}, ensure_ascii=False) + comma)
    lines += ["  ]", "}", ""]
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(path + ".tmp", path)


def main():
    keys = load_keys()
    with open(os.path.join(LOC, ".merge.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for code in CODES:
            path = os.path.join(LOC, f"localizedText_{code}.json")
            with open(path, encoding="utf-8") as f:
                items = json.load(f)["items"]
            index = {item["key"]: item for item in items}
            for key, values in keys.items():
                if key in index:
                    index[key]["value"] = values[code]
                else:
                    item = {"key": key, "value": values[code]}
                    items.append(item)
                    index[key] = item
            write_file(path, items)
    print(f"merged {len(keys)} keys into {len(CODES)} files")


if __name__ == "__main__":
    main()
