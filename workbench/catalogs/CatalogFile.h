// Reading one catalog file: JSON parsing and typed field access whose faults name the file and the entry.
#pragma once

#include "component/host/Geometry.h"
#include "workbench/catalogs/Catalogs.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wb::catalog {

class CatalogFile {
public:
    // Reads and parses the file; a missing, unreadable or malformed file throws CatalogError.
    explicit CatalogFile(const std::filesystem::path& path);

    const std::string& Path() const noexcept { return path_; }
    const nlohmann::json& Root() const noexcept { return root_; }
    // The array under a top-level key; anything else is a fault of the file.
    const nlohmann::json& Array(const char* key) const;
    [[noreturn]] void Fail(const std::string& fault) const;

private:
    std::string path_;
    nlohmann::json root_;
};

// One object of a catalog list; its label ("entry 3 'M16'") prefixes every fault it reports.
class Entry {
public:
    Entry(const CatalogFile& file, const nlohmann::json& value, std::string where);

    const std::string& Label() const noexcept { return label_; }
    const nlohmann::json& Value() const noexcept { return value_; }

    bool Has(const char* key) const;
    std::string Text(const char* key) const;
    double Number(const char* key) const;
    double Positive(const char* key) const;
    std::int32_t Whole(const char* key) const;
    bool Flag(const char* key) const;
    std::vector<double> Numbers(const char* key) const;
    host::Point Point(const char* key) const;
    const nlohmann::json& Array(const char* key) const;
    const nlohmann::json& Object(const char* key) const;
    UnitSystem Units(const char* key) const;

    [[noreturn]] void Fail(const std::string& fault) const;

private:
    const nlohmann::json& Field(const char* key) const;

    const CatalogFile& file_;
    const nlohmann::json& value_;
    std::string label_;
};

// Numbers of a top-level array, e.g. a thickness list.
std::vector<double> NumberList(const CatalogFile& file, const char* key);

} // namespace wb::catalog
