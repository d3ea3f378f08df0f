// Fuzzes stored parameter values and element records as the document reads them back, down to the solids' records.
#include "workbench/common/BoltParams.h"
#include "workbench/document/DocumentSql.h"
#include "workbench/document/Document.h"
#include "workbench/document/Dump.h"
#include "workbench/document/Sqlite.h"
#include "workbench/document/StaircaseCheck.h"
#include "workbench/records/ModelRecords.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// One staircase's rows, one per line, fields split by tabs (the texts are compact JSON, which has no raw tabs):
//   p <param> <stored value>            a row of the params table
//   e <op> <arguments> [<changes>]      an element recorded in the staircase, in this order
//   u <op> <arguments> [<changes>]      an element of the staircase it does not record (holes, fits)
std::vector<std::vector<std::string_view>> Rows(std::string_view input) {
    std::vector<std::vector<std::string_view>> rows;
    while (!input.empty()) {
        const auto end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        std::vector<std::string_view> fields;
        for (;;) {
            const auto tab = line.find('\t');
            fields.push_back(line.substr(0, tab));
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

void WriteRows(wb::Document& doc, host::ElementId staircase, std::string_view input) {
    std::int32_t recorded = 0;
    for (const auto& row : Rows(input)) {
        if (row.size() >= 3 && row[0] == "p") {
            std::int32_t param = 0;
            const auto [end, ec] = std::from_chars(row[1].data(), row[1].data() + row[1].size(), param);
            if (ec != std::errc()) continue;
            auto st = wb::DocumentSql::Of(doc).Prepare("INSERT OR REPLACE INTO params(macro, param, value) VALUES(?, ?, ?)");
            st.Bind(1, staircase).Bind(2, param).Bind(3, row[2]).Run();
        } else if (row.size() >= 3 && (row[0] == "e" || row[0] == "u")) {
            wb::ElementText e;
            e.macro = staircase;
            if (row[0] == "e") e.recorded = ++recorded;
            e.op = row[1];
            e.args = row[2];
            if (row.size() >= 4) e.changes = row[3];
            doc.InsertElement(std::move(e));
        }
    }
}

void ReadBack(wb::Document& doc, host::ElementId staircase) {
    try {
        for (const auto& [param, value] : doc.StoredParams(staircase))
            if (value.IsText()) wb::ParseBoltParams(value.ToText());  // bolt settings are a text of their own
    } catch (const wb::DocumentError&) {
    }
    wb::CheckStaircase(doc, staircase);
    nlohmann::json dump;
    try {
        dump = wb::Dump(doc);
    } catch (const wb::DocumentError&) {
        return;  // a damaged record is named; nothing goes on to the solids
    }
    std::ostringstream messages;
    wb::geometry::ReadModelRecords(dump, messages);  // bad records are skipped with a message, never thrown
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto doc = wb::Document::CreateInMemory(wb::UnitSystem::Metric);
    // Every input starts from the empty document: its rows go again when the savepoint rolls back.
    wb::sql::Transaction rows(wb::DocumentSql::Of(*doc));
    const auto staircase = doc->CreateMacro("HELKO", "StrHelko#StrHelko", {0, 0, 0});  // as the component names it
    WriteRows(*doc, staircase, std::string_view(reinterpret_cast<const char*>(data), size));
    ReadBack(*doc, staircase);
    return 0;
}
