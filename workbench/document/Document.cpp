// Document lifetime (create, open, in memory) and its drawing state: variables, user axes, pre-selection, commands.
#include "workbench/document/Document.h"

#include "workbench/document/DocumentLock.h"
#include "workbench/document/ElementStaging.h"
#include "workbench/document/Schema.h"
#include "workbench/document/Sqlite.h"
#include "workbench/document/VariantJson.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace wb {

namespace fs = std::filesystem;

namespace {

const char* UnitsName(UnitSystem units) { return units == UnitSystem::Metric ? "metric" : "imperial"; }


void RemoveDatabaseFiles(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(fs::path(file.string() + suffix), ec);
}

// The -wal and -shm files a read-only look at a file in WAL mode makes, removed again when the log is empty.
void RemoveEmptyLog(const fs::path& file) {
    std::error_code ec;
    const fs::path wal(file.string() + "-wal"), shm(file.string() + "-shm");
    if (fs::exists(wal, ec) && fs::file_size(wal, ec) == 0 && !ec) {
        fs::remove(wal, ec);
        fs::remove(shm, ec);
    }
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// A name beside the new document that no other program uses, for the document while it is being made.
fs::path ScratchName(const fs::path& file) {
    std::random_device random;
    std::string base = file.filename().string();
    if (base.size() > 120) base.resize(120);
    return FolderOf(file) / ("." + base + "." + std::to_string(random()) + std::to_string(random()) + ".new");
}

// Moves `from` to `to` unless `to` exists; answers 0 or the reason. A file system without an exclusive rename
// gets a hard link, which fails just the same on a name that is taken.
int PlaceExclusively(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

std::string VectorText(const host::Vector& v) { return nlohmann::json(v).dump(); }

} // namespace

Document::Document(std::unique_ptr<sql::Connection> db, fs::path path, UnitSystem units)
    : db_(std::move(db)), path_(std::move(path)), units_(units) {}

Document::~Document() {
    try {
        WriteCommandLog(true);  // a command still running when the document closes stays in the log, open
    } catch (...) {
    }
    if (madeHere_ && !path_.empty()) {
        // A document this program made for a command that made nothing in it goes again, as if never asked for.
        bool empty = false;
        try {
            auto st = db_->Prepare("SELECT NOT EXISTS(SELECT 1 FROM objects)");
            empty = st.Step() && st.Int(0) != 0;
        } catch (...) {
        }
        if (!empty) return;
        db_.reset();
        if (lock_ && lock_->OnFile(path_)) RemoveDatabaseFiles(path_);
        return;
    }
    if (!readerTidy_ || path_.empty()) return;
    db_.reset();
    if (!lock_ || !lock_->Alone()) return;  // other readers still use the files
    // The last reader removes an empty log and its index, its own or one a reader killed earlier left behind:
    // an empty log holds nothing, and no other program of ours has the file open.
    RemoveEmptyLog(path_);
}

std::shared_ptr<Document> Document::Initialise(std::unique_ptr<sql::Connection> db, fs::path path, UnitSystem units,
                                               std::shared_ptr<const Catalogs> catalogs) {
    db->Execute("PRAGMA foreign_keys = ON");
    std::shared_ptr<Document> doc(new Document(std::move(db), std::move(path), units));
    sql::Transaction tx(doc->Db());
    schema::Create(doc->Db());
    doc->SetMetaValue("units", UnitsName(units));
    doc->SetUcsAxes({1, 0, 0}, {0, 1, 0});
    doc->SetVariable("MEASUREMENT", host::Variant(units == UnitSystem::Metric ? 1 : 0));
    if (catalogs) {
        for (const auto& profile : catalogs->profiles)
            if (profile.units == units) doc->LoadProfile(profile);
        for (const auto& family : catalogs->families) doc->AddFamily({family.name, family.category});
    }
    tx.Commit();
    return doc;
}

// A new document is made whole under a name of its own and moved to its name only if that is still free, so
// programs making the same document at once never meet in one file: one wins, the others are told it exists,
// and a failure removes only what this program made.
std::shared_ptr<Document> Document::Create(const fs::path& file, UnitSystem units,
                                           std::shared_ptr<const Catalogs> catalogs) {
    const std::string name = file.string();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) throw DocumentExists(AlreadyExistsText(name));
    const fs::path folder = FolderOf(file);
    if (!fs::is_directory(folder, ec)) throw DocumentError(name + ": cannot be made, its folder does not exist");
    if (::access(folder.c_str(), W_OK) != 0)
        throw DocumentError(name + ": cannot be made, its folder is read-only");
    const fs::path scratch = ScratchName(file);
    try {
        {
            auto db = std::make_unique<sql::Connection>(scratch.string(), sql::Connection::Mode::Create);
            db->Execute("PRAGMA locking_mode = EXCLUSIVE");
            db->Execute("PRAGMA journal_mode = WAL");
            db->Execute("PRAGMA synchronous = FULL");
            auto doc = Initialise(std::move(db), scratch, units, std::move(catalogs));
            doc->Db().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
        }  // the last connection closing writes the log into the file and removes it
        fs::remove(scratch.string() + "-wal", ec);
        fs::remove(scratch.string() + "-shm", ec);
        if (const int error = PlaceExclusively(scratch, file); error != 0) {
            if (error == EEXIST) throw DocumentExists(AlreadyExistsText(name));
            throw DocumentError(name + ": cannot be made (" + std::strerror(error) + ")");
        }
    } catch (const DiskFull&) {
        RemoveDatabaseFiles(scratch);
        throw DiskFull(name + ": the disk is full; the document was not made");
    } catch (...) {
        RemoveDatabaseFiles(scratch);  // only what this program made
        throw;
    }
    return Open(file);
}

std::shared_ptr<Document> Document::OpenOrCreate(const fs::path& file, UnitSystem units) {
    for (int attempt = 0;; ++attempt) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(file, ec))) {
            try {
                auto doc = Create(file, units);
                doc->madeHere_ = true;
                return doc;
            } catch (const DocumentExists&) {
                // Another program made it first: this one works in that document.
            }
        }
        try {
            return Open(file);
        } catch (const DocumentMissing&) {
            if (attempt >= 8) throw;  // its maker took it back while this one waited: make it again
        }
    }
}

