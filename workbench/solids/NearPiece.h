// A long helix (a handrail) meets a post or a rail end only locally: the piece of its path near the other element
// stands in for it when fitting and welding, so every post under the handrail is coped and welded alike.
#pragma once

#include "workbench/solids/SolidBuilders.h"

#include <gp_Trsf.hxx>

#include <string>

namespace wb::geometry {

struct MetPartner {
    BuiltElement element;  // seen from the working axes; a piece keeps its whole solid, which fits and welds of
                           // members never read (they work from the axis)
    std::string key;       // what it is and where it stands in the working axes
};

// `partner` as `other` meets it, seen from the axes `toLocal` leads into. A helix member longer than twice `reach`
// is cut down to its path within `reach` (along the path) of its point nearest to `other`'s axis.
MetPartner AsMet(const BuiltElement& partner, const BuiltElement& other, double reach, const gp_Trsf& toLocal);

// The largest extent of the two elements' sections (0 for those without an axis).
double LargerSection(const BuiltElement& a, const BuiltElement& b);

} // namespace wb::geometry
