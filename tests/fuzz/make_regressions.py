#!/usr/bin/env python3
"""Writes the fuzzers' regression inputs that are too large to commit, one folder per
harness under the given folder, next to the committed ones in tests/fuzz/regressions."""
import os
import struct
import sys


def header_block(text: bytes) -> bytes:
    """The framework's XML-in-binary block around a text."""
    return struct.pack("<II", 0x21324356, len(text)) + text + b"\0"


def main() -> None:
    out = sys.argv[1]
    inputs = {
        # A comment's closer found from the opener's first character hid a million elements.
        ("patch_file", "comment_hides_deep_nesting.xml"):
            b"<!--> <? --> " + b"<a>" * 1_000_000 + b" ?>",
        ("patch_file", "deep_nesting.xml"): b"<patch>" + b"<a>" * 200_000 + b"</patch>",
        # Two hundred thousand nested elements in a saved state.
        ("host_state", "deep_nesting"): header_block(b"<STATE>" + b"<a>" * 200_000 + b"</STATE>"),
    }
    for (harness, name), data in inputs.items():
        folder = os.path.join(out, harness)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
