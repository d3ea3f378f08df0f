// Step databases (user objects of a category) and the profiles loaded in the model.
#pragma once

#include "Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace host {

class UserObjectParam {
public:
    virtual ~UserObjectParam() = default;
    virtual std::string Name() = 0;
    virtual Variant Value() = 0;
};

class UserObjectDef {
public:
    virtual ~UserObjectDef() = default;
    virtual double Radius() = 0;
    virtual std::int32_t Units() = 0;  // 1 = defined in millimetres
    virtual std::vector<std::shared_ptr<UserObjectParam>> Params() = 0;
};

class UserObjectDatabase {
public:
    virtual ~UserObjectDatabase() = default;
    virtual void Open(const std::string& databaseFile) = 0;
    virtual std::string Description() = 0;
    virtual std::string Caption() = 0;
    virtual std::string Name() = 0;  // the name ModelServer.CreateUserObject takes
    // Database files of a category, as a list of texts (index from 0).
    virtual Variant ListDatabases(const std::string& category, std::int32_t flag) = 0;
    // Object names of the open database, as a list of texts (index from 0).
    virtual Variant ObjectNames() = 0;
    virtual void SelectObject(const std::string& name) = 0;
    virtual std::shared_ptr<UserObjectDef> SelectedObject() = 0;
};

class UserObjectServices {
public:
    virtual ~UserObjectServices() = default;
    virtual std::shared_ptr<UserObjectDatabase> NewDatabase() = 0;
};

// The profiles loaded in the model (index from 0).
class ProfileList {
public:
    virtual ~ProfileList() = default;
    virtual std::int32_t Count() = 0;
    virtual std::int32_t Kind(std::int32_t index) = 0;
    virtual std::string Name(std::int32_t index) = 0;
};

} // namespace host
