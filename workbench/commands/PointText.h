// Answers to the point prompts: points given on the command line, else asked on a terminal.
#pragma once

#include "component/host/Geometry.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace wb {

// "X,Y,Z" with numbers; throws std::invalid_argument naming the text otherwise.
host::Point ParsePoint(const std::string& text);

// Given points are answered in order; when they run out, a terminal is asked, else the prompt is cancelled.
std::function<host::OptPoint(const std::string&)> MakePointSource(std::deque<host::Point> given);

} // namespace wb
