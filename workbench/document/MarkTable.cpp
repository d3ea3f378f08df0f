// Reading and writing the fabrication marks' tables.
#include "workbench/document/MarkTable.h"
#include "workbench/document/DocumentSql.h"

#include "workbench/document/Document.h"
#include "workbench/document/Schema.h"

namespace wb {

std::map<std::string, std::string> ReadMarkBook(Document& document) {
    std::map<std::string, std::string> out;
    auto& db = DocumentSql::Of(document);
    if (!schema::HasMarkTables(db)) return out;
    auto st = db.Prepare("SELECT fingerprint, mark FROM part_marks");
    while (st.Step()) out[st.Text(0)] = st.Text(1);
    return out;
}

std::map<int, ElementMarks> ReadElementMarks(Document& document) {
    std::map<int, ElementMarks> out;
    auto& db = DocumentSql::Of(document);
    if (!schema::HasMarkTables(db)) return out;
    auto st = db.Prepare("SELECT element, parts, assembly FROM element_marks");
    while (st.Step()) out[static_cast<int>(st.Int(0))] = {st.Text(1), st.Text(2)};
    return out;
}

void WriteMarks(Document& document, const std::map<std::string, std::string>& book,
                const std::map<int, ElementMarks>& elements, bool fresh) {
    auto& db = DocumentSql::Of(document);
    sql::Transaction transaction(db);
    schema::AddMarkTables(db);
    if (fresh) db.Execute("DELETE FROM part_marks");
    {
        auto st = db.Prepare("INSERT OR REPLACE INTO part_marks(fingerprint, mark) VALUES(?, ?)");
        for (const auto& [fingerprint, mark] : book) {
            st.Bind(1, fingerprint).Bind(2, mark);
            st.Run();
            st.Reset();
        }
    }
    {
        auto st = db.Prepare(
            "INSERT OR REPLACE INTO element_marks(element, parts, assembly) "
            "SELECT ?1, ?2, ?3 WHERE EXISTS(SELECT 1 FROM objects WHERE id = ?1)");
        for (const auto& [element, marks] : elements) {
            st.Bind(1, element).Bind(2, marks.parts).Bind(3, marks.assembly);
            st.Run();
            st.Reset();
        }
    }
    transaction.Commit();
}

} // namespace wb
