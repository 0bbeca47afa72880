#!/usr/bin/env python3
"""Packs staged release folders into archives that depend only on their contents.

usage: pack-release.py OUTDIR FOLDER...   (FOLDER ending in -windows becomes a .zip,
                                           any other a .tar.gz; SHA256SUMS lists them)

Same files in, same bytes out: names sorted, every date SOURCE_DATE_EPOCH (release.sh
sets the last commit's time), owner and group 0 without names, modes 755 for folders and
programs and 644 for the rest, gzip without a name or a date.
"""
import gzip
import hashlib
import io
import os
import stat
import sys
import tarfile
import time
import zipfile


def entries(folder):
    """(archive name, path) of everything below folder, the folder's own name first, sorted."""
    top = os.path.basename(os.path.normpath(folder))
    found = [(top, folder)]
    for parent, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(dirs + files):
            path = os.path.join(parent, name)
            found.append((top + "/" + os.path.relpath(path, folder).replace(os.sep, "/"), path))
    return sorted(found)


def mode_of(path):
    is_program = os.path.isdir(path) or os.stat(path).st_mode & stat.S_IXUSR
    return 0o755 if is_program else 0o644


def make_tar_gz(folder, target, epoch):
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.PAX_FORMAT) as tar:
        for name, path in entries(folder):
            info = tar.gettarinfo(path, arcname=name)
            info.mtime, info.uid, info.gid, info.uname, info.gname = epoch, 0, 0, "", ""
            info.mode = mode_of(path)
            info.pax_headers = {}
            if info.isreg():
                with open(path, "rb") as f:
                    tar.addfile(info, f)
            else:
                tar.addfile(info)
    with open(target, "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", fileobj=out, mtime=0, compresslevel=9) as z:
            z.write(raw.getvalue())


def make_zip(folder, target, epoch):
    # Zip dates have two-second steps and start in 1980.
    stamp = max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))
    with zipfile.ZipFile(target, "w") as z:
        for name, path in entries(folder):
            is_dir = os.path.isdir(path)
            info = zipfile.ZipInfo(name + ("/" if is_dir else ""), date_time=stamp)
            info.create_system = 3  # Unix, so that the modes below count
            info.external_attr = ((stat.S_IFDIR if is_dir else stat.S_IFREG) | mode_of(path)) << 16
            if is_dir:
                info.external_attr |= 0x10  # the MS-DOS folder attribute
                z.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as f:
                    z.writestr(info, f.read(), compresslevel=9)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out, folders = sys.argv[1], sys.argv[2:]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    os.makedirs(out, exist_ok=True)
    made = []
    for folder in folders:
        name = os.path.basename(os.path.normpath(folder))
        if name.endswith("-windows"):
            made.append(name + ".zip")
            make_zip(folder, os.path.join(out, made[-1]), epoch)
        else:
            made.append(name + ".tar.gz")
            make_tar_gz(folder, os.path.join(out, made[-1]), epoch)
    with open(os.path.join(out, "SHA256SUMS"), "w") as sums:
        for name in sorted(made):
            sums.write(f"{sha256(os.path.join(out, name))}  {name}\n")


if __name__ == "__main__":
    main()
