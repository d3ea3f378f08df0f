// Looking for a display before Qt does: its platform plugin aborts the process when it cannot connect.
#include "workbench/app/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace wb::app {

namespace {

// A local X display (":N" or "unix:N") answers on its socket, in the abstract name space or the file system.
bool LocalXServerAnswers(const std::string& display) {
    std::string rest = display;
    if (rest.rfind("unix:", 0) == 0) rest = rest.substr(4);
    if (rest.empty() || rest[0] != ':') return true;  // a remote display: Qt will tell
    const std::string number = rest.substr(1, rest.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (const bool abstract : {true, false}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return true;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, path.c_str(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        const bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
        ::close(fd);
        if (answered) return true;
    }
    return false;
}

} // namespace

std::optional<std::string> WhyNoDisplay(const std::string& what) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string chosen = platform ? platform : "";
    if (chosen == "offscreen" || chosen == "minimal")
        return what + " needs a display, and the " + chosen + " platform has none; run it on a desktop or under xvfb-run -a";
    if (!chosen.empty() && chosen.rfind("xcb", 0) != 0) return std::nullopt;  // another platform: Qt will tell
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland))
        return what + " needs a display, and there is none (DISPLAY is not set); run it on a desktop or under xvfb-run -a";
    if (x && *x && !LocalXServerAnswers(x) && (!wayland || !*wayland))
        return what + " needs a display, and the display " + x + " does not answer; run it on a desktop or under xvfb-run -a";
    return std::nullopt;
}

} // namespace wb::app
