"""Byte layouts of the stub's pictures: BMP, icon images, icon groups, AVI.

All multi-byte values are little-endian. Bitmap rows are stored bottom-up and
padded to four bytes, as device-independent bitmaps are.
"""
import struct

BI_RGB, BI_RLE8, BI_RLE4 = 0, 1, 2


def _row_bytes(width, bpp):
    return (width * bpp + 31) // 32 * 4


def _pack_rows(width, height, bpp, indices):
    """Palette indices (rows top first) as DIB rows, bottom row first."""
    stride = _row_bytes(width, bpp)
    out = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            v = indices[y * width + x]
            if bpp == 8:
                row[x] = v
            elif bpp == 4:
                row[x // 2] |= v << (4 if x % 2 == 0 else 0)
            elif bpp == 1:
                row[x // 8] |= v << (7 - x % 8)
        out += row
    return bytes(out)


def _info_header(width, height, bpp, compression=BI_RGB, image_size=0, colours=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression,
                       image_size, 0, 0, colours, 0)


def _palette(palette, count):
    entries = list(palette) + [(0, 0, 0)] * (count - len(palette))
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in entries)


def _shortest_split(pixels, run_length, literal_bytes):
    """The shortest way to write a stretch of pixels as encoded runs and
    literal stretches, found backwards from its end: [(is_run, start, length)].

    run_length(x): how many pixels from x one encoded run can cover (1 to 255;
    every shorter run is possible too); an encoded run takes two bytes.
    literal_bytes(k): the bytes of a literal stretch of k pixels (3 to 255),
    its two lead bytes and padding included."""
    n = len(pixels)
    cost = [0] * (n + 1)
    choice = [None] * n
    literal_costs = [(k, literal_bytes(k)) for k in range(3, 256)]
    for x in range(n - 1, -1, -1):
        end = x + 1 + min(run_length(x), n - x)
        after = min(range(x + 1, end), key=cost.__getitem__)
        cost[x], choice[x] = 2 + cost[after], (True, after - x)
        for k, c in literal_costs:
            if x + k > n:
                break
            if c + cost[x + k] < cost[x]:
                cost[x], choice[x] = c + cost[x + k], (False, k)
    pieces, x = [], 0
    while x < n:
        is_run, length = choice[x]
        pieces.append((is_run, x, length))
        x += length
    return pieces


def _rle4_row(row):
    """One row as BI_RLE4. An encoded run repeats a byte of two pixels, so it
    covers a stretch that alternates between two colours (or has one)."""
    def run_length(x):
        k = 1
        while x + k < len(row) and k < 255 and row[x + k] == row[x + k % 2]:
            k += 1
        return k

    def literal_bytes(k):
        packed = (k + 1) // 2
        return 2 + packed + packed % 2

    out = bytearray()
    for is_run, x, length in _shortest_split(row, run_length, literal_bytes):
        if is_run:
            second = row[x + 1] if length > 1 else row[x]
            out += bytes((length, row[x] << 4 | second))
            continue
        packed = bytearray()
        for i in range(x, x + length, 2):
            low = row[i + 1] if i + 1 < x + length else 0
            packed.append(row[i] << 4 | low)
        if len(packed) % 2:
            packed.append(0)
        out += bytes((0, length)) + packed
    return out


def rle4(width, height, indices):
    """16-colour rows as BI_RLE4, every pixel written, in as few bytes as
    runs and literal stretches allow."""
    out = bytearray()
    for y in reversed(range(height)):
        out += _rle4_row(indices[y * width:(y + 1) * width])
        out += b"\0\0"
    out[-2:] = b"\0\1"
    return bytes(out)


def unrle4(width, height, data):
    """Decodes BI_RLE4 back to indices (rows top first)."""
    rows = [[] for _ in range(height)]
    y, i = height - 1, 0
    while i < len(data):
        count, value = data[i], data[i + 1]
        i += 2
        if count:
            rows[y] += [(value >> 4) if k % 2 == 0 else (value & 15) for k in range(count)]
        elif value == 0:
            y -= 1
        elif value == 1:
            break
        elif value == 2:
            raise ValueError("delta escapes are not written")
        else:
            packed = data[i:i + (value + 1) // 2]
            rows[y] += [(packed[k // 2] >> 4) if k % 2 == 0 else (packed[k // 2] & 15)
                        for k in range(value)]
            i += ((value + 1) // 2 + 1) & ~1
    return [v for row in rows for v in row]


def bmp_file(width, height, palette, indices):
    """A 16-colour .bmp file stored as BI_RLE4, checked by decoding it back."""
    bits = rle4(width, height, indices)
    if unrle4(width, height, bits) != list(indices):
        raise AssertionError("RLE4 encoding does not decode back to its picture")
    table = _palette(palette, 16)
    info = _info_header(width, height, 4, BI_RLE4, len(bits))
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    return header + info + table + bits


def icon_image(size, palette, indices, opaque, bpp=4):
    """One RT_ICON image: a DIB of twice the height, colour rows then the mask.

    opaque[i] is False where pixel i is transparent (mask bit 1, colour 0)."""
    colour_bits = _pack_rows(size, size, bpp,
                             [c if o else 0 for c, o in zip(indices, opaque)])
    mask_bits = _pack_rows(size, size, 1, [0 if o else 1 for o in opaque])
    info = _info_header(size, size * 2, bpp, image_size=len(colour_bits) + len(mask_bits))
    return info + _palette(palette, 1 << bpp) + colour_bits + mask_bits


def icon_group(entries):
    """An RT_GROUP_ICON directory. entries: (size, bpp, byte count, RT_ICON id)."""
    out = struct.pack("<HHH", 0, 1, len(entries))
    for size, bpp, length, ident in entries:
        colours = (1 << bpp) if bpp < 8 else 0
        out += struct.pack("<BBBBHHIH", size % 256, size % 256, colours, 0, 1, bpp,
                           length, ident)
    return out


def ico_file(images):
    """A standalone .ico file from (size, bpp, image bytes) triples."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bpp, data in images:
        colours = (1 << bpp) if bpp < 8 else 0
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bpp,
                           len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, data in images)


def _rle8_stretch(pixels):
    """One stretch of a row as BI_RLE8 runs of one colour and literal
    stretches, in as few bytes as they allow."""
    def run_length(x):
        k = 1
        while x + k < len(pixels) and k < 255 and pixels[x + k] == pixels[x]:
            k += 1
        return k

    out = bytearray()
    for is_run, x, length in _shortest_split(pixels, run_length, lambda k: 2 + k + k % 2):
        if is_run:
            out += bytes((length, pixels[x]))
        else:
            out += bytes((0, length)) + bytes(pixels[x:x + length]) + b"\0" * (length % 2)
    return bytes(out)


def rle8(width, height, indices):
    """A whole frame as BI_RLE8: every pixel is written, so the frame stands
    on its own (a key frame)."""
    out = bytearray()
    for y in reversed(range(height)):
        out += _rle8_stretch(indices[y * width:(y + 1) * width])
        out += b"\0\0"  # end of line
    out[-2:] = b"\0\1"  # the last end of line becomes end of bitmap
    return bytes(out)


def _rle8_move(x, row, to_x, to_row):
    """The shortest escapes that move the position forward to (to_x, to_row);
    rows count from the bottom, as they are stored. End of line goes to the
    start of the next row, a delta skips right and up."""
    def delta(dx, dy):
        return bytes((0, 2, dx, dy)) if dx or dy else b""
    ways = [b"\0\0" * (to_row - row) + delta(to_x, 0)] if to_row > row else []
    if to_row > row:
        ways.append(b"\0\0" + delta(to_x, to_row - row - 1))
    if to_x >= x:
        ways.append(delta(to_x - x, to_row - row))
    return min(ways, key=len)


def _changed_stretches(old, new):
    """(start, end) of each stretch of a row whose pixels all changed."""
    stretches = []
    for x in (i for i in range(len(new)) if new[i] != old[i]):
        if stretches and stretches[-1][1] == x:
            stretches[-1][1] = x + 1
        else:
            stretches.append([x, x + 1])
    return stretches


def _rle8_row_changes(old, new):
    """The changes of one row as [(start, end, bytes)]: nearby changed
    stretches are written as one, unchanged pixels and all, where that is
    shorter than skipping over the pixels between them (a four-byte delta)."""
    changed = _changed_stretches(old, new)
    # best[i]: the shortest writing of the first i stretches, the last
    # written stretch ending with stretch i - 1
    best = [(0, [])] + [None] * len(changed)
    for i in range(1, len(changed) + 1):
        for j in range(i):
            start, end = changed[j][0], changed[i - 1][1]
            data = _rle8_stretch(new[start:end])
            size = best[j][0] + (4 if j else 0) + len(data)
            if best[i] is None or size < best[i][0]:
                best[i] = (size, best[j][1] + [(start, end, data)])
    return best[-1][1]


def rle8_delta(width, height, previous, indices):
    """A frame as BI_RLE8 drawn onto the previous one: only the stretches that
    change are written, the decoder skips the rest with delta and end-of-line
    escapes."""
    out = bytearray()
    x = row = 0
    for to_row in range(height):
        y = height - 1 - to_row
        old, new = previous[y * width:(y + 1) * width], indices[y * width:(y + 1) * width]
        for start, end, data in _rle8_row_changes(old, new):
            out += _rle8_move(x, row, start, to_row)
            out += data
            x, row = end, to_row
    return bytes(out + b"\0\1")


def unrle8(width, height, data, previous=None):
    """Decodes BI_RLE8 back to indices (rows top first), onto the previous
    frame if given: the writer checks every frame with it before storing it.
    A pixel that is neither written nor in a previous frame is None."""
    image = list(previous) if previous is not None else [None] * (width * height)
    x = row = i = 0

    def put(values):
        nonlocal x
        if x + len(values) > width or row >= height:
            raise ValueError("RLE8 data runs outside the frame")
        start = (height - 1 - row) * width + x
        image[start:start + len(values)] = values
        x += len(values)

    while i < len(data):
        count, value = data[i], data[i + 1]
        i += 2
        if count:
            put([value] * count)
        elif value == 0:
            x, row = 0, row + 1
        elif value == 1:
            break
        elif value == 2:
            x, row = x + data[i], row + data[i + 1]
            i += 2
        else:
            put(list(data[i:i + value]))
            i += value + (value % 2)
    return image


def _chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def _list(kind, data):
    return _chunk(b"LIST", kind + data)


def avi_file(width, height, palette, frames, microseconds_per_frame):
    """An AVI of 8-bit RLE frames, one video stream. The first frame is a key
    frame; each later one only redraws what changes on the frame before it,
    unless writing it whole is shorter (then it is a key frame too)."""
    encoded, keys = [], []
    for n, frame in enumerate(frames):
        whole = rle8(width, height, frame)
        change = rle8_delta(width, height, frames[n - 1], frame) if n else whole
        key = len(whole) <= len(change)
        data = whole if key else change
        shown = unrle8(width, height, data, None if key else frames[n - 1])
        if shown != list(frame):
            raise AssertionError(f"RLE8 frame {n} does not decode back to its picture")
        encoded.append(data)
        keys.append(key)
    largest = max(len(e) for e in encoded)
    avih = struct.pack("<IIIIIIIIII4I", microseconds_per_frame,
                       largest * 1000000 // microseconds_per_frame, 0,
                       0x10,  # AVIF_HASINDEX
                       len(frames), 0, 1, largest, width, height, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"\0\0\0\0", 0, 0, 0, 0,
                       microseconds_per_frame, 1000000, 0, len(frames), largest,
                       0xFFFFFFFF, 0, 0, 0, width, height)
    # The stream format's image size bounds how much of a frame is decoded:
    # it must cover the largest frame.
    # Only the colours the frames use are stored (biClrUsed), not all 256.
    strf = _info_header(width, height, 8, BI_RLE8, largest, len(palette)) + _palette(palette, len(palette))
    hdrl = _list(b"hdrl", _chunk(b"avih", avih) +
                 _list(b"strl", _chunk(b"strh", strh) + _chunk(b"strf", strf)))
    movi_body = b""
    index = b""
    for data, key in zip(encoded, keys):
        offset = 4 + len(movi_body)  # from the "movi" tag to the chunk header
        movi_body += _chunk(b"00dc", data)
        index += struct.pack("<4sIII", b"00dc", 0x10 if key else 0,  # AVIIF_KEYFRAME
                             offset, len(data))
    body = b"AVI " + hdrl + _list(b"movi", movi_body) + _chunk(b"idx1", index)
    return b"RIFF" + struct.pack("<I", len(body)) + body
