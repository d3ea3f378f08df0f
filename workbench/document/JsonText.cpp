// Compact JSON writer: numbers by std::to_chars, texts escaped, arrays and objects in order.
#include "workbench/document/JsonText.h"

#include <charconv>
#include <cmath>

namespace wb {

namespace {

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // as nlohmann writes it: JSON has no infinities
        return;
    }
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";  // stays a floating-point number
}

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void AppendText(std::string& out, std::string_view text) {
    for (const unsigned char c : text) {
        if (c >= 0x80) {
            out += nlohmann::json(std::string(text)).dump();
            return;
        }
    }
    out += '"';
    for (const unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char* hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void Append(std::string& out, const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
    case Type::null: out += "null"; return;
    case Type::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case Type::number_float: AppendNumber(out, value.get<double>()); return;
    case Type::number_integer: AppendInteger(out, value.get<std::int64_t>()); return;
    case Type::number_unsigned: AppendInteger(out, value.get<std::uint64_t>()); return;
    case Type::string: AppendText(out, value.get_ref<const std::string&>()); return;
    case Type::array: {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (!first) out += ',';
            first = false;
            Append(out, item);
        }
        out += ']';
        return;
    }
    case Type::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) out += ',';
            first = false;
            AppendText(out, key);
            out += ':';
            Append(out, item);
        }
        out += '}';
        return;
    }
    default: out += value.dump(); return;  // binary and discarded values: nlohmann's own form
    }
}

} // namespace

std::string JsonText(const nlohmann::json& value) {
    std::string out;
    out.reserve(256);
    Append(out, value);
    return out;
}

void AppendJsonString(std::string& out, std::string_view text) { AppendText(out, text); }

std::string& JsonArgs::Next() {
    ++count_;
    if (!items_.empty()) items_ += ',';
    return items_;
}

JsonArgs& JsonArgs::Add(double value) {
    AppendNumber(Next(), value);
    return *this;
}

JsonArgs& JsonArgs::Add(std::int32_t value) {
    AppendInteger(Next(), value);
    return *this;
}

JsonArgs& JsonArgs::Add(std::string_view text) {
    AppendText(Next(), text);
    return *this;
}

JsonArgs& JsonArgs::Add(const std::array<double, 3>& point) {
    auto& out = Next();
    out += '[';
    for (std::size_t i = 0; i < 3; ++i) {
        if (i) out += ',';
        AppendNumber(out, point[i]);
    }
    out += ']';
    return *this;
}

JsonArgs& JsonArgs::Add(const std::vector<std::array<double, 3>>& points) {
    JsonArgs list;
    for (const auto& p : points) list.Add(p);
    Next() += list.Text();
    return *this;
}

JsonArgs& JsonArgs::Add(const std::vector<std::int32_t>& ids) {
    JsonArgs list;
    for (const auto id : ids) list.Add(id);
    Next() += list.Text();
    return *this;
}

JsonArgs& JsonArgs::Add(const nlohmann::json& value) {
    Append(Next(), value);
    return *this;
}

JsonArgs& JsonArgs::AddAll(const JsonArgs& other) {
    if (!other.items_.empty()) Next() += other.items_;
    count_ += other.count_ - (other.items_.empty() ? 0 : 1);
    return *this;
}

} // namespace wb
