// The helko program end to end: documents, Create/Modify/Update through the dialog and the module, list, dump, export.
#include "HelkoProcess.h"
#include "workbench/document/Document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace helko::e2e {
namespace {

using nlohmann::json;

// Each test gets its own Workspace, and every run of helko points HELKO_CONFIG_DIR at a config
// folder inside it.
class HelkoCli : public ::testing::Test {
protected:
    Workspace ws;
    std::vector<std::string> env() const { return {"HELKO_CONFIG_DIR=" + (ws.dir / "config").string()}; }
    Result Run(const std::vector<std::string>& args, const std::string& input = {}) { return RunHelko(args, input, env()); }
    // A failed dump is recorded, but its output is still parsed.
    json Dump(const std::string& doc) {
        const auto r = Run({"dump", doc});
        EXPECT_EQ(r.code, 0) << r.err;
        return json::parse(r.out);
    }
    // Parameters are keyed by their number as a string; an absent one reads as an empty string.
    std::string Param(const json& macro, int id) { return macro["params"].value(std::to_string(id), std::string()); }
};

TEST_F(HelkoCli, NewDocumentIsEmptyAndNeverOverwritten) {
    const auto doc = ws.Path("a.helko");
    ASSERT_EQ(Run({"new", doc, "--units", "imperial"}).code, 0);
    const auto d = Dump(doc);
    EXPECT_EQ(d["units"], "imperial");
    EXPECT_TRUE(d["macros"].empty());
    // A second new on an existing path must fail with "already exists" and leave the first
    // document alone.
    const auto again = Run({"new", doc});
    EXPECT_NE(again.code, 0);
    EXPECT_NE(again.err.find("already exists"), std::string::npos);
}

TEST_F(HelkoCli, ForeignOrMissingFilesGiveOneLineErrors) {
    const auto foreign = ws.Path("notes.txt");
    std::ofstream(foreign) << "not a staircase document\n";
    // Each command is run against a plain text file, except the last, which targets a file that
    // does not exist.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"list", foreign}, {"dump", foreign}, {"update", foreign, "--all"}, {"list", ws.Path("missing.helko")}}) {
        const auto r = Run(args);
        EXPECT_NE(r.code, 0) << args[0];
        // Exactly one newline in stderr means the error is a single line, not a trace or a list.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // None of the failed commands may have rewritten the foreign file.
    std::ifstream in(foreign);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "not a staircase document");
}

