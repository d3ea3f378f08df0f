// Runs the helko program as a user does and captures its exit code, standard output and standard error.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace helko::e2e {

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

Result RunHelko(const std::vector<std::string>& args, const std::string& input = {},
                const std::vector<std::string>& extraEnv = {});

// The same with all three streams on a terminal of its own, as a person at a console runs it; what it wrote to
// either stream is in `out`, with the terminal's line ends.
Result RunHelkoOnTerminal(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {});

// A private folder for one test's documents and settings.
class Workspace {
public:
    Workspace();
    ~Workspace();
    std::filesystem::path dir;
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

} // namespace helko::e2e
