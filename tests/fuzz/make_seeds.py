#!/usr/bin/env python3
"""Seed corpora of the fuzz targets, from real files: save files the game's own store writes
(through savegen), the generated frame art, particle definitions and pictures, the tours'
scripts and the README's command lines."""

import argparse
import glob
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

SAVED_BLOCK = 53140
SECOND_BLOCK = 12


def key_table():
    """The scrambler's key stream, made as the store makes it (a fixed xorshift sequence)."""
    x = 0x6A1D3F27
    keys = []
    for _ in range(256):
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        keys.append((x >> 11) & 0xFF)
    return keys


def unscramble(data, length):
    keys = key_table()
    seed = data[length + 1]
    return bytes(b ^ keys[(seed + i) & 0xFF] for i, b in enumerate(data[:length]))


def png_rgba(path):
    """The pixels of an 8-bit RGBA, non-interlaced PNG, top row first."""
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour) != (8, 6):
                return None
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    raw, stride, out, prev = zlib.decompress(idat), width * 4, bytearray(), bytearray(width * 4)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + a) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + b) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        out += row
        prev = row
    return bytes(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--assets", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--savegen", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    hd = os.path.join(args.assets, "hd")

    def put(target, name, data):
        os.makedirs(os.path.join(args.out, target), exist_ok=True)
        with open(os.path.join(args.out, target, name), "wb") as f:
            f.write(data)

    games = {
        "new-game": [],
        "agency": ["--model", "3", "--coins", "1250", "--diamonds", "15", "--level", "7", "--progress", "40"],
        "famous": ["--model", "20", "--coins", "987654", "--diamonds", "300", "--level", "60", "--progress", "99.5"],
        "top": ["--model", "0", "--level", "99"],
        "unfinished": ["--tutorial", "unfinished", "--coins", "5"],
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, request in games.items():
            data = os.path.join(tmp, name)
            subprocess.run([args.savegen, "--data", data] + request, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            first = open(os.path.join(data, "Catwalkery"), "rb").read()
            second = open(os.path.join(data, "Catwalkery2"), "rb").read()
            put("save_catwalkery", name, first)
            put("save_catwalkery2", name, second)
            put("save_catwalkery_block", name, unscramble(first, SAVED_BLOCK))
            put("save_catwalkery2_block", name, unscramble(second, SECOND_BLOCK))
        put("save_catwalkery", "cut-short", first[:-1])

    # A frame file holds the frame's picture turned a quarter: as many bytes as the frame art.
    for art in ("frame_white2x3_line.png", "frame_white3x2_line.png"):
        pixels = png_rgba(os.path.join(hd, art))
        if pixels:
            put("frame", art.replace(".png", ""), pixels)
            put("frame", art.replace(".png", "-short"), pixels[: len(pixels) // 7])

    for plist in glob.glob(os.path.join(hd, "*.plist")) + glob.glob(
            os.path.join(args.source, "tests/engine/data/*.plist")):
        put("particle", os.path.basename(plist), open(plist, "rb").read())

    # The smallest pictures of each kind keep the runs quick; every colour type the art has.
    pictures = sorted(glob.glob(os.path.join(hd, "*.png")), key=os.path.getsize)
    for picture in pictures[:40] + pictures[len(pictures) // 2:len(pictures) // 2 + 5]:
        put("png", os.path.basename(picture), open(picture, "rb").read())

    for script in glob.glob(os.path.join(args.source, "host/desktop/tours/*.txt")):
        put("script", os.path.basename(script), open(script, "rb").read())

    command_lines = [
        ["--size", "1024x768", "--lang", "ko"],
        ["--headless", "--script", "host/desktop/tours/new-game.txt", "--shots", "/tmp/tour"],
        ["--headless", "--data", "/tmp/rich", "--script", "host/desktop/tours/agency.txt", "--shots", "/tmp/rs"],
        ["--demo", "--headless", "--seconds", "8", "--fps"],
        ["--java-host", "--assets", "build/default/assets"],
    ]
    for i, line in enumerate(command_lines):
        put("cmdline", "readme-%d" % i, b"\0".join(a.encode() for a in line))


if __name__ == "__main__":
    main()
