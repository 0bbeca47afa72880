#!/usr/bin/env python3
"""Moves a linked program's PE headers up against its MZ header, so that they
fit into one 512-byte block of the file instead of two (the linker puts a
64-byte DOS program between them, and the stub's five section headers then
run 64 bytes into a second block).

The DOS program that stays is 27 bytes inside the MZ header's reserved words:
under DOS it prints "Win32 only." and exits with 1. Everything after the
headers moves down by the block saved; the section table's file offsets and
the header checksum are corrected. A file whose headers need two blocks
anyway, or that does not look as expected (a certificate or debug directory,
symbols, data between the headers and the first section), is left as it is.

usage: pe-headers.py PROGRAM.exe
"""
import struct
import sys

DOS_HEADER = 0x40
# push cs; pop ds; mov dx, 0x0E; mov ah, 9; int 21h; mov ax, 4C01h; int 21h,
# then the text, which starts 0x0E bytes into the program.
DOS_PROGRAM = bytes.fromhex("0e1fba0e00b409cd21b8014ccd21") + b"Win32 only.\r\n$"
DOS_PROGRAM_AT = 0x20  # the MZ header counts two paragraphs; the program follows


def checksum(data, field):
    """The PE header checksum: the file's 16-bit words (the checksum field as
    zero) summed with their carries folded back, plus the file's length."""
    length = len(data)
    data = data[:field] + b"\0\0\0\0" + data[field + 4:] + b"\0" * (length % 2)
    total = 0
    for (word,) in struct.iter_unpack("<H", data):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return (total + length) & 0xFFFFFFFF


def shrink(image):
    if image[:2] != b"MZ":
        return None
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0" or pe < DOS_HEADER:
        return None
    if pe == DOS_HEADER:
        return image  # moved already
    coff = pe + 4
    sections, _, symbols, _, optional_size = struct.unpack_from("<HIIIH", image, coff + 2)
    optional = coff + 20
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    file_alignment = struct.unpack_from("<I", image, optional + 36)[0]
    header_size = struct.unpack_from("<I", image, optional + 60)[0]
    security = struct.unpack_from("<II", image, directories + 4 * 8)
    debug = struct.unpack_from("<II", image, directories + 6 * 8)
    if symbols or any(security) or any(debug):
        return None
    headers_end = optional + optional_size + 40 * sections
    moved_end = headers_end - (pe - DOS_HEADER)
    new_size = -(-moved_end // file_alignment) * file_alignment
    shift = header_size - new_size
    if shift <= 0:
        return image  # no block to gain (x86_64's larger headers need two anyway)
    if any(image[headers_end:header_size]):
        return None
    table = optional + optional_size
    for i in range(sections):
        raw_size, raw_at, relocations, lines = struct.unpack_from("<IIII", image, table + 40 * i + 16)
        if (raw_size and raw_at < header_size) or relocations or lines:
            return None

    headers = bytearray(image[pe:headers_end])
    delta = pe - DOS_HEADER
    struct.pack_into("<I", headers, optional - pe + 60, new_size)
    for i in range(sections):
        at = table - pe + 40 * i + 20
        raw_at = struct.unpack_from("<I", headers, at)[0]
        if raw_at:
            struct.pack_into("<I", headers, at, raw_at - shift)
    mz = bytearray(image[:DOS_HEADER])
    struct.pack_into("<H", mz, 0x08, DOS_PROGRAM_AT // 16)  # header paragraphs
    struct.pack_into("<HH", mz, 0x14, 0, 0)                 # CS:IP at the program
    mz[DOS_PROGRAM_AT:DOS_PROGRAM_AT + len(DOS_PROGRAM)] = DOS_PROGRAM
    struct.pack_into("<I", mz, 0x3C, DOS_HEADER)
    out = bytes(mz) + bytes(headers)
    out += bytes(new_size - len(out)) + image[header_size:]
    field = optional - delta + 64
    total = checksum(out, field)
    return out[:field] + struct.pack("<I", total) + out[field + 4:]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    path = sys.argv[1]
    with open(path, "rb") as f:
        image = f.read()
    assert len(DOS_PROGRAM) <= 0x3C - DOS_PROGRAM_AT
    shrunk = shrink(image)
    if shrunk is None:
        print(f"{path}: not laid out as expected; headers left as they are")
        return
    if shrunk is image:
        return
    with open(path, "wb") as f:
        f.write(shrunk)


if __name__ == "__main__":
    main()
