#!/usr/bin/env python3
"""Writes a zip file of a folder that is the same bytes whenever it is made
from the same files: entries in sorted order (folders first within each
level), every one dated EPOCH, fixed modes, no extra fields.

    write_zip.py ZIP FOLDER EPOCH     (EPOCH in seconds since 1970-01-01 UTC,
                                       as 1797422400 for 16 Dec 2026 12:00)
The entries are named from FOLDER's own name down.
"""
import os
import sys
import time
import zipfile


def main():
    zip_path, folder, epoch = sys.argv[1], sys.argv[2], sys.argv[3]
    when = time.gmtime(int(epoch))[:6]
    base = os.path.dirname(os.path.abspath(folder))
    entries = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        entries.append(os.path.relpath(root, base) + "/")
        entries.extend(os.path.relpath(os.path.join(root, name), base) for name in sorted(files))
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name in entries:
            info = zipfile.ZipInfo(name, date_time=when)
            info.create_system = 3  # Unix, so that the modes below are read
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(os.path.join(base, name), "rb") as f:
                    archive.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
