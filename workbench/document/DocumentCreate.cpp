// A new document with the shipped catalogs (kept apart so code that passes its own catalogs needs no data folder).
#include "workbench/document/Document.h"

namespace wb {

std::shared_ptr<Document> Document::Create(const std::filesystem::path& file, UnitSystem units) {
    return Create(file, units, Catalogs::Load(Catalogs::DefaultDataDir()));
}

} // namespace wb
