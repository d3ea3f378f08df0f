// What a bender needs for a helical member: the helix's figures, its centre line as points, and a feed-rotate-bend
// table for a die of a given centre-line radius. Plain numbers in document units, no geometry kernel.
#pragma once

#include "workbench/records/ModelRecords.h"

#include <vector>

namespace wb::sheets {

struct CentrePoint {
    double turn = 0;    // degrees from the start, along the climb
    double along = 0;   // developed length from the start
    double x = 0, y = 0, z = 0;  // the helix's own axes: z up the climb, x out to the start, right-handed
};

struct BendStep {
    double feed = 0;      // straight length pushed before the bend
    double rotation = 0;  // degrees the tube is turned about its axis before the bend, right-hand along the feed
    double bend = 0;      // degrees; 0 on the last row (the feed to the end)
};

struct HelixBending {
    bool rightHand = true;
    double planRadius = 0;       // of the centre line
    double risePerTurn = 0;
    double sweep = 0;            // degrees the part turns
    double pitch = 0;            // degrees the centre line climbs
    double curvatureRadius = 0;  // R / cos² of the pitch
    double developedLength = 0;  // along the centre line
    double tail = 0;             // straight length a bender grips at each end, beyond the developed length
    double stockLength = 0;      // developed length and both tails
    double pointStep = 0;        // degrees between centre-line points
    double chordDeviation = 0;   // largest distance of a chord from the helix
    double bendRadius = 0;       // the die's centre-line radius the table is for
    std::vector<CentrePoint> points;
    std::vector<BendStep> steps;
};

struct BendingOptions {
    double outerDiameter = 0;  // the section's outside size, document units
    double bendRadius = 0;     // the die's centre-line radius; 0: three times the outside size
    double chordTolerance = 0.5;  // document units: 0.5 mm, or its inches
    double maxStep = 10;          // degrees between centre-line points at most
};

// The bending data of the helix of `r`, over `length` of its centre line from the start (0: the whole record):
// a fitted rail's stock is what its copes leave of the record's helix. Throws std::invalid_argument for a record
// that is no helix (no turn or no radius).
HelixBending ComputeBending(const geometry::HelixRecord& r, double length, const BendingOptions& options);

} // namespace wb::sheets
