#!/usr/bin/python3
"""Installs the game's shaders (GLSL ES 1.00 sources kept beside this script) into DIR/shader/."""
import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SHADERS = ["blur.fsh"]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    folder = os.path.join(os.path.abspath(args.out), "shader")
    os.makedirs(folder, exist_ok=True)
    for name in SHADERS:
        with open(os.path.join(HERE, name), encoding="utf-8") as f:
            text = f.read()
        # ES 2 drivers reject a version other than 100; keep every source to the ES 1.00 subset.
        if "#version" in text and "#version 100" not in text:
            print("shaders: %s declares a version other than GLSL ES 1.00" % name, file=sys.stderr)
            return 1
        shutil.copyfile(os.path.join(HERE, name), os.path.join(folder, name))
    print("shaders: %s -> %s" % (", ".join(SHADERS), folder))
    return 0


if __name__ == "__main__":
    sys.exit(main())
