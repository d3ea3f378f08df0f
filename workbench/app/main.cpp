// helko: create, modify, update, list, dump and export spiral staircases in SQLite documents.
#include "workbench/app/Commands.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>
#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
// Qt and fontconfig keep caches until exit; leak reports of those would drown the program's own output.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

namespace {
// Qt wants a private runtime folder; a fresh machine's root session may not have one.
void EnsureRuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path() / ("helko-runtime-" + std::to_string(getuid()));
    std::filesystem::create_directories(dir, ec);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
    if (!ec) setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}
} // namespace

int main(int argc, char** argv) {
    using namespace wb::app;
    EnsureRuntimeFolder();
    CLI::App cli{"helko - parametric spiral staircases for structural steel detailing"};
    cli.require_subcommand(1);
    // A bad command line is one line on standard error, like every other failure of the program.
    cli.failure_message([](const CLI::App*, const CLI::Error& e) { return "helko: " + std::string(e.what()) + " (see helko --help)\n"; });

    NewOptions newOpts;
    auto* cmdNew = cli.add_subcommand("new", "Make an empty document");
    cmdNew->add_option("DOC", newOpts.document, "Document file to create")->required();
    cmdNew->add_option("--units", newOpts.units, "metric or imperial")->check(CLI::IsMember({"metric", "imperial"}));

    CreateOptions createOpts;
    auto* cmdCreate = cli.add_subcommand("create", "Create a staircase through its dialog");
    cmdCreate->add_option("DOC", createOpts.document, "Document (created when missing)")->required();
    cmdCreate->add_option("--lower", createOpts.lower, "Insertion point on the lower level X,Y,Z");
    cmdCreate->add_option("--upper", createOpts.upper, "Point on the upper level X,Y,Z");
    cmdCreate->add_option("--ucs-x", createOpts.ucsX, "x axis of the drawing's user coordinate system X,Y,Z");
    cmdCreate->add_option("--ucs-y", createOpts.ucsY, "y axis of the drawing's user coordinate system X,Y,Z");
    cmdCreate->add_option("--units", createOpts.units, "unit system of a new document")
        ->check(CLI::IsMember({"metric", "imperial"}));

    ModifyOptions modifyOpts;
    auto* cmdModify = cli.add_subcommand("modify", "Modify a staircase through its dialog");
    cmdModify->add_option("DOC", modifyOpts.document, "Document")->required()->check(CLI::ExistingFile);
    cmdModify->add_option("--select", modifyOpts.select, "Id of the staircase")->required();

    for (auto [cmd, opts] : {std::pair<CLI::App*, DialogOptions*>{cmdCreate, &createOpts}, {cmdModify, &modifyOpts}}) {
        cmd->add_option("--set", opts->assignments, "Type VALUE into control NAME (FrmRailing.NAME for the connection dialog)");
        cmd->add_flag("--apply", opts->apply, "Press Apply, then Close, instead of OK");
        cmd->add_flag("--advanced", opts->advanced, "Run under the advanced macro protocol (modeless dialog)");
        cmd->add_flag("--gui", opts->gui, "Show the dialog on the display for a person to use");
    }
    cmdCreate->add_option("--welds", createOpts.welds, "Generate connecting welds")->check(CLI::IsMember({"on", "off"}));
    cmdModify->add_option("--welds", modifyOpts.welds, "Generate connecting welds")->check(CLI::IsMember({"on", "off"}));

    UpdateOptions updateOpts;
    auto* cmdUpdate = cli.add_subcommand("update", "Regenerate staircases from their stored values");
    cmdUpdate->add_option("DOC", updateOpts.document, "Document")->required()->check(CLI::ExistingFile);
    auto* objectOpt = cmdUpdate->add_option("--object", updateOpts.object, "Id of the staircase");
    auto* allOpt = cmdUpdate->add_flag("--all", updateOpts.all, "Every staircase of the document");
    objectOpt->excludes(allOpt);
    cmdUpdate->add_option("--mode", updateOpts.mode, "Generation mode (1 = with welds)");

    std::filesystem::path listDoc;
    auto* cmdList = cli.add_subcommand("list", "One line per staircase");
    cmdList->add_option("DOC", listDoc, "Document")->required()->check(CLI::ExistingFile);

    std::filesystem::path dumpDoc;
    std::optional<std::int32_t> dumpObject;
    auto* cmdDump = cli.add_subcommand("dump", "The model as JSON on standard output");
    cmdDump->add_option("DOC", dumpDoc, "Document")->required()->check(CLI::ExistingFile);
    cmdDump->add_option("--object", dumpObject, "Only this staircase");

    ExportOptions exportOpts;
    auto* cmdExport = cli.add_subcommand("export", "Write solids, a bill of materials or drawings");
    cmdExport->add_option("DOC", exportOpts.document, "Document")->required()->check(CLI::ExistingFile);
    cmdExport->add_option("--format", exportOpts.format, "step, glb, stl, csv, svg or png")->required();
    cmdExport->add_option("--out", exportOpts.out, "Output file")->required();
    cmdExport->add_option("--object", exportOpts.object, "Only this staircase");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    try {
        if (*cmdNew) return RunNew(newOpts);
        if (*cmdCreate) return RunCreate(createOpts);
        if (*cmdModify) return RunModify(modifyOpts);
        if (*cmdUpdate) {
            if (!updateOpts.all && !updateOpts.object) {
                std::cerr << "helko update: give --object ID or --all\n";
                return 2;
            }
            return RunUpdate(updateOpts);
        }
        if (*cmdList) return RunList(listDoc);
        if (*cmdDump) return RunDump(dumpDoc, dumpObject);
        if (*cmdExport) return RunExport(exportOpts);
    } catch (const std::exception& e) {
        std::cerr << "helko: " << e.what() << '\n';
        return 2;
    }
    return 2;
}
