#!/usr/bin/python3
"""Installs the game font: a free Kai (brush) style CJK face from Debian's font packages.

Writes DIR/fonts/HKHLJ.ttf (a TrueType collection; the engine opens face 0, the simplified
Chinese one) and DIR/fonts/HKHLJ-LICENSE.txt with the font's licence and copyright notice.
"""
import argparse
import filecmp
import gzip
import os
import shutil
import sys

FONT = "/usr/share/fonts/truetype/arphic/ukai.ttc"
DOC = "/usr/share/doc/fonts-arphic-ukai"
PACKAGE = "fonts-arphic-ukai"


def licence_text():
    parts = []
    english = os.path.join(DOC, "license", "english", "ARPHICPL.TXT.gz")
    if os.path.exists(english):
        with gzip.open(english, "rt", encoding="utf-8", errors="replace") as f:
            parts.append(f.read())
    copyright_file = os.path.join(DOC, "copyright")
    if os.path.exists(copyright_file):
        with open(copyright_file, encoding="utf-8", errors="replace") as f:
            parts.append(f.read())
    return parts


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if not os.path.exists(FONT):
        print("fonts: %s is missing; install the Debian package %s (scripts/deps)" % (FONT, PACKAGE),
              file=sys.stderr)
        return 1
    parts = licence_text()
    if not parts:
        print("fonts: the licence of %s is missing under %s" % (PACKAGE, DOC), file=sys.stderr)
        return 1
    folder = os.path.join(os.path.abspath(args.out), "fonts")
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "HKHLJ.ttf")
    # The file is large; copy only when it differs.
    if not (os.path.exists(target) and filecmp.cmp(FONT, target, shallow=True)):
        shutil.copyfile(FONT, target + ".tmp")
        os.replace(target + ".tmp", target)
    header = ("HKHLJ.ttf is %s from the Debian package %s, unchanged (face 0 is used).\n"
              "Its licence and copyright notice follow.\n\n" % (os.path.basename(FONT), PACKAGE))
    with open(os.path.join(folder, "HKHLJ-LICENSE.txt"), "w", encoding="utf-8") as f:
        f.write(header + "\n\n".join(parts))
    print("fonts: HKHLJ.ttf (%d bytes) and its licence -> %s" % (os.path.getsize(target), folder))
    return 0


if __name__ == "__main__":
    sys.exit(main())
