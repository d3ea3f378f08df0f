// Runs the staircases' solids once, and poppler-utils on the printed files.
#include "SheetsFixture.h"

#include "GeneratedStaircases.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>

namespace sheets_fixture {

// Loaded on first call and kept for the whole test program. Function-local static initialisation
// is thread-safe in C++.
const wb::Catalogs& ShippedCatalogs() {
    static const wb::Catalogs c = *wb::Catalogs::Load(HELKO_DATA_DIR);
    return c;
}

// Builds each variant once and caches it. The mutex serialises both the lookup and the build.
const wb::geometry::ModelSolids& Built(const std::string& variant) {
    static std::mutex m;
    static std::map<std::string, std::unique_ptr<wb::geometry::ModelSolids>> built;
    const std::lock_guard lock(m);
    // `operator[]` inserts an empty pointer on the first request for a variant, which triggers the
    // build below.
    auto& slot = built[variant];
    if (!slot) {
        std::ostringstream messages;
        // Build messages go to a local stream and are discarded. Entries are never erased, so
        // returned references stay valid for the program's life.
        slot = std::make_unique<wb::geometry::ModelSolids>(wb::geometry::BuildModelSolids(
            geometry_fixture::GeneratedDump(geometry_fixture::VariantNamed(variant)), ShippedCatalogs(), messages));
    }
    return *slot;
}

namespace {

std::string Run(const std::string& command) {
    std::string out;
    // `pclose` is attached as the deleter, so the pipe is closed on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    // If `popen` fails, the output is empty; callers see that as a reader that produced nothing.
    if (!pipe) return out;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
    return out;
}

// Single quotes keep spaces in the path together as one shell argument.
std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

std::string Unescape(std::string s) {
    for (const auto& [from, to] : {std::pair{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}}) {
        // Each search resumes one character after the replacement, so the character just inserted
        // is not matched again by the same entity.
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, std::string(from).size(), to);
    }
    return s;
}

} // namespace

PdfView ReadPdf(const std::filesystem::path& pdf) {
    PdfView v;
    // `-f 1 -l 999` makes `pdfinfo` print a size line for each page. stderr is merged in so that a
    // refusal shows up in the failure message.
    const std::string info = Run("pdfinfo -f 1 -l 999 " + Quoted(pdf) + " 2>&1");
    const std::regex size(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
    for (std::sregex_iterator it(info.begin(), info.end(), size), end; it != end; ++it)
        v.pageSizes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    EXPECT_FALSE(v.pageSizes.empty()) << pdf << ": " << info;
    const std::string html = Run("pdftotext -bbox " + Quoted(pdf) + " - 2>&1");
    const std::regex word(R"re(<word xMin="([\d.\-]+)" yMin="([\d.\-]+)" xMax="([\d.\-]+)" yMax="([\d.\-]+)">([^<]*)</word>)re");
    int page = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t next = html.find("<page ", at);
        // The text is split at each `<page ` tag. The part before the first tag holds no words, so
        // words on the first real page get page 1, the next page 2, and so on.
        const std::size_t stop = next == std::string::npos ? html.size() : next;
        const std::string chunk = html.substr(at, stop - at);
        for (std::sregex_iterator it(chunk.begin(), chunk.end(), word), end; it != end; ++it)
            v.words.push_back({page, std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
                               Unescape((*it)[5])});
        if (next == std::string::npos) break;
        ++page;
        // Searching resumes one character past the tag so the same tag is not found again.
        at = next + 1;
    }
    return v;
}

std::vector<std::string> Overlaps(const PdfView& view, double slack) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < view.words.size(); ++i)
        for (std::size_t j = i + 1; j < view.words.size(); ++j) {
            const Word &a = view.words[i], &b = view.words[j];
            if (a.page != b.page) continue;
            // Boxes must overlap by more than `slack` on both axes. For example, `a` spanning x
            // 0–10 and `b` spanning x 9.8–20 overlap by 0.2; with slack 0.3, 9.8 + 0.3 < 10 is
            // false, so they are not reported.
            if (a.xMin + slack < b.xMax && b.xMin + slack < a.xMax && a.yMin + slack < b.yMax && b.yMin + slack < a.yMax)
                out.push_back("page " + std::to_string(a.page) + ": '" + a.text + "' over '" + b.text + "'");
        }
    return out;
}

} // namespace sheets_fixture
