// The element writes of a running generation, held in memory until the generation is kept or dropped.
#pragma once

#include "workbench/document/DocumentTypes.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace wb {

struct ElementStaging {
    // Staged records supersede the rows of the same id; they are written when the generation is kept.
    std::map<host::ElementId, ElementText> records;
    // Staged elements as created, arguments read back, for those asked about (kept until the record changes).
    std::map<host::ElementId, ElementRecord> created;
    // Per macro object, the highest recorded position in use, once it has been asked for.
    std::map<host::ElementId, std::int32_t> lastRecorded;
    std::set<host::ElementId> knownMacros;
    // Macro objects whose recorded order starts anew: their rows in the file count as unrecorded.
    std::set<host::ElementId> forgottenMacros;
    // Creation places of rows in the file, as learned when a pass began.
    std::map<host::ElementId, std::int64_t> seqInFile;
    std::set<std::string> rememberedProfiles;
    std::int64_t lastSeq = 0;

    // Undo of the staged changes made inside an open Document::Step, newest last.
    int stepDepth = 0;
    std::vector<std::function<void()>> undo;

    void Journal(std::function<void()> restore) {
        if (stepDepth > 0) undo.push_back(std::move(restore));
    }

    // Stages a copy of a record read from the file, or the one already staged.
    ElementText& Stage(ElementText record) {
        const auto id = record.id;
        created.erase(id);
        auto [it, added] = records.try_emplace(id, std::move(record));
        if (added) Journal([this, id] { records.erase(id); });
        return it->second;
    }
};

} // namespace wb
