// Dropped generations told in one line: each different refusal once, with how often it came.
#include "workbench/commands/WholeGenerations.h"

#include <vector>

namespace wb::commands {

void KeepOnlyWholeGenerations(Session& session) { session.keepIncompleteGenerations = false; }

std::string DroppedGenerationText(const Session& session, std::int64_t droppedBefore) {
    if (session.generationsDropped == droppedBefore || session.droppedGenerationCalls.empty()) return {};
    std::vector<std::pair<std::string, int>> distinct;
    for (const auto& call : session.droppedGenerationCalls) {
        bool seen = false;
        for (auto& [text, count] : distinct)
            if (text == call) seen = (++count, true);
        if (!seen) distinct.emplace_back(call, 1);
    }
    constexpr std::size_t kNamed = 5;  // a tread that cannot be made fails once per step
    const auto total = session.droppedGenerationCalls.size();
    std::string text = "the model server refused " + std::to_string(total) + (total == 1 ? " call: " : " calls: ");
    for (std::size_t i = 0; i < distinct.size() && i < kNamed; ++i) {
        text += (i ? "; " : "") + distinct[i].first;
        if (distinct[i].second > 1) text += " (" + std::to_string(distinct[i].second) + " times)";
    }
    if (distinct.size() > kNamed) text += "; and " + std::to_string(distinct.size() - kNamed) + " more";
    return text;
}

} // namespace wb::commands
