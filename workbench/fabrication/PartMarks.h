// The parts a steel shop makes for the staircases: their marks, kinds, assemblies, quantities and solids.
//
// Marks: a part mark is lower case, a prefix per kind and a number ("m1" straight members and tube sleeves, "r1"
// bent rails, "p1" plates, "s1" tread plates); an assembly mark is upper case ("C1" the column, "T1" a tread, "R1" a
// railing, "A1" anything else welded in the shop, "H1" a whole staircase). Parts that are alike as built (section
// or plate thickness, grade, length, end cuts and copes, holes and bends, in their own axes, within 0.1 mm) share
// one mark; a mirror image gets its own. The marks are kept in the document by the part's fingerprint, so they
// stay as they are while a part stays as it is.
//
// Lengths and positions are in document units (millimetres or inches), masses in kilograms.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/records/ModelRecords.h"

#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wb::geometry {
struct ModelSolids;
}

namespace wb::fabrication {

using geometry::Vec3;

enum class PartKind {
    Member,      // straight member cut from bar or tube stock: the column tube, posts, tread sleeves ("m")
    Rail,        // member bent along a helix: handrail, lower and middle rails ("r")
    Plate,       // flat plate: base plate, connection plates ("p")
    TreadPlate,  // tread plate cut flat and bent down at its outer edge ("s")
};

// The mark's prefix of a kind: "m", "r", "p", "s".
const char* MarkPrefix(PartKind kind);

// A hole through the part, in its own axes: centre where the axis enters, axis (unit) and diameter.
struct PartHole {
    Vec3 centre = Vec3::Zero();
    Vec3 axis = Vec3::UnitZ();
    double diameter = 0;
};

// A piece of a flat contour in the plate's plane, from the end of the previous piece to (x, y). `bulge` is the
// tangent of a quarter of the arc's turn (0: straight; > 0: counter-clockwise), as in a polyline of a drawing.
struct ContourVertex {
    double x = 0, y = 0;
    double bulge = 0;  // of the piece that starts at this vertex and runs to the next
};
// A closed contour; the last vertex runs back to the first.
using Contour = std::vector<ContourVertex>;

// A fold of a flat pattern: the line, where the flat part bends, by how much (degrees; the part of the pattern
// beyond the line, seen from the first point towards the second, turns down when positive).
struct BendLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double angle = 90;
    double innerRadius = 0;
};

// A plate as it is cut: the outline, the openings, the drilled holes and the folds, in the plate's plane; x and y
// in its own axes (the flat pattern's x runs on past a fold as the bent leg was unfolded).
struct FlatPattern {
    double thickness = 0;
    Contour outer;                    // counter-clockwise
    std::vector<Contour> inner;       // clockwise; the openings that are not drilled
    std::vector<PartHole> holes;      // drilled round holes (their centre's z is 0 in the flat)
    std::vector<BendLine> bends;
    double area = 0;                  // outline less openings and holes
};

// One instance of a part in the model: the element it is made from and where its own axes stand.
struct PartInstance {
    int element = 0;    // element id (a tread's plate and sleeve both come from the step element)
    int staircase = 0;  // macro object id
    gp_Trsf placement;  // the part's own axes to the model
    double height = 0;  // of its centre, up the stair (document units, the model's z)
};

struct Part {
    std::string mark;         // "m1"
    PartKind kind = PartKind::Member;
    std::string role;         // "tube", "post", "sleeve", "handrail", "lowerrail", "middlerail", "baseplate",
                              // "connectionplate", "plate", "treadplate"
    std::string designation;  // the profile ("CHS 193.7x8") or the plate ("PL8")
    std::string grade;        // the steel grade, "S235JR"
    double length = 0;        // members: the cut length; plates: the flat pattern's extent along x
    double width = 0;         // plates: the flat pattern's extent along y
    double thickness = 0;     // plates: the thickness
    double startCut = 0, endCut = 0;  // members: end cuts, degrees off square (0: square)
    bool coped = false;       // a member end cut to fit another member
    double mass = 0;          // kg, one piece as built
    double paintArea = 0;     // document units², one piece's whole surface
    std::vector<PartHole> holes;        // in its own axes
    std::optional<FlatPattern> flat;    // plates and tread plates
    TopoDS_Shape solid;                 // one piece in its own axes (members run along their own z from 0)
    std::vector<PartInstance> instances;  // every piece, by the element it comes from
    std::string fingerprint;            // what makes two pieces alike; the key the mark is stored by

    int Quantity() const { return static_cast<int>(instances.size()); }
};

// A weld made in the shop, with the assembly it joins.
struct ShopWeld {
    int element = 0;        // the weld element; 0 for a tread's own weld between its plate and sleeve
    std::string assembly;   // assembly mark
    std::string type;       // "fillet" or the weld type's name
    double throat = 0;      // document units
    double length = 0;      // document units, as built
    double mass = 0;        // kg
};

// Parts joined by shop welds; each instance is one piece the shop delivers.
struct Assembly {
    std::string mark;                        // "T1"
    std::string mainPart;                    // part mark of its main part
    std::map<std::string, int> parts;        // part mark -> pieces in one assembly
    std::vector<int> staircases;             // one entry per instance, the staircase it goes into
    std::vector<std::vector<int>> elements;  // per instance, the element ids of its parts
    std::string fingerprint;

    int Quantity() const { return static_cast<int>(staircases.size()); }
};

// Bought, not made: bolts with their nuts and washers, by size, grade and length.
struct PurchasedPart {
    std::string designation;  // "M16"
    std::string grade;        // "8.8"
    double length = 0;        // document units
    int quantity = 0;
    double mass = 0;          // kg, all of them together
    std::vector<int> elements;  // bolt group elements
};

struct Staircase {
    int id = 0;               // macro object id
    std::string mark;         // "H1"
    std::vector<std::string> assemblies;  // assembly marks of the shop assemblies it is made of, with repeats
};

// Everything a shop package is made from.
struct ShopParts {
    UnitSystem units = UnitSystem::Metric;
    std::vector<Part> parts;              // by mark: kind, then number
    std::vector<Assembly> assemblies;     // by mark
    std::vector<PurchasedPart> purchased;
    std::vector<ShopWeld> welds;
    std::vector<Staircase> staircases;
    std::vector<std::string> problems;    // elements that made no part, one line each

    const Part* FindPart(const std::string& mark) const;
    const Assembly* FindAssembly(const std::string& mark) const;
    // The part marks of an element (a step has two: its plate and its sleeve); empty for welds and bolts.
    std::vector<std::string> MarksOf(int element) const;
    // Assembly marks of an element's parts.
    std::string AssemblyOf(int element) const;
    double MillimetresPerUnit() const { return units == UnitSystem::Imperial ? 25.4 : 1.0; }
};

// Marks given before, by fingerprint (of a part, an assembly or a staircase); what CollectShopParts adds to it are
// the marks it gave anew. A mark once given is never given to another fingerprint.
struct MarkBook {
    std::map<std::string, std::string> marks;
};

// The shop parts of the built staircases: every tread split into its plate and its sleeve, parts alike under one
// mark (from `book` where it has one, else numbered after the highest mark of the prefix: by kind, then up the
// stair), shop assemblies from the shop welds, bolts as purchased parts. Elements that make no part (a failed
// solid) are named in `problems`.
ShopParts CollectShopParts(const geometry::ModelSolids& model, const Catalogs& catalogs, MarkBook& book);

} // namespace wb::fabrication
