// What every sheet says of the part it is for: its mark and how many, what it is made of, what it weighs.
#pragma once

#include <string>

namespace wb::sheets {

struct PartInfo {
    std::string mark;
    int quantity = 1;
    std::string kind;         // "handrail", "post", "plate", ...
    std::string designation;  // profile or plate size
    std::string grade;
    double mass = 0;          // kg, each
    double cutLength = 0;     // members: document units
};

} // namespace wb::sheets
