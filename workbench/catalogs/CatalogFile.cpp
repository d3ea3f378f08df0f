// Reading one catalog file: JSON parsing and typed field access whose faults name the file and the entry.
#include "workbench/catalogs/CatalogFile.h"

#include "workbench/catalogs/BoundedFile.h"
#include "workbench/catalogs/DataJson.h"

#include <cmath>

namespace wb::catalog {

// path_ is set in the initializer before any check, so every fault, including an unreadable file,
// carries the path. Fail throws, so *read.text and *root are only reached when they hold a value.
CatalogFile::CatalogFile(const std::filesystem::path& path) : path_(path.string()) {
    const BoundedRead read = ReadBoundedFile(path);
    if (!read.text) Fail(read.error);
    std::string fault;
    auto root = ParseDataJson(*read.text, fault);
    if (!root) Fail(fault);
    root_ = std::move(*root);
    // Array and Root rely on an object at the top, so a list or a bare number is refused here.
    if (!root_.is_object()) Fail("the top level is not an object");
}

const nlohmann::json& CatalogFile::Array(const char* key) const {
    const auto it = root_.find(key);
    if (it == root_.end()) Fail(std::string("missing '") + key + "'");
    if (!it->is_array()) Fail(std::string("'") + key + "' must be a list");
    return *it;
}

void CatalogFile::Fail(const std::string& fault) const {
    throw CatalogError(path_ + ": " + fault);
}

// Keeps references, not copies, to the file and the JSON value, so both must outlive the Entry. A
// label "entry 3" whose name is the text "M16" becomes "entry 3 'M16'". An empty label stays
// empty, and its faults carry only the path.
Entry::Entry(const CatalogFile& file, const nlohmann::json& value, std::string where)
    : file_(file), value_(value), label_(std::move(where)) {
    if (!value_.is_object()) Fail("not an object");
    const auto name = value_.find("name");
    if (!label_.empty() && name != value_.end() && name->is_string()) label_ += " '" + name->get<std::string>() + "'";
}

bool Entry::Has(const char* key) const { return value_.contains(key); }

const nlohmann::json& Entry::Field(const char* key) const {
    const auto it = value_.find(key);
    // An explicit null counts as missing, so "hole": null fails just like an absent key.
    if (it == value_.end() || it->is_null()) Fail(std::string("missing '") + key + "'");
    return *it;
}

std::string Entry::Text(const char* key) const {
    const auto& v = Field(key);
    if (!v.is_string()) Fail(std::string("'") + key + "' must be a text");
    return v.get<std::string>();
}

double Entry::Number(const char* key) const {
    const auto& v = Field(key);
    if (!v.is_number()) Fail(std::string("'") + key + "' must be a number");
    return v.get<double>();
}

// Integers pass too, since Number accepts any JSON number: 0 and -2 fail, and 2 returns 2.0.
double Entry::Positive(const char* key) const {
    const double d = Number(key);
    if (!(d > 0)) Fail(std::string("'") + key + "' must be greater than 0");
    return d;
}

std::int32_t Entry::Whole(const char* key) const {
    const auto& v = Field(key);
    // Rejects 16.0 as well as text. A value outside 32 bits, such as 3000000000, fails the range
    // check instead of being truncated.
    if (!v.is_number_integer()) Fail(std::string("'") + key + "' must be a whole number");
    const auto n = v.get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(std::string("'") + key + "' is out of range");
    return static_cast<std::int32_t>(n);
}

bool Entry::Flag(const char* key) const {
    const auto& v = Field(key);
    if (!v.is_boolean()) Fail(std::string("'") + key + "' must be true or false");
    return v.get<bool>();
}

std::vector<double> Entry::Numbers(const char* key) const {
    const auto& v = Array(key);
    std::vector<double> out;
    for (const auto& item : v) {
        if (!item.is_number()) Fail(std::string("'") + key + "' must hold numbers only");
        out.push_back(item.get<double>());
    }
    return out;
}

host::Point Entry::Point(const char* key) const {
    const auto n = Numbers(key);
    // Needs exactly three coordinates, e.g. [0, -50, 100]; a list of two or four throws.
    if (n.size() != 3) Fail(std::string("'") + key + "' must hold three numbers");
    return {n[0], n[1], n[2]};
}

const nlohmann::json& Entry::Array(const char* key) const {
    const auto& v = Field(key);
    if (!v.is_array()) Fail(std::string("'") + key + "' must be a list");
    return v;
}

const nlohmann::json& Entry::Object(const char* key) const {
    const auto& v = Field(key);
    if (!v.is_object()) Fail(std::string("'") + key + "' must be an object");
    return v;
}

UnitSystem Entry::Units(const char* key) const {
    const std::string u = Text(key);
    if (u == "metric") return UnitSystem::Metric;
    if (u == "imperial") return UnitSystem::Imperial;
    // Matching is exact and case-sensitive, so "Metric" is refused. Fail never returns, so no
    // value follows.
    Fail(std::string("'") + key + "' must be \"metric\" or \"imperial\", not \"" + u + "\"");
}

// Faults nest as path, label, fault: "bolts.json: entry 3 'M16': 'hole' must be larger than
// 'diameter'".
void Entry::Fail(const std::string& fault) const { file_.Fail(label_.empty() ? fault : label_ + ": " + fault); }

std::vector<double> NumberList(const CatalogFile& file, const char* key) {
    std::vector<double> out;
    // The fault names only the key, not the position of the bad item. 0 and negatives are refused
    // along with non-numbers.
    for (const auto& item : file.Array(key)) {
        if (!item.is_number() || !(item.get<double>() > 0))
            file.Fail(std::string("'") + key + "' must hold numbers greater than 0");
        out.push_back(item.get<double>());
    }
    return out;
}

} // namespace wb::catalog
