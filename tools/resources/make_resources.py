#!/usr/bin/env python3
"""Writes the stub's pictures into a folder: the bitmaps, the animation and
the icon images with their groups, under the names pictures.rc expects.

usage: make_resources.py OUTPUT_DIR

The output depends only on this folder's sources, so builds are reproducible.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import formats  # noqa: E402
import pictures  # noqa: E402
from raster import flatten, nearest  # noqa: E402

# RT_ICON identifiers of the icon images, and the groups that use them.
# The program's own icon has 16-colour images at 32 and 16 pixels (the 16-pixel
# one for the title bar, the taskbar and Explorer's lists). Its flat shapes
# lose only their soft edges against 32-bit images, which took 4 KB more of
# the stub. The destination folder is only ever drawn by the progress dialog's
# icon control, at 32 pixels. The dialogs' other icon groups (the
# existing-file, password and next-volume questions) show the program's icon:
# they are groups of their own, so a resource editor can still give each its
# own picture, but they share its images (pictures.rc).
ICONS = [
    # (file stem, drawing, sizes, RT_ICON ids)
    ("setup", pictures.icon_setup, (32, 16), (1, 2)),
    ("destination", pictures.icon_destination, (32,), (3,)),
]


def quantise(pixels, palette, cache=None):
    cache = {} if cache is None else cache
    out = []
    for p in pixels:
        key = (round(p[0]), round(p[1]), round(p[2]))
        if key not in cache:
            cache[key] = nearest(key, palette)
        out.append(cache[key])
    return out


def bitmap(canvas, palette):
    """A 16-colour bitmap over the palette's first colour, run-length encoded."""
    pixels = flatten(canvas.pixels(), palette[0])
    return formats.bmp_file(canvas.width, canvas.height, palette, quantise(pixels, palette))


def icon_image(canvas):
    pixels = canvas.pixels()
    opaque = [a >= 0.5 for *_, a in pixels]
    # Only opaque pixels are shown, so their own colour decides, not a blend
    # with the transparent background.
    indices = quantise(pixels, pictures.ICON_PALETTE[1:])
    indices = [i + 1 for i in indices]
    return formats.icon_image(canvas.width, pictures.ICON_PALETTE, indices, opaque)


def animation():
    frames = pictures.animation_frames()
    face = pictures.FACE
    # The palette: the background first, then every colour the frames use.
    palette, lookup, indexed = [face], {face: 0}, []
    for frame in frames:
        indices = []
        for p in flatten(frame.pixels(), face):
            key = (round(p[0]) & ~3, round(p[1]) & ~3, round(p[2]) & ~3)
            if key == (face[0] & ~3, face[1] & ~3, face[2] & ~3):
                key = face
            if key not in lookup:
                if len(palette) < 256:
                    lookup[key] = len(palette)
                    palette.append(key)
                else:
                    lookup[key] = nearest(key, palette)
            indices.append(lookup[key])
        indexed.append(indices)
    return formats.avi_file(pictures.AVI_WIDTH, pictures.AVI_HEIGHT, palette, indexed,
                            200000)


def write(folder, name, data):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)

    write(out, "wizard_side.bmp", bitmap(pictures.wizard_side(), pictures.SIDE_PALETTE))
    write(out, "header_picture.bmp", bitmap(pictures.header_picture(), pictures.HEADER_PALETTE))
    write(out, "progress.avi", animation())

    for stem, draw, sizes, ids in ICONS:
        images = []  # (size, bits per pixel, bytes, file name)
        for size in sizes:
            images.append((size, 4, icon_image(draw(size)), f"{stem}_{size}.icon"))
        for _, _, data, name in images:
            write(out, name, data)
        write(out, f"{stem}.group", formats.icon_group(
            [(size, bpp, len(data), ident) for (size, bpp, data, _), ident in zip(images, ids)]))
        # a plain .ico of the same images, for looking at them
        write(out, f"{stem}.ico", formats.ico_file([(size, bpp, data) for size, bpp, data, _ in images]))

if __name__ == "__main__":
    main()
