#!/usr/bin/env python3
"""Cuts the neighbouring countries out of the world land map.

The world file of @geo-maps/countries-land-10km is ~1 MB; the board only
needs the land around the 48 states. Keeps Canada, Mexico, Cuba and the
Bahamas, and of them only the polygons whose outer ring reaches into
lon -130..-60, lat 20..55 (whole polygons, lake holes included).

    npm pack @geo-maps/countries-land-10km@0.6.0
    tar xzf geo-maps-countries-land-10km-0.6.0.tgz
    python3 tools/cutneighbours.py package/map.geo.json assets/geodata/neighbours-land.geo.json
"""
import json
import sys

KEEP = ("CAN", "MEX", "CUB", "BHS")
WEST, EAST, SOUTH, NORTH = -130.0, -60.0, 20.0, 55.0


def reaches_box(polygon):
    xs = [c[0] for c in polygon[0]]
    ys = [c[1] for c in polygon[0]]
    return max(xs) >= WEST and min(xs) <= EAST and max(ys) >= SOUTH and min(ys) <= NORTH


def main(source, target):
    with open(source) as f:
        world = json.load(f)
    features = []
    for feature in world["features"]:
        code = feature["properties"]["A3"]
        if code not in KEEP:
            continue
        geometry = feature["geometry"]
        polygons = geometry["coordinates"] if geometry["type"] == "MultiPolygon" else [geometry["coordinates"]]
        kept = [p for p in polygons if reaches_box(p)]
        if kept:
            features.append({"type": "Feature", "properties": {"A3": code},
                             "geometry": {"type": "MultiPolygon", "coordinates": kept}})
    features.sort(key=lambda f: f["properties"]["A3"])
    with open(target, "w") as f:
        json.dump({"type": "FeatureCollection", "features": features}, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
