// Shop packages of staircases the helko program makes: each document created and fabricated once per test run.
#pragma once

#include "tests/end-to-end/HelkoProcess.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fabrication_test {

// One variant of the staircases under test and the helko runs that make its document.
struct Variant {
    std::string name;
    std::vector<std::vector<std::string>> creates;  // each: the arguments after "helko create DOC"
};

// default (railed, metric, as scripts/run.sh), imperial, posts1 (a post on every step), nowelds, lefthand, two
// (two staircases in one document), mirror (a right-hand and a left-hand staircase in one document).
const std::vector<Variant>& Variants();
const Variant& Named(const std::string& name);

struct Package {
    std::filesystem::path document, dir;
};

// The document made for the variant and its package, in the build tree's folder the set-up test fills; made there
// when missing. Throws with helko's message. Tests read them and change only copies.
const Package& Made(const std::string& variant);
// Every variant made anew: the set-up test that the others require.
void MakeAfresh();

// A private copy of the variant's document in a fresh folder of the test's own.
std::filesystem::path CopyOfDocument(const std::string& variant, const helko::e2e::Workspace& ws);

helko::e2e::Result Helko(const std::vector<std::string>& args);

// The cut list's sections, each a list of rows of fields, by the first header field ("mark", "assembly", "bolt",
// "weld_assembly", "staircase", "total_mass_kg").
struct CutList {
    std::map<std::string, std::vector<std::map<std::string, std::string>>> sections;
    const std::vector<std::map<std::string, std::string>>& Parts() const { return sections.at("mark"); }
    double total = 0;
};
CutList ReadCutList(const std::filesystem::path& file);

std::string ReadFile(const std::filesystem::path& file);

} // namespace fabrication_test
