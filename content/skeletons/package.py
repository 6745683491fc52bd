"""Skeleton packages: NAME.zol (a zip) holding NAME.atlas, its page images and NAME.json."""
import os
import zipfile

import atlas


def write(folder, name, skel, images, bounds, loose=False):
    """Writes folder/NAME.zol, or with loose=True the three kinds of file side by side."""
    os.makedirs(folder, exist_ok=True)
    text, pages = atlas.pack(name, images)
    doc = skel.to_json(bounds)
    if loose:
        with open(os.path.join(folder, name + ".atlas"), "w", encoding="utf-8") as f:
            f.write(text)
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
            f.write(doc)
        for page, data in pages.items():
            with open(os.path.join(folder, page), "wb") as f:
                f.write(data)
        return os.path.join(folder, name + ".json")
    path = os.path.join(folder, name + ".zol")
    tmp = path + ".tmp"
    with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(name + ".atlas", text)
        for page, data in pages.items():
            z.writestr(page, data, compress_type=zipfile.ZIP_STORED)
        z.writestr(name + ".json", doc)
    os.replace(tmp, path)
    return path
