"""One page of each command that gives one, opened in headless Chromium at a desktop's
1280 x 900 and a phone's 390 x 844: the screenshot has that size, and the chart's area
(around the pixels of the charts' own colours) holds at least two colours other than the
background. One browser start per page and size, one after the other.

usage: html_pages_browser_test.py FUNDBOOK FINPLAN SAMPLES_DIR CHROMIUM"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

from html_pages import make_pages

SIZES = ((1280, 900), (390, 844))
# One page per command.
PAGES = ("report", "mortgage", "loan", "savings", "growth", "capital", "retirement", "networth")
BACKGROUND = (255, 255, 255)
# The colours of the first two series of every chart.
SERIES = ((0x1F, 0x5F, 0xA8), (0xD9, 0x82, 0x2B))


def read_png(path):
    """Width, height and rows of (r, g, b) pixels of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(path + ": not a PNG")
    at = 8
    idat = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if depth != 8 or colour not in (2, 6) or interlace:
        raise AssertionError("%s: PNG of depth %d, colour type %d" % (path, depth, colour))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(row[x:x + 3]) for x in range(0, stride, channels)])
        previous = row
    return width, height, rows


def chart_colours(rows):
    """The colours other than the background within the box around the series' pixels."""
    box = None
    for y, row in enumerate(rows):
        for x, pixel in enumerate(row):
            if pixel in SERIES:
                box = (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)) if box else (x, y, x, y)
    if box is None:
        return set()
    left, top, right, bottom = box
    return {pixel for row in rows[top:bottom + 1] for pixel in row[left:right + 1] if pixel != BACKGROUND}


def screenshot(chromium, page, width, height, folder):
    profile = tempfile.mkdtemp(dir=folder)
    shot = os.path.join(folder, "%s-%dx%d.png" % (os.path.basename(page)[:-5], width, height))
    command = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
               "--hide-scrollbars", "--window-size=%d,%d" % (width, height), "--screenshot=" + shot,
               "file://" + page]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    subprocess.run(command, capture_output=True, timeout=120, check=False)
    shutil.rmtree(profile, ignore_errors=True)
    return shot


def main():
    fundbook, finplan, samples = (os.path.abspath(path) for path in sys.argv[1:4])
    chromium = sys.argv[4]
    keep = os.environ.get("NESTEGG_SCREENSHOTS")
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        pages = {page.name: page for page in make_pages(fundbook, finplan, samples, folder)}
        for name in PAGES:
            for width, height in SIZES:
                shot = screenshot(chromium, pages[name].path, width, height, folder)
                if not os.path.exists(shot):
                    faults.append("%s at %dx%d: no screenshot" % (name, width, height))
                    continue
                if keep:
                    shutil.copy(shot, keep)
                got_width, got_height, rows = read_png(shot)
                if (got_width, got_height) != (width, height):
                    faults.append("%s at %dx%d: a screenshot of %dx%d" % (name, width, height, got_width,
                                                                          got_height))
                colours = chart_colours(rows)
                if len(colours) < 2:
                    faults.append("%s at %dx%d: the chart shows %d colours besides the background"
                                  % (name, width, height, len(colours)))
                print("%s at %dx%d: %d colours in the chart" % (name, width, height, len(colours)))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
