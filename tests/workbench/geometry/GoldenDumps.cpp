// Kept dumps written one record per line and compared field by field, with the fields named from their tables.
#include "GoldenDumps.h"

#include "component/host/ElementFields.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace geometry_fixture {

namespace {

using nlohmann::json;

// Long values are cut so that a reported line stays readable: a dump of more than 80 characters
// keeps its first 77 plus "...", which makes 80 in all.
std::string Short(const json& v) {
    std::string s = v.dump();
    return s.size() > 80 ? s.substr(0, 77) + "..." : s;
}

// The tolerance is relative to the larger magnitude but never below 1e-9 absolute. For example,
// 400 and 400.0000003 differ by 3e-7, within 4e-7, so they are equal; 0 and 5e-10 are also equal.
bool SameNumber(double a, double b) {
    return a == b || std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// Differences below `where`, each named by its path.
void Compare(const json& kept, const json& made, const std::string& where, std::vector<std::string>& out) {
    // Integer and floating numbers compare by value, so a kept 400 matches a made 400.0.
    if (kept.is_number() && made.is_number()) {
        if (!SameNumber(kept.get<double>(), made.get<double>()))
            out.push_back(where + ": " + Short(kept) + " became " + Short(made));
        return;
    }
    if (kept.is_array() && made.is_array()) {
        // When the lengths differ, the whole array is reported once rather than element by
        // element, because positions no longer line up.
        if (kept.size() != made.size()) {
            out.push_back(where + ": " + Short(kept) + " became " + Short(made));
            return;
        }
        for (std::size_t i = 0; i < kept.size(); ++i)
            Compare(kept[i], made[i], where + "[" + std::to_string(i) + "]", out);
        return;
    }
    // Keys are matched by name. Keys that are gone are listed first, then new or changed keys in
    // the made object's order.
    if (kept.is_object() && made.is_object()) {
        for (const auto& [key, value] : kept.items())
            if (!made.contains(key)) out.push_back(where + "." + key + ": " + Short(value) + " is gone");
        for (const auto& [key, value] : made.items()) {
            if (!kept.contains(key)) out.push_back(where + "." + key + ": new, " + Short(value));
            else Compare(kept[key], value, where + "." + key, out);
        }
        return;
    }
    // Strings, booleans, null and values whose types differ are compared whole.
    if (kept != made) out.push_back(where + ": " + Short(kept) + " became " + Short(made));
}

// An argument's name from its operation's table; `skip` fields are left out of the stored list (changes).
std::string FieldName(const std::string& op, std::size_t index, std::size_t skip = 0) {
    // An unknown operation or an index past its table falls back to "argument i". With skip 1, a
    // change's argument 0 takes the name of the table's field 1.
    if (const auto* table = host::records::FindOperation(op); table && index + skip < table->fields.size())
        return std::string(table->fields[index + skip].name);
    return "argument " + std::to_string(index);
}

void CompareArgs(const std::string& op, const json& kept, const json& made, const std::string& where,
                 std::size_t skip, std::vector<std::string>& out) {
    // A missing or resized argument list is one line, because naming fields by position would
    // mislabel them.
    if (!kept.is_array() || !made.is_array() || kept.size() != made.size()) {
        out.push_back(where + " arguments: " + Short(kept) + " became " + Short(made));
        return;
    }
    // Nested arrays extend the name by index, as in "start[2]".
    for (std::size_t i = 0; i < kept.size(); ++i) Compare(kept[i], made[i], where + " " + FieldName(op, i, skip), out);
}

// Entries that are not objects or have no integer id are left out, so they are never compared.
// With duplicate ids, the last entry wins. The pointers point into `list`, which must outlive the
// map.
std::map<int, const json*> ById(const json& list) {
    std::map<int, const json*> out;
    if (list.is_array())
        for (const json& e : list)
            if (e.is_object() && e.contains("id") && e["id"].is_number_integer()) out[e["id"].get<int>()] = &e;
    return out;
}

// A missing id or op reads as 0 or "?".
std::string Label(const json& element) {
    return "element " + std::to_string(element.value("id", 0)) + " " + element.value("op", std::string("?"));
}

// Elements are matched by id, not by position, so removing one does not make every later element
// look changed. Gone elements come first, then new or changed ones in ascending id order.
void CompareElements(const json& kept, const json& made, std::vector<std::string>& out) {
    const auto before = ById(kept), after = ById(made);
    for (const auto& [id, e] : before)
        if (!after.count(id)) out.push_back(Label(*e) + " is gone");
    for (const auto& [id, e] : after) {
        const auto it = before.find(id);
        if (it == before.end()) {
            out.push_back(Label(*e) + " is new");
            continue;
        }
        const json& k = *it->second;
        const std::string label = Label(*e);
        // If the operation changed, its arguments follow another layout, so they are not compared.
        if (k.value("op", "") != e->value("op", "")) {
            out.push_back("element " + std::to_string(id) + ": " + k.value("op", "") + " became " + e->value("op", ""));
            continue;
        }
        const std::string op = e->value("op", "");
        Compare(k.value("macro", json()), e->value("macro", json()), label + " staircase", out);
        CompareArgs(op, k.value("args", json::array()), e->value("args", json::array()), label, 0, out);
        const json kc = k.value("changes", json::array()), mc = e->value("changes", json::array());
        // If the number of changes differs, the change lists are reported whole.
        if (kc.size() != mc.size()) {
            out.push_back(label + " changes: " + Short(kc) + " became " + Short(mc));
            continue;
        }
        for (std::size_t i = 0; i < kc.size(); ++i) {
            const std::string changeOp = mc[i].value("op", "");
            const std::string where = label + " change " + std::to_string(i) + " " + changeOp;
            // The change's arguments are named from its own operation's table with one field
            // skipped.
            if (kc[i].value("op", "") != changeOp) out.push_back(where + ": was " + kc[i].value("op", ""));
            else CompareArgs(changeOp, kc[i].value("args", json::array()), mc[i].value("args", json::array()), where, 1, out);
        }
    }
}

// Staircases are matched by id like elements. Parameters are compared key by key so each reads as
// "parameter 18". The rest of the record is compared from copies with "params" erased.
void CompareMacros(const json& kept, const json& made, std::vector<std::string>& out) {
    const auto before = ById(kept), after = ById(made);
    for (const auto& [id, m] : before)
        if (!after.count(id)) out.push_back("staircase " + std::to_string(id) + " is gone");
    for (const auto& [id, m] : after) {
        const auto it = before.find(id);
        const std::string label = "staircase " + std::to_string(id);
        if (it == before.end()) out.push_back(label + " is new");
        else {
            json k = *it->second, n = *m;
            // Stored parameters by their number, as the dialogs store them.
            const json kp = k.value("params", json::object()), np = n.value("params", json::object());
            for (const auto& [key, value] : kp.items())
                if (!np.contains(key)) out.push_back(label + " parameter " + key + ": " + Short(value) + " is gone");
            for (const auto& [key, value] : np.items()) {
                if (!kp.contains(key)) out.push_back(label + " parameter " + key + ": new, " + Short(value));
                else Compare(kp[key], value, label + " parameter " + key, out);
            }
            k.erase("params");
            n.erase("params");
            Compare(k, n, label, out);
        }
    }
}

} // namespace

// Writes units, profiles, macros and elements in that order, one macro or element per line. Any
// other top-level key is dropped, which is why a kept file holding extra keys fails the round-trip
// check. An empty list is written as "[" and "]" on separate lines.
std::string GoldenText(const json& dump) {
    std::ostringstream out;
    out << "{\n\"units\": " << dump.value("units", json()).dump() << ",\n\"profiles\": "
        << dump.value("profiles", json::object()).dump() << ",\n\"macros\": [";
    // Every item but the first is preceded by ",\n", so no trailing comma is written.
    const auto list = [&](const json& items) {
        bool first = true;
        for (const json& item : items) {
            out << (first ? "\n" : ",\n") << item.dump();
            first = false;
        }
    };
    list(dump.value("macros", json::array()));
    out << "\n],\n\"elements\": [";
    list(dump.value("elements", json::array()));
    out << "\n]\n}\n";
    return out.str();
}

// Lines come in a fixed order: units, profiles, staircases, elements, then any other top-level
// keys.
std::vector<std::string> DumpDifferences(const json& kept, const json& made) {
    std::vector<std::string> out;
    Compare(kept.value("units", json()), made.value("units", json()), "units", out);
    Compare(kept.value("profiles", json::object()), made.value("profiles", json::object()), "profiles", out);
    CompareMacros(kept.value("macros", json::array()), made.value("macros", json::array()), out);
    CompareElements(kept.value("elements", json::array()), made.value("elements", json::array()), out);
    // Copies with the four known keys erased, so an unexpected top-level key still shows up, as
    // "dump.key: new, ...".
    json restKept = kept, restMade = made;
    for (const char* key : {"units", "profiles", "macros", "elements"}) {
        restKept.erase(key);
        restMade.erase(key);
    }
    Compare(restKept, restMade, "dump", out);
    return out;
}

} // namespace geometry_fixture
