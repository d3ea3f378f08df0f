// Running a reader script under node and taking its JSON report.
#include "NodeReader.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace helko::e2e {

namespace {

// Wraps s in single quotes for the shell. Each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

nlohmann::json ReadWithNode(const std::string& folder, const std::string& script, const std::string& package,
                            const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(HELKO_SOURCE_DIR) / "tests" / folder;
    if (!fs::exists(dir / "node_modules" / package))
        throw std::runtime_error(package + " is not installed: run scripts/install-readers.sh (scripts/test.sh does)");
    // The script path and the file are both quoted, so spaces or quotes in them reach node as
    // single arguments.
    const std::string command = "node " + ShellQuoted((dir / script).string()) + " " + ShellQuoted(file);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run node");
    std::string out;
    char buf[65536];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    // pclose returns the child's wait status, so any nonzero exit from node throws before parsing.
    // json::parse throws on output that is not JSON.
    if (pclose(pipe) != 0) throw std::runtime_error("the reader " + script + " failed on " + file);
    return nlohmann::json::parse(out);
}

} // namespace helko::e2e
