// The outside of a round tube's wall as the fitter's template lies on it: position along the centre line, angle
// round it from the top, and the length along the wall from a line square round the tube.
#pragma once

#include "workbench/solids/SolidBuilders.h"

#include <optional>

namespace wb::sheets {

// A round tube along a member's centre line, straight or helical, in model coordinates and document units.
class TubeSurface {
public:
    // None for a section that is not a round tube.
    static std::optional<TubeSurface> Of(const geometry::MemberAxis& axis, const std::optional<geometry::HelixRecord>& helix);

    double Length() const { return length_; }
    double Radius() const { return radius_; }

    struct Frame {
        gp_Pnt centre;
        gp_Dir tangent, top, side;  // side = tangent x top: the angle runs from top towards side
        gp_Vec towardsCurvature;    // the principal normal times the curvature (zero on a straight)
    };
    // At `along` from the centre line's start.
    Frame At(double along) const;
    // Where a point near the tube lies: along the centre line, and its angle (radians, 0..2 pi) from the top
    // towards the side; its distance from the centre line.
    struct Where {
        double along = 0, angle = 0, distance = 0;
    };
    Where Locate(const gp_Pnt& p) const;
    // The length along the wall at `angle` per unit of centre line: shorter on the inside of a bend.
    double WallFactor(double along, double angle) const;

private:
    geometry::MemberAxis axis_;
    std::optional<geometry::HelixRecord> helix_;
    double radius_ = 0, length_ = 0;
};

} // namespace wb::sheets
