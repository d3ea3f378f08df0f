// Loading libStrHelko4 with dlopen and creating its objects by ProgID.
#include "workbench/commands/HostRunner.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace wb {

namespace {
std::filesystem::path ProgramDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}
} // namespace

std::filesystem::path ComponentModule::DefaultPath() {
    const char* name = "libStrHelko4.so";
    if (const char* dir = std::getenv("HELKO_MODULE_DIR"); dir && *dir) return std::filesystem::path(dir) / name;
    return ProgramDir() / ".." / "lib" / name;
}

std::shared_ptr<ComponentModule> ComponentModule::Load(const std::filesystem::path& file) {
    const auto path = file.empty() ? DefaultPath() : file;
    std::shared_ptr<ComponentModule> module(new ComponentModule());
    module->handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->handle_) {
        const char* why = dlerror();
        throw std::runtime_error("cannot load the staircase component " + path.string() + ": " + (why ? why : "unknown error"));
    }
    module->registerHost_ = reinterpret_cast<StrHelko4RegisterHostFn>(dlsym(module->handle_, STRHELKO4_REGISTER_HOST));
    module->createObject_ = reinterpret_cast<StrHelko4CreateObjectFn>(dlsym(module->handle_, STRHELKO4_CREATE_OBJECT));
    if (!module->registerHost_ || !module->createObject_)
        throw std::runtime_error(path.string() + " is not a staircase component (its entry points are missing)");
    return module;
}

ComponentModule::~ComponentModule() {
    // The module stays mapped: Qt keeps pointers into it (meta objects, resources) until the process ends.
    if (registerHost_) registerHost_(nullptr);
}

void ComponentModule::RegisterHost(const std::shared_ptr<host::HostFactory>& factory) { registerHost_(&factory); }

std::shared_ptr<host::Dispatch> ComponentModule::CreateObject(const std::string& progId) {
    std::shared_ptr<host::Dispatch> object;
    if (createObject_(progId.c_str(), &object) != 0 || !object)
        throw std::runtime_error("the staircase component has no class with the ProgID '" + progId + "'");
    return object;
}

} // namespace wb
