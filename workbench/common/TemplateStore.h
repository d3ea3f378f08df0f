// Named parameter templates of one project, kept per user as one JSON file in the settings folder.
#pragma once

#include "component/host/Variant.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace wb {

struct ParamTemplate {
    struct Object {
        double diameter = 0;
        std::string grade;
    };
    std::string name;
    std::map<std::int16_t, host::Variant> params;  // by parameter id
    std::vector<Object> objects;                   // the extra objects' settings, in their order
};

class TemplateStore {
public:
    // Reads <configDir>/templates/<project>.json; a missing or unreadable file gives an empty store.
    TemplateStore(const std::filesystem::path& configDir, const std::string& project);

    const std::vector<ParamTemplate>& Templates() const { return templates_; }
    const ParamTemplate* Find(const std::string& name) const;
    void Put(ParamTemplate t);  // replaces a template of the same name, else appends
    bool Rename(const std::string& from, const std::string& to);
    bool Remove(const std::string& name);
    // Writes the file through a temporary, so a failed write never leaves half a file; throws on failure.
    void Save();

    const std::filesystem::path& File() const { return file_; }

    // A template name as shown and stored: control characters dropped, blanks trimmed, at most 64 characters.
    static std::string CleanName(const std::string& name);
    // The project's file stem: letters, digits, '-' and '_' only, so no user text ever becomes a path.
    static std::string FileStem(const std::string& project);

private:
    std::filesystem::path file_;
    std::vector<ParamTemplate> templates_;
    bool unreadable_ = false;
};

} // namespace wb
