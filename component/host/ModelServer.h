// The model server: macro objects, element creation and the id-list pass protocol of a regeneration.
#pragma once

#include "Geometry.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace host {

// BoltSelector is only named here and is used only through a shared pointer in CreateBolts, so
// this forward declaration is enough and the header needs none of its members.
class BoltSelector;

// The elements recorded for a macro object, and the passes of one generation.
class IdList {
public:
    // The virtual destructor lets an implementation be destroyed through a shared pointer to
    // IdList.
    virtual ~IdList() = default;
    // Reads the elements recorded for the object; answers how many there are (0 = none).
    virtual std::int32_t Load(ElementId macroObject, std::int32_t kind) = 0;
    // Valid indices run from 1 up to the count Load last answered; if Load answered 3, the items
    // are 1, 2 and 3, and if it answered 0 there are none.
    virtual ElementId Item(std::int32_t index) = 0;  // 1-based
    virtual void BeginPass(ElementId macroObject) = 0;
    virtual void NextPass() = 0;
    virtual void Finish() = 0;
};

// Every member is pure virtual, so each call goes to whatever implementation the caller's pointer
// holds.
class ModelServer {
public:
    virtual ~ModelServer() = default;

    // The answer follows the ElementId rule of Geometry.h, where 0 names nothing.
    virtual ElementId CreateMacroObject(const std::string& typeKey, const std::string& macroKey,
                                        const Point& position) = 0;
    virtual void AddToMacroObject(ElementId macroObject, ElementId element) = 0;

    virtual void UseIdList(const std::shared_ptr<IdList>& ids) = 0;
    virtual void PassMode(std::int32_t mode) = 0;
    virtual std::int32_t AnotherPass() = 0;

    virtual ElementId CreateMember(const std::string& profile, const Point& start, const Vector& orientation,
                                   const Vector& axis, double length, std::int32_t code,
                                   const std::string& material, std::int32_t kind) = 0;
    virtual ElementId CreateHelixMember(const Point& start, double sweep, const Vector& axis, const Point& center,
                                        double rise, const std::string& profile, std::int32_t code,
                                        const std::string& material, std::int32_t kind) = 0;
    virtual ElementId CreatePlate(double width, double height, double thickness, std::int32_t code,
                                  const Point& origin, const Vector& xDirection, const Vector& normal,
                                  std::int32_t code2, const std::string& material, std::int32_t kind) = 0;
    virtual void OffsetPlate(ElementId plate, double dx, double dy, std::int32_t code, double dz) = 0;
    virtual void AddHoles(ElementId plate, double diameter, double pitch1, double pitch2, std::int32_t rows,
                          std::int32_t columns, const Point& firstHole, const Vector& normal, ElementId owner,
                          double value1, double value2) = 0;
    // The parts are passed as one list of element ids; owner is one more element id.
    virtual ElementId CreateBolts(const std::shared_ptr<BoltSelector>& bolts, const std::vector<ElementId>& parts,
                                  double value1, double distance, std::int32_t rows, std::int32_t count,
                                  const Point& first, const Vector& axis, const Vector& rowDirection,
                                  ElementId owner, std::int32_t code, double value2, double value3, double value4,
                                  std::int32_t kind) = 0;
    virtual ElementId CreateWeld(ElementId first, ElementId second, std::int32_t weldType, double thickness,
                                 ElementId owner, std::int32_t code, std::int32_t kind) = 0;
    virtual ElementId CreateLineWeld(ElementId first, ElementId second, const PointList& line,
                                     const std::vector<Vector>& faces, const std::vector<Vector>& sides,
                                     std::int32_t weldType, double thickness, ElementId owner,
                                     const Vector& direction, std::int32_t code, std::int32_t kind) = 0;
    // Arguments 4 to 19 are the fit settings passed through as the component gives them.
    virtual void FitMember(ElementId member, ElementId to, ElementId owner, std::int32_t mode, std::int32_t code,
                           const std::array<double, 11>& values, std::int32_t code2, std::int32_t endFlag,
                           double gap) = 0;
    virtual ElementId CreateUserObject(const std::string& database, const std::string& name, const Point& insertion,
                                       const Vector& normal, const Vector& direction, const std::string& extra,
                                       const std::string& family, std::int32_t kind) = 0;
    virtual void SetFamily(ElementId element, const std::string& family) = 0;

    // paramId is a 32-bit integer, so a params::ParamId, which is 16-bit, widens to it without a
    // cast.
    virtual std::string GetStoredParam(ElementId macroObject, std::int32_t paramId) = 0;
    // a and b are output parameters, filled through their references.
    virtual void GetProfileBox(const std::string& profile, Point& a, Point& b) = 0;
    // The parameter kConnRailingBoltParam in StoredParameters.h holds, as its text, the
    // description this call gives of a bolt group.
    virtual std::string GetBoltParams(ElementId boltGroup) = 0;

    // The list arrives as a raw QComboBox pointer; QComboBox is only forward-declared in
    // Geometry.h, so this header pulls in no Qt header.
    virtual void FillMaterials(QComboBox* list, std::int32_t kind) = 0;  // 1 profile, 2 plate materials
    // The stored parameters marked listCode (kWeldType and kConnWeldType) show a list of the
    // host's weld types, and their value is the chosen entry's code.
    virtual void FillWeldTypes(QComboBox* list) = 0;
    virtual void ManageProfiles() = 0;
    virtual void ManageFamilies() = 0;
};

} // namespace host
