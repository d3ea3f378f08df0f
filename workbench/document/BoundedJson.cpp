// Bounded JSON parsing: the nesting is measured before the parser builds anything.
#include "workbench/document/BoundedJson.h"

namespace wb {

// A single pass counts open brackets outside strings. Characters in strings, escaped quotes
// included, never change the depth, so a "[" inside a name is ignored.
nlohmann::json ParseBoundedJson(std::string_view text) {
    int depth = 0;
    bool inText = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // The 65th nested bracket throws, with i + 1 as its 1-based position, as a
            // parse_error, so callers that catch parse errors catch this too.
            if (++depth > kMaxJsonDepth)
                throw nlohmann::json::parse_error::create(
                    101, i + 1, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", nullptr);
        } else if (c == ']' || c == '}') {
            // Unbalanced closers only lower the count; whether the text is valid is left to the
            // parser.
            --depth;
        }
    }
    return nlohmann::json::parse(text);
}

} // namespace wb
