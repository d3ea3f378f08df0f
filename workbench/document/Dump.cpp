// Builds the JSON dump from the document's own records.
#include "workbench/document/Dump.h"

#include "component/host/ElementFields.h"

#include "workbench/document/Document.h"

#include <set>

namespace wb {

namespace {

// The connection record: stored object kind 5 of the macro object, sections 101 and 104.
nlohmann::json ConnectionRecord(Document& doc, host::ElementId macro) {
    const auto sections = doc.ReadStoredObject(5, macro);
    const auto s101 = sections.find("101");
    const auto s104 = sections.find("104");
    if (s101 == sections.end() && s104 == sections.end()) return nullptr;
    auto field = [](const StoredSections::const_iterator& section, const StoredSections& all,
                    std::int32_t n) -> nlohmann::json {
        if (section == all.end()) return nullptr;
        const auto f = section->second.find(n);
        if (f == section->second.end()) return nullptr;
        if (f->second.isInt) return static_cast<std::int64_t>(f->second.value);
        return f->second.value;
    };
    auto point = [&](std::int32_t first) {
        return nlohmann::json::array({field(s101, sections, first), field(s101, sections, first + 1),
                                      field(s101, sections, first + 2)});
    };
    return {{"version", field(s101, sections, 1)},
            {"p1", point(2)},
            {"p2", point(5)},
            {"weldMode", field(s104, sections, 1)}};
}

} // namespace

std::optional<std::string> ProfileName(const ElementRecord& e) {
    const auto at = host::records::FieldIndex(e.op, "profile");
    if (at && e.args.is_array() && e.args.size() > *at && e.args[*at].is_string()) return e.args[*at].get<std::string>();
    return std::nullopt;
}

nlohmann::json Dump(Document& doc, std::optional<host::ElementId> object) {
    if (object && !doc.IsMacro(*object))
        throw DocumentError("no macro object " + std::to_string(*object) + " to dump");
    nlohmann::json out;
    out["units"] = doc.Units() == UnitSystem::Metric ? "metric" : "imperial";

    auto macros = nlohmann::json::array();
    for (const auto& m : doc.MacroObjects()) {
        if (object && m.id != *object) continue;
        nlohmann::json params = nlohmann::json::object();
        for (const auto& [id, text] : m.params) params[std::to_string(id)] = text;
        macros.push_back({{"id", m.id},
                          {"type", m.typeKey},
                          {"key", m.macroKey},
                          {"position", m.position},
                          {"elements", doc.RecordedElements(m.id)},
                          {"params", params},
                          {"record", ConnectionRecord(doc, m.id)}});
    }
    out["macros"] = macros;

    auto elements = nlohmann::json::array();
    std::set<std::string> profileNames;
    for (const auto& e : doc.Elements(object)) {
        elements.push_back({{"id", e.id},
                            {"macro", e.macro == 0 ? nlohmann::json(nullptr) : nlohmann::json(e.macro)},
                            {"op", e.op},
                            {"args", e.args},
                            {"changes", e.changes}});
        if (auto name = ProfileName(e)) profileNames.insert(std::move(*name));
    }
    out["elements"] = elements;
    // Elements of no staircase are damage (or a staircase removed under them): shown, so they can be found.
    if (!object) {
        const auto stray = doc.StrayElements();
        if (!stray.empty()) out["strayElements"] = stray;
    }

    nlohmann::json profiles = nlohmann::json::object();
    for (const auto& name : profileNames) {
        const auto p = doc.FindProfile(name);
        if (!p) continue;
        profiles[name] = {{"kind", p->kind}, {"box", {p->boxMin, p->boxMax}}};
    }
    out["profiles"] = profiles;
    return out;
}

} // namespace wb
