// The user's settings folder: $HELKO_CONFIG_DIR, else $XDG_CONFIG_HOME/helko, else ~/.config/helko.
#include "workbench/modelserver/Session.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace wb {

std::filesystem::path Session::DefaultConfigDir() {
    namespace fs = std::filesystem;
    fs::path dir;
    if (const char* env = std::getenv("HELKO_CONFIG_DIR"); env && *env)
        dir = env;
    else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        dir = fs::path(xdg) / "helko";
    else if (const char* home = std::getenv("HOME"); home && *home)
        dir = fs::path(home) / ".config" / "helko";
    else
        throw std::runtime_error("no settings folder: set HELKO_CONFIG_DIR or HOME");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw std::runtime_error(dir.string() + ": cannot create the settings folder (" + ec.message() + ")");
    return dir;
}

} // namespace wb
