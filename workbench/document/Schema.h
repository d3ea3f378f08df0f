// The document's tables, its file signature (application id) and schema version, and the check of a file's signature.
#pragma once

#include "workbench/document/Sqlite.h"

#include <cstdint>
#include <filesystem>

namespace wb::schema {

inline constexpr std::int32_t kApplicationId = 0x484C4B4F;  // "HLKO"
inline constexpr std::int32_t kVersion = 1;

// Creates every table in an empty database and stamps the signature; runs inside the caller's transaction.
void Create(sql::Connection& db);

// The fabrication marks' tables, added to a document made before them (the same version reads both); runs inside
// the caller's transaction.
void AddMarkTables(sql::Connection& db);
bool HasMarkTables(sql::Connection& db);

// Throws DocumentError in one line unless the file is a sound document this program can read.
void Check(sql::Connection& db, const std::filesystem::path& file);

} // namespace wb::schema
