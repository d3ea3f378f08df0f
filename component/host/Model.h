// Stored objects, object utilities, local coordinate systems and vector geometry of the host.
#pragma once

#include "Geometry.h"
#include "Variant.h"

#include <memory>
#include <string>

namespace host {

class ParamCollection;

// One numbered section of a stored object: numbered integer and real fields.
class Record {
public:
    virtual ~Record() = default;
    virtual std::int32_t GetInt(std::int32_t field) = 0;
    virtual double GetReal(std::int32_t field) = 0;
    virtual void SetInt(std::int32_t field, std::int32_t value) = 0;
    virtual void SetReal(std::int32_t field, double value) = 0;
};

class SectionList {
public:
    virtual ~SectionList() = default;
    // key: a section number or a text key; create: make the section when it is missing.
    virtual std::shared_ptr<Record> Get(const Variant& key, bool create) = 0;
};

class StoredObject {
public:
    virtual ~StoredObject() = default;
    virtual void Select(ElementId object) = 0;
    virtual std::shared_ptr<SectionList> Sections() = 0;
    virtual void Save() = 0;
    virtual void Close() = 0;
};

class ObjectServer {
public:
    virtual ~ObjectServer() = default;
    virtual std::shared_ptr<StoredObject> Open(std::int32_t kind, std::int32_t flags) = 0;
};

class ObjectUtils {
public:
    virtual ~ObjectUtils() = default;
    // direction -1 reads the stored values into the list, 0 stores the list's values;
    // the list handed back replaces the caller's.
    virtual void ExchangeParams(ElementId macroObject, std::shared_ptr<ParamCollection>& list,
                                std::int32_t direction) = 0;
    virtual void MoveMacroObject(ElementId macroObject, const Point& position) = 0;
    virtual std::int32_t WeldModeCode(bool withWelds) = 0;
    virtual void GetUcsAxes(Vector& xAxis, Vector& yAxis) = 0;
};

// An origin and an orthonormal frame; the vector flag is true (-1) for vectors, false (0) for points.
class LocalCS {
public:
    virtual ~LocalCS() = default;
    virtual void Set(const Point& origin, const Vector& xAxis, const Vector& yAxis) = 0;
    virtual Point ToModel(const Point& local, bool isVector) = 0;
    virtual void ToModelInPlace(Point& value, bool isVector) = 0;
    virtual void ToLocalInPlace(Point& value, bool isVector) = 0;
};

class GeomUtils {
public:
    virtual ~GeomUtils() = default;
    virtual Vector Cross(const Vector& a, const Vector& b) = 0;
    virtual double Angle(const Vector& a, const Vector& b) = 0;  // unsigned, radians
    // A point or vector given in an element's own axes, in model coordinates.
    virtual Point ElementToModel(ElementId element, const Point& value, bool isVector) = 0;
};

} // namespace host