std::shared_ptr<Document> Document::CreateInMemory(UnitSystem units, std::shared_ptr<const Catalogs> catalogs) {
    auto db = std::make_unique<sql::Connection>(":memory:", sql::Connection::Mode::Create);
    return Initialise(std::move(db), {}, units, std::move(catalogs));
}

namespace {

// A writer on a file it may not change would fail at its first write with the library's words. A file without
// any write permission counts as read-only even for a user the system would let write it.
void RefuseReadOnly(const fs::path& file) {
    const std::string name = file.string();
    struct stat st {};
    const bool marked = ::stat(name.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (marked || ::access(name.c_str(), W_OK) != 0)
        throw DocumentError(name + ": read-only document; it can be listed, dumped, exported and checked, not changed");
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK) != 0)
        throw DocumentError(name + ": the document's folder is read-only; it can be listed, dumped, exported and checked, not changed");
}

UnitSystem UnitsOf(const std::string& name, const std::string& units) {
    if (units == "imperial") return UnitSystem::Imperial;
    if (units == "metric") return UnitSystem::Metric;
    throw DocumentError(name + ": damaged helko document (unit system '" + units + "')");
}

} // namespace

std::shared_ptr<Document> Document::Open(const fs::path& file, Access access) {
    const std::string name = file.string();
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (!fs::exists(status)) throw DocumentMissing(name + ": no such document");
    if (!fs::is_regular_file(status)) throw DocumentError(name + ": not a document file");
    if (access == Access::Read) return OpenForReading(file);
    RefuseReadOnly(file);
    const bool keeper = access == Access::Keep;
    auto lock = std::make_unique<DocumentLock>(file, keeper ? DocumentLock::Kind::Keeper : DocumentLock::Kind::Exclusive,
                                               DocumentLock::kPatience);
    {
        // The signature is checked on a read-only connection: nothing is written to a file that fails it.
        // A read-only look at a file in WAL mode leaves empty -wal and -shm files behind; they go again.
        const fs::path wal(name + "-wal"), shm(name + "-shm");
        const bool hadWal = fs::exists(wal, ec), hadShm = fs::exists(shm, ec);
        auto tidy = [&] {
            if (!hadWal && fs::exists(wal, ec) && fs::file_size(wal, ec) == 0) {
                fs::remove(wal, ec);
                if (!hadShm) fs::remove(shm, ec);
            }
        };
        try {
            sql::Connection probe(name, sql::Connection::Mode::ReadOnly);
            schema::Check(probe, file);
        } catch (...) {
            tidy();
            throw;
        }
        tidy();
    }
    auto db = std::make_unique<sql::Connection>(name, sql::Connection::Mode::ReadWrite);
    try {
        db->Execute("PRAGMA foreign_keys = ON");
        // A writer has the document to itself (its lock above), so SQLite's own lock is held throughout too: no
        // lock round trip per statement. A keeper leaves SQLite's locks to each transaction, so readers get in.
        if (!keeper) db->Execute("PRAGMA locking_mode = EXCLUSIVE");
        db->Execute("PRAGMA journal_mode = WAL");
        db->Execute("PRAGMA synchronous = FULL");
    } catch (const DiskFull&) {
        throw;
    } catch (const DocumentError& e) {
        const std::string why = sql::ReasonOf(e);
        if (why.find("locked") != std::string::npos || why.find("busy") != std::string::npos)
            throw DocumentError(name + ": in use by another program; close it there and try again");
        throw DocumentError(name + ": damaged helko document (" + why + ")");
    }
    std::shared_ptr<Document> doc(new Document(std::move(db), file, UnitSystem::Metric));
    doc->lock_ = std::move(lock);
    doc->units_ = UnitsOf(name, doc->MetaValue("units"));
    return doc;
}

