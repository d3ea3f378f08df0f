// Plain message boxes with the component's default caption.
#pragma once

#include <string>

namespace helko {

inline constexpr const char* kDefaultCaption = "StrHelko4";

enum class MsgBoxStyle { OkOnly, Critical };

// Modal; without a running application the text goes to standard error so it is never lost.
void MsgBox(const std::string& text, MsgBoxStyle style = MsgBoxStyle::OkOnly) noexcept;

} // namespace helko
