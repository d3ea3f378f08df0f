// A value that may be empty, a number, a text or a list (parameter values, stored values, variables).
#pragma once

#include "HostError.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace host {

class Variant {
public:
    enum class Kind { Empty, Number, Text, List };

    Variant() = default;
    Variant(double n) : kind_(Kind::Number), number_(n) {}
    Variant(int n) : kind_(Kind::Number), number_(n) {}
    Variant(long n) : kind_(Kind::Number), number_(static_cast<double>(n)) {}
    Variant(long long n) : kind_(Kind::Number), number_(static_cast<double>(n)) {}
    Variant(const char* s) : kind_(Kind::Text), text_(s) {}
    Variant(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}
    Variant(std::vector<Variant> items) : kind_(Kind::List), list_(std::move(items)) {}

    // Switches are -1 (on) and 0 (off) wherever they meet the host.
    static Variant Switch(bool on) { return Variant(on ? -1.0 : 0.0); }

    Kind kind() const noexcept { return kind_; }
    bool IsEmpty() const noexcept { return kind_ == Kind::Empty; }
    bool IsNumber() const noexcept { return kind_ == Kind::Number; }
    bool IsText() const noexcept { return kind_ == Kind::Text; }
    bool IsList() const noexcept { return kind_ == Kind::List; }

    // True when the value reads as a number: a number, or a text holding one.
    bool IsNumeric() const {
        if (kind_ == Kind::Number) return true;
        if (kind_ != Kind::Text) return false;
        double d;
        return ParseNumber(text_, d);
    }

    // Number of the value; empty reads as 0, a text must hold a number.
    double ToNumber() const {
        switch (kind_) {
        case Kind::Empty: return 0.0;
        case Kind::Number: return number_;
        case Kind::Text: {
            double d;
            if (ParseNumber(text_, d)) return d;
            break;
        }
        case Kind::List: break;
        }
        throw HostError(errTypeMismatch, "Type mismatch");
    }

    // Text of the value; numbers are written with up to 15 significant digits.
    std::string ToText() const {
        switch (kind_) {
        case Kind::Empty: return {};
        case Kind::Number: return FormatNumber(number_);
        case Kind::Text: return text_;
        case Kind::List: break;
        }
        throw HostError(errTypeMismatch, "Type mismatch");
    }

    // Whole numbers round halves to the even neighbour and must fit 16 bits.
    std::int16_t ToInt16() const {
        const double r = std::nearbyint(ToNumber());
        if (!(r >= -32768.0 && r <= 32767.0)) throw HostError(errOverflow, "Overflow");
        return static_cast<std::int16_t>(r);
    }

    std::int32_t ToInt32() const {
        const double r = std::nearbyint(ToNumber());
        if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw HostError(errOverflow, "Overflow");
        return static_cast<std::int32_t>(r);
    }

    // A switch is on when its number is not 0; texts "True"/"False" are accepted too.
    bool ToBool() const {
        if (kind_ == Kind::Text) {
            if (text_ == "True" || text_ == "true") return true;
            if (text_ == "False" || text_ == "false") return false;
        }
        return ToNumber() != 0.0;
    }

    const std::vector<Variant>& List() const {
        if (kind_ != Kind::List) throw HostError(errTypeMismatch, "Type mismatch");
        return list_;
    }
    std::vector<Variant>& List() {
        if (kind_ != Kind::List) throw HostError(errTypeMismatch, "Type mismatch");
        return list_;
    }

    bool operator==(const Variant& o) const {
        if (kind_ != o.kind_) return false;
        switch (kind_) {
        case Kind::Empty: return true;
        case Kind::Number: return number_ == o.number_;
        case Kind::Text: return text_ == o.text_;
        case Kind::List: return list_ == o.list_;
        }
        return false;
    }
    bool operator!=(const Variant& o) const { return !(*this == o); }

    static bool ParseNumber(const std::string& s, double& out) {
        std::size_t b = 0, e = s.size();
        while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
        while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
        if (b == e) return false;
        const std::string t = s.substr(b, e - b);
        char* end = nullptr;
        out = std::strtod(t.c_str(), &end);
        return end == t.c_str() + t.size() && std::isfinite(out);
    }

    static std::string FormatNumber(double n) {
        if (n == 0.0) return "0";
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", n);
        return buf;
    }

private:
    Kind kind_ = Kind::Empty;
    double number_ = 0.0;
    std::string text_;
    std::vector<Variant> list_;
};

} // namespace host