TEST_F(HelkoCli, ADocumentInUseElsewhereIsRefusedWithOneLine) {
    const auto doc = ws.Path("busy.helko");
    ASSERT_EQ(Run({"new", doc}).code, 0);
    {
        // While this Document stays open, helko must refuse the file; leaving the block closes it.
        const auto other = wb::Document::Open(doc);  // another program has it open
        const auto r = Run({"list", doc});
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("in use by another program"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Run({"list", doc}).code, 0) << "free again once the other program closed it";
}

TEST_F(HelkoCli, CreateListUpdateModifyDump) {
    const auto doc = ws.Path("s.helko");
    // Welds are off and 16 steps are set, so the later weld count and the "16 steps" listing can
    // be predicted.
    const auto created = Run({"create", doc, "--lower", "0,0,0", "--upper", "0,0,3000", "--welds", "off",
                              "--set", "txtStepNumber=16"});
    ASSERT_EQ(created.code, 0) << created.err;

    auto d = Dump(doc);
    ASSERT_EQ(d["macros"].size(), 1u);
    const auto& m = d["macros"][0];
    const int id = m["id"];
    // Parameter 18 holds the value set through txtStepNumber.
    EXPECT_EQ(Param(m, 18), "16");
    EXPECT_EQ(m["record"]["version"], 3);
    EXPECT_FALSE(d["elements"].empty());

    const auto list = Run({"list", doc});
    ASSERT_EQ(list.code, 0);
    EXPECT_NE(list.out.find(std::to_string(id)), std::string::npos);
    EXPECT_NE(list.out.find("16 steps"), std::string::npos) << list.out;

    const auto elementsBefore = d["elements"].size();
    // Update mode 1 on this staircase must add exactly one element.
    ASSERT_EQ(Run({"update", doc, "--object", std::to_string(id), "--mode", "1"}).code, 0);
    EXPECT_EQ(Dump(doc)["elements"].size(), elementsBefore + 1) << "mode 1 adds the tube-plate weld";

    const auto modified = Run({"modify", doc, "--select", std::to_string(id), "--set", "optDirLeft=1"});
    ASSERT_EQ(modified.code, 0) << modified.err;
    d = Dump(doc);
    // Modify must still leave a single macro in the document rather than adding a second one.
    ASSERT_EQ(d["macros"].size(), 1u) << "a modify regenerates the same staircase";
    // After optDirLeft=1, parameter 7 reads "-1".
    EXPECT_EQ(Param(d["macros"][0], 7), "-1");

    // An object id absent from the document makes update fail.
    EXPECT_NE(Run({"update", doc, "--object", "4242"}).code, 0);
}

TEST_F(HelkoCli, RejectedPointsAndUnknownControlsGenerateNothing) {
    const auto doc = ws.Path("r.helko");
    // Points only 0.005 apart in height are refused with the dialog's own message.
    const auto low = Run({"create", doc, "--lower", "0,0,100", "--upper", "0,0,100.005"});
    EXPECT_NE(low.code, 0);
    EXPECT_NE(low.err.find("Selected points do not meet criteria of spiral staircase construction!"), std::string::npos);

    const auto unknown = Run({"create", doc, "--lower", "0,0,0", "--upper", "0,0,3000", "--set", "txtNoSuchThing=3"});
    EXPECT_NE(unknown.code, 0);
    EXPECT_NE(unknown.err.find("txtNoSuchThing"), std::string::npos);

    // With no points given and no terminal, the prompts end cancelled and no document file may
    // appear.
    const auto noPoints = Run({"create", doc});  // not a terminal: the prompts are cancelled
    EXPECT_NE(noPoints.code, 0);
    EXPECT_FALSE(std::filesystem::exists(doc)) << "a create that makes nothing leaves no new document";
}

TEST_F(HelkoCli, AdvancedProtocolAndApplyCreateOneStaircase) {
    const auto doc = ws.Path("adv.helko");
    const auto r = Run({"create", doc, "--lower", "1000,0,0", "--upper", "1000,0,2800", "--advanced", "--apply"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Dump(doc)["macros"].size(), 1u);
}

TEST_F(HelkoCli, ExportWritesEachFormatAndRefusesUnknownOnes) {
    const auto doc = ws.Path("x.helko");
    ASSERT_EQ(Run({"create", doc, "--lower", "0,0,0", "--upper", "0,0,3000", "--set", "chkGenRailing=1"}).code, 0);
    // png is rendered by the Qt side the program installs; the geometry library itself has no Qt.
    for (const std::string format : {"csv", "step", "svg", "png"}) {
        const auto out = ws.Path("x." + format);
        const auto r = Run({"export", doc, "--format", format, "--out", out});
        ASSERT_EQ(r.code, 0) << format << ": " << r.err;
        ASSERT_TRUE(std::filesystem::exists(out)) << format;
        EXPECT_GT(std::filesystem::file_size(out), 100u) << format;
    }
    std::ifstream png(ws.Path("x.png"), std::ios::binary);
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    // The first eight bytes must be the standard PNG file signature.
    EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8));
    std::ifstream csv(ws.Path("x.csv"));
    std::string header;
    std::getline(csv, header);
    EXPECT_NE(header.find("mass"), std::string::npos) << header;

    const auto bad = Run({"export", doc, "--format", "dwg", "--out", ws.Path("x.dwg")});
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.err.find("dwg"), std::string::npos);
    // An unknown format is named in the error and leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(ws.Path("x.dwg")));
}

TEST_F(HelkoCli, LongCommandsShowProgressOnATerminalOnly) {
    const auto doc = ws.Path("p.helko");
    ASSERT_EQ(Run({"create", doc, "--lower", "0,0,0", "--upper", "0,0,3000", "--set", "chkGenRailing=1"}).code, 0);
    const auto stl = ws.Path("p.stl");
    // Progress lines start with a carriage return so each one overwrites the last on the terminal;
    // only the "(1 of" prefix is checked because the totals depend on the model.
    const auto shown = RunHelkoOnTerminal({"export", doc, "--format", "stl", "--out", stl}, env());
    ASSERT_EQ(shown.code, 0) << shown.out;
    for (const char* stage : {"\rbuilding parts (1 of ", "\rfitting ends (1 of ", "\rholing for bolts (1 of ",
                              "\rbuilding welds (1 of ", "\rwriting STL (1 of 1)", "wrote " })
        EXPECT_NE(shown.out.find(stage), std::string::npos) << stage << " in " << shown.out;
    const auto updated = RunHelkoOnTerminal({"update", doc, "--all"}, env());
    ASSERT_EQ(updated.code, 0) << updated.out;
    EXPECT_NE(updated.out.find("\rupdating staircase "), std::string::npos) << updated.out;
    EXPECT_NE(updated.out.find("updated 1 of 1 staircases"), std::string::npos) << updated.out;

    // Into a file or a pipe, only what was done.
    const auto piped = Run({"export", doc, "--format", "stl", "--out", stl});
    ASSERT_EQ(piped.code, 0) << piped.err;
    // Without a terminal, stderr stays empty and stdout carries only the final "wrote" line.
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, "wrote " + stl + "\n");
}

} // namespace
} // namespace helko::e2e
