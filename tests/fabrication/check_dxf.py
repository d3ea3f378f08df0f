#!/usr/bin/python3
# Reads every DXF given with Debian's ezdxf: its audit, its unit, its layers and the net area of the cutting layer's
# closed outlines (the largest less the others). One JSON object per file on standard output.
import json
import math
import sys

import ezdxf
from ezdxf import path as dxfpath


def area(points):
    a = 0.0
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        a += x1 * y2 - x2 * y1
    return abs(a) / 2


for name in sys.argv[1:]:
    doc = ezdxf.readfile(name)
    auditor = doc.audit()
    msp = doc.modelspace()
    kinds = sorted({e.dxftype() for e in msp})
    outlines = []
    open_outlines = 0
    for e in msp.query("LWPOLYLINE[layer=='CUT']"):
        if not e.closed:
            open_outlines += 1
        pts = [(v.x, v.y) for v in dxfpath.make_path(e).flattening(0.001)]
        if len(pts) > 1 and math.dist(pts[0], pts[-1]) < 1e-9:
            pts = pts[:-1]
        outlines.append(area(pts))
    outlines.sort(reverse=True)
    net = outlines[0] - sum(outlines[1:]) if outlines else 0.0
    print(json.dumps({
        "file": name,
        "errors": len(auditor.errors),
        "insunits": doc.header.get("$INSUNITS", 0),
        "kinds": kinds,
        "layers": sorted({e.dxf.layer for e in msp}),
        "outlines": len(outlines),
        "open": open_outlines,
        "area": net,
        "texts": [e.dxf.text for e in msp.query("TEXT")],
    }))
