// Compact JSON text of element records, written straight from the values (the document's hot path).
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wb {

// The same JSON as nlohmann's compact dump; numbers in their shortest exact form. Texts that are not plain
// ASCII go through nlohmann's own writer, which checks their UTF-8.
std::string JsonText(const nlohmann::json& value);
// A JSON string of the text, added to out.
void AppendJsonString(std::string& out, std::string_view text);

// The arguments of one model-server call as a JSON array, written as they are added: no tree is built.
class JsonArgs {
public:
    JsonArgs& Add(double value);
    JsonArgs& Add(std::int32_t value);
    JsonArgs& Add(std::string_view text);
    JsonArgs& Add(const char* text) { return Add(std::string_view(text)); }
    JsonArgs& Add(const std::string& text) { return Add(std::string_view(text)); }
    JsonArgs& Add(const std::array<double, 3>& point);
    JsonArgs& Add(const std::vector<std::array<double, 3>>& points);
    JsonArgs& Add(const std::vector<std::int32_t>& ids);
    JsonArgs& Add(const nlohmann::json& value);
    // The items of another argument list, in order.
    JsonArgs& AddAll(const JsonArgs& other);

    std::string Text() const { return items_.empty() ? std::string("[]") : "[" + items_ + "]"; }
    std::size_t Count() const { return count_; }

private:
    std::string& Next();
    std::string items_;
    std::size_t count_ = 0;
};

} // namespace wb
