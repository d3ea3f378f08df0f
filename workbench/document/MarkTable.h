// The fabrication marks kept in the document: marks by fingerprint, and the marks each element was last given.
#pragma once

#include <map>
#include <string>

namespace wb {

class Document;

struct ElementMarks {
    std::string parts;     // part marks, comma separated ("s3,m2" for a tread's plate and sleeve)
    std::string assembly;  // the assembly mark of the element's shop assembly
};

// Empty for a document that has never been given marks.
std::map<std::string, std::string> ReadMarkBook(Document& document);
std::map<int, ElementMarks> ReadElementMarks(Document& document);

// Writes the marks in one transaction, adding the tables to a document made before them. `fresh` drops every mark
// kept before (a renumbering); the element marks are replaced for the elements given.
void WriteMarks(Document& document, const std::map<std::string, std::string>& book,
                const std::map<int, ElementMarks>& elements, bool fresh);

} // namespace wb
