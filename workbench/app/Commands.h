// The helko program's commands, each callable from main and from tests; each answers the process exit code.
#pragma once

#include "component/host/Geometry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wb::app {

struct NewOptions {
    std::filesystem::path document;
    std::string units = "metric";
};

struct DialogOptions {
    std::filesystem::path document;
    std::vector<std::string> assignments;  // --set NAME=VALUE, in order
    bool apply = false;                    // Apply then Close instead of OK
    bool advanced = false;                 // advanced macro protocol
    bool gui = false;                      // the real dialog on the display
};

struct CreateOptions : DialogOptions {
    std::optional<std::string> lower, upper;  // X,Y,Z
    std::optional<std::string> ucsX, ucsY;
    std::optional<std::string> units;         // a new document's unit system
    std::optional<std::string> welds;         // on | off
};

struct ModifyOptions : DialogOptions {
    std::int32_t select = 0;
    std::optional<std::string> welds;
};

struct UpdateOptions {
    std::filesystem::path document;
    std::optional<std::int32_t> object;
    bool all = false;
    std::int32_t mode = 0;
};

struct ExportOptions {
    std::filesystem::path document;
    std::string format;
    std::filesystem::path out;
    std::optional<std::int32_t> object;
};

int RunNew(const NewOptions&);
int RunCreate(const CreateOptions&);
int RunModify(const ModifyOptions&);
int RunUpdate(const UpdateOptions&);
int RunList(const std::filesystem::path& document);
int RunDump(const std::filesystem::path& document, std::optional<std::int32_t> object);
int RunExport(const ExportOptions&);

} // namespace wb::app
