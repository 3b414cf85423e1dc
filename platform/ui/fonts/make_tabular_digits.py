#!/usr/bin/env python3
"""Derives a digits-only font from an Inter weight whose digits are Inter's tabular figures.

Qt 6.4 cannot switch OpenType features on, so text that asks for monospaced digits puts this family
first: its ten digits win, every other character falls through to Inter itself.
usage: make_tabular_digits.py <Inter-Weight.otf> <output.otf>
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Vexlo Tabular Digits"
DIGITS = [ord(c) for c in "0123456789"]


def tabular_map(font):
    gsub = font["GSUB"].table
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            for table in lookup.SubTable:
                if lookup.LookupType == 7:  # extension
                    table = table.ExtSubTable
                mapping.update(getattr(table, "mapping", {}) or {})
    return mapping


def main(source, target):
    font = TTFont(source)
    mapping = tabular_map(font)
    for table in font["cmap"].tables:
        for cp in DIGITS:
            glyph = table.cmap.get(cp)
            if glyph in mapping:
                table.cmap[cp] = mapping[glyph]
    options = subset.Options()
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=DIGITS)
    subsetter.subset(font)
    style = font["name"].getDebugName(17) or font["name"].getDebugName(2) or "Regular"
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6, 16, 17, 2):
            names.removeNames(nameID=record.nameID)
    postscript = (FAMILY + "-" + style).replace(" ", "")
    for name_id, value in ((1, FAMILY), (2, style), (3, postscript), (4, FAMILY + " " + style), (6, postscript),
                           (16, FAMILY), (17, style)):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)
    # A few of Inter's tabular figures are a unit or three narrower than the rest; give them all one advance.
    glyphs = {font.getBestCmap()[cp] for cp in DIGITS}
    hmtx = font["hmtx"]
    widest = max(hmtx[g][0] for g in glyphs)
    if widest - min(hmtx[g][0] for g in glyphs) > font["head"].unitsPerEm // 100:
        sys.exit(f"{source}: the digits have no tabular forms")
    for g in glyphs:
        hmtx[g] = (widest, hmtx[g][1])
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
