#!/usr/bin/env python3
"""Writes the fuzzers' regression inputs that are too large to commit, one folder per
harness under the given folder, next to the committed ones in tests/fuzz/regressions."""
import os
import struct
import sys
import zlib


def header_block(text: bytes) -> bytes:
    """The framework's XML-in-binary block around a text."""
    return struct.pack("<II", 0x21324356, len(text)) + text + b"\0"


def empty_nodes_bomb(count: int) -> bytes:
    """A library whose root holds `count` empty nodes, 4 bytes each unpacked."""
    packer = zlib.compressobj()
    out = [packer.compress(b"MD_LIB\0\0" + bytes([4]) + struct.pack("<I", count))]
    chunk = b"P\0\0\0" * (1 << 18)
    for _ in range(count // (1 << 18)):
        out.append(packer.compress(chunk))
    out.append(packer.compress(b"P\0\0\0" * (count % (1 << 18))))
    out.append(packer.flush())
    return b"".join(out)


def main() -> None:
    out = sys.argv[1]
    inputs = {
        # A comment's closer found from the opener's first character hid a million elements.
        ("patch_file", "comment_hides_deep_nesting.xml"):
            b"<!--> <? --> " + b"<a>" * 1_000_000 + b" ?>",
        ("patch_file", "deep_nesting.xml"): b"<patch>" + b"<a>" * 200_000 + b"</patch>",
        # Two hundred thousand nested elements in a saved state.
        ("host_state", "deep_nesting"): header_block(b"<STATE>" + b"<a>" * 200_000 + b"</STATE>"),
        # 117 KB that unpacked to thirty million nodes took 14 s and 3 GB to read.
        ("library_file", "thirty_million_empty_nodes"): empty_nodes_bomb(30_000_000),
    }
    for (harness, name), data in inputs.items():
        folder = os.path.join(out, harness)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
