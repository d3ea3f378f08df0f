// Staircase documents made by running helko create, once per test program, kept until it ends.
#pragma once

#include <string>
#include <vector>

namespace checks_fixture {

// The document made with these helko create arguments (after "create DOC"); the same arguments give the same file.
std::string MadeDocument(const std::string& name, const std::vector<std::string>& createArgs);

// An empty document (helko new), in the given unit system.
std::string EmptyDocument(const std::string& units);

// A private folder for files a test writes itself.
std::string ScratchFolder();

} // namespace checks_fixture
