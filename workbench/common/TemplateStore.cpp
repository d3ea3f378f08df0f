// Reading and writing the template file; values keep their kind (number, text, empty, list).
#include "workbench/common/TemplateStore.h"

#include "workbench/catalogs/BoundedFile.h"
#include "workbench/document/BoundedJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wb {

namespace {

using nlohmann::json;

json ToJson(const host::Variant& v) {
    switch (v.kind()) {
    case host::Variant::Kind::Empty: return nullptr;
    case host::Variant::Kind::Number: return v.ToNumber();
    case host::Variant::Kind::Text: return v.ToText();
    case host::Variant::Kind::List: {
        json a = json::array();
        for (const auto& item : v.List()) a.push_back(ToJson(item));
        return a;
    }
    }
    return nullptr;
}

host::Variant FromJson(const json& j) {
    if (j.is_number()) return host::Variant(j.get<double>());
    if (j.is_string()) return host::Variant(j.get<std::string>());
    if (j.is_boolean()) return host::Variant::Switch(j.get<bool>());
    if (j.is_array()) {
        std::vector<host::Variant> items;
        for (const auto& e : j) items.push_back(FromJson(e));
        return host::Variant(std::move(items));
    }
    return {};
}

std::vector<ParamTemplate> Parse(const json& doc) {
    std::vector<ParamTemplate> out;
    for (const auto& t : doc.at("templates")) {
        ParamTemplate p;
        p.name = TemplateStore::CleanName(t.at("name").get<std::string>());
        if (p.name.empty()) continue;
        const json params = t.value("params", json::object());
        for (const auto& [key, value] : params.items()) {
            double id = 0;
            if (host::Variant::ParseNumber(key, id) && id >= -32768 && id <= 32767)
                p.params[static_cast<std::int16_t>(id)] = FromJson(value);
        }
        const json objects = t.value("objects", json::array());
        for (const auto& o : objects)
            p.objects.push_back({o.value("diameter", 0.0), o.value("grade", std::string())});
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace

TemplateStore::TemplateStore(const std::filesystem::path& configDir, const std::string& project)
    : file_(configDir / "templates" / (FileStem(project) + ".json")) {
    const BoundedRead read = ReadBoundedFile(file_);
    if (read.missing) return;
    try {
        if (!read.text) throw std::runtime_error(read.error);
        templates_ = Parse(ParseBoundedJson(*read.text));
    } catch (const std::exception&) {
        // Kept aside at the next save rather than overwritten: the user may want it back.
        templates_.clear();
        unreadable_ = true;
    }
}

const ParamTemplate* TemplateStore::Find(const std::string& name) const {
    auto it = std::find_if(templates_.begin(), templates_.end(), [&](const auto& t) { return t.name == name; });
    return it == templates_.end() ? nullptr : &*it;
}

void TemplateStore::Put(ParamTemplate t) {
    t.name = CleanName(t.name);
    if (t.name.empty()) throw std::invalid_argument("empty template name");
    for (auto& existing : templates_)
        if (existing.name == t.name) {
            existing = std::move(t);
            return;
        }
    templates_.push_back(std::move(t));
}

bool TemplateStore::Rename(const std::string& from, const std::string& to) {
    const std::string clean = CleanName(to);
    if (clean.empty() || (clean != from && Find(clean))) return false;
    for (auto& t : templates_)
        if (t.name == from) {
            t.name = clean;
            return true;
        }
    return false;
}

bool TemplateStore::Remove(const std::string& name) {
    const auto n = std::erase_if(templates_, [&](const auto& t) { return t.name == name; });
    return n > 0;
}

void TemplateStore::Save() {
    json doc;
    doc["version"] = 1;
    doc["templates"] = json::array();
    for (const auto& t : templates_) {
        json params = json::object();
        for (const auto& [id, value] : t.params) params[std::to_string(id)] = ToJson(value);
        json objects = json::array();
        for (const auto& o : t.objects) objects.push_back({{"diameter", o.diameter}, {"grade", o.grade}});
        doc["templates"].push_back({{"name", t.name}, {"params", params}, {"objects", objects}});
    }
    std::filesystem::create_directories(file_.parent_path());
    if (unreadable_) {
        std::error_code ec;
        std::filesystem::rename(file_, file_.string() + ".bad", ec);
        unreadable_ = false;
    }
    const auto tmp = file_.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << doc.dump(2) << '\n';
        if (!out.flush()) throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, file_);
}

std::string TemplateStore::CleanName(const std::string& name) {
    std::string out;
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7f) out += static_cast<char>(c);
    const auto b = out.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    out = out.substr(b, out.find_last_not_of(' ') - b + 1);
    if (out.size() > 64) {
        out.resize(64);
        // Never cut a UTF-8 sequence in half.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
        if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0xC0) out.pop_back();
    }
    return out;
}

std::string TemplateStore::FileStem(const std::string& project) {
    std::string out;
    for (char c : project)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out.empty() ? "default" : out.substr(0, 64);
}

} // namespace wb