// A reader never writes: it works on read-only files and beside other readers. Where the folder does not let
// it make the write-ahead log's index, a file without a log is read as unchanging.
std::shared_ptr<Document> Document::OpenForReading(const fs::path& file) {
    const std::string name = file.string();
    auto lock = std::make_unique<DocumentLock>(file, DocumentLock::Kind::Shared, DocumentLock::kPatience);
    std::error_code ec;
    const fs::path wal(name + "-wal"), shm(name + "-shm");
    ReaderTidy tidy{fs::exists(wal, ec), fs::exists(shm, ec)};
    std::unique_ptr<sql::Connection> db;
    try {
        db = std::make_unique<sql::Connection>(name, sql::Connection::Mode::ReadOnly);
        schema::Check(*db, file);
    } catch (const DocumentError&) {
        db.reset();
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        if (tidy.hadWal || ::access(folder.c_str(), W_OK) == 0) {
            if (lock->Alone()) RemoveEmptyLog(file);  // a damaged or foreign file is left as it was found
            throw;
        }
        db = std::make_unique<sql::Connection>(name, sql::Connection::Mode::Unchanging);
        schema::Check(*db, file);
    }
    std::shared_ptr<Document> doc(new Document(std::move(db), file, UnitSystem::Metric));
    doc->lock_ = std::move(lock);
    doc->readerTidy_ = tidy;
    doc->units_ = UnitsOf(name, doc->MetaValue("units"));
    return doc;
}

std::string Document::MetaValue(const std::string& key) {
    auto st = db_->Prepare("SELECT value FROM meta WHERE key = ?");
    st.Bind(1, key);
    return st.Step() ? st.Text(0) : std::string();
}

void Document::SetMetaValue(const std::string& key, const std::string& value) {
    auto st = db_->Prepare("INSERT INTO meta(key, value) VALUES(?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    st.Bind(1, key).Bind(2, value).Run();
}

host::Variant Document::GetVariable(const std::string& name) {
    auto st = db_->Prepare("SELECT value FROM variables WHERE name = ?");
    st.Bind(1, name);
    if (!st.Step()) return {};
    return FromJsonText(st.Text(0));
}

void Document::SetVariable(const std::string& name, const host::Variant& value) {
    auto st = db_->Prepare(
        "INSERT INTO variables(name, value) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    st.Bind(1, name).Bind(2, ToJson(value).dump()).Run();
}

void Document::SetUcsAxes(const host::Vector& x, const host::Vector& y) {
    sql::Transaction tx(*db_);
    SetMetaValue("ucs_x", VectorText(x));
    SetMetaValue("ucs_y", VectorText(y));
    tx.Commit();
}

void Document::GetUcsAxes(host::Vector& x, host::Vector& y) {
    const std::string xs = MetaValue("ucs_x"), ys = MetaValue("ucs_y");
    x = xs.empty() ? host::Vector{1, 0, 0} : nlohmann::json::parse(xs).get<host::Vector>();
    y = ys.empty() ? host::Vector{0, 1, 0} : nlohmann::json::parse(ys).get<host::Vector>();
}

std::string Document::KindName(host::ElementId id) {
    if (IsMacro(id)) return "DeLMMdlConnection";
    const auto element = Element(id);
    if (!element) return {};
    const std::string& op = element->op;
    if (op == "CreateMember" || op == "CreateHelixMember") return "DeLMMdlMember";
    if (op == "CreatePlate") return "DeLMMdlPlate";
    if (op == "CreateUserObject") return "DeLMMdlUserObject";
    if (op == "CreateWeld" || op == "CreateLineWeld") return "DeLMMdlWeld";
    if (op == "CreateBolts") return "DeLMMdlBolts";
    if (op == "AddHoles") return "DeLMMdlHoles";
    if (op == "FitMember") return "DeLMMdlFit";
    return "DeLMMdlObject";
}

void Document::SetPreSelection(const std::vector<host::ElementId>& ids) {
    std::vector<SelectionEntry> entries;
    for (const auto id : ids) {
        std::string kind = KindName(id);
        if (kind.empty()) throw DocumentError("cannot select object " + std::to_string(id) + ": no such object");
        entries.push_back({std::move(kind), id});
    }
    SetPreSelection(entries);
}

void Document::SetPreSelection(const std::vector<SelectionEntry>& entries) {
    sql::Transaction tx(*db_);
    db_->Execute("DELETE FROM selection");
    auto st = db_->Prepare("INSERT INTO selection(pos, object, kind_name) VALUES(?, ?, ?)");
    std::int64_t pos = 0;
    for (const auto& e : entries) {
        st.Bind(1, ++pos).Bind(2, e.objectId).Bind(3, e.kindName).Run();
        st.Reset();
    }
    tx.Commit();
}

std::vector<SelectionEntry> Document::PreSelection() {
    std::vector<SelectionEntry> out;
    auto st = db_->Prepare("SELECT kind_name, object FROM selection ORDER BY pos");
    while (st.Step()) out.push_back({st.Text(0), static_cast<host::ElementId>(st.Int(1))});
    return out;
}

} // namespace wb
