// The command log: when each command began and ended, and whether it ended itself or the host closed it.
#include "workbench/document/Document.h"

#include "workbench/document/Sqlite.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace wb {

namespace {

std::string Now() {
    const auto t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

CommandEntry ReadCommand(const sql::Statement& st) { return {st.Int(0), st.Text(1), st.Text(2), st.Text(3)}; }

} // namespace

// Whether the file holds a command that never ended. Asked before any UPDATE: even one that changes no row
// makes a write transaction, and in WAL mode that rewrites the file's header (its change counter), so a command
// that did nothing would not leave the file as it was.
static bool AnyOpenCommand(sql::Connection& db) {
    auto st = db.Prepare("SELECT EXISTS(SELECT 1 FROM commands WHERE ended IS NULL)");
    return st.Step() && st.Int(0) != 0;
}

// Log entries are bookkeeping, not model data: they wait in memory and go to the file with the next
// generation (once ended), a look at the log, or the closing of the document, so a command costs no write
// of its own. The file is only asked to close commands while it may still hold open ones.
void Document::BeginCommand() { unwrittenCommands_.push_back({0, Now(), {}, {}}); }

void Document::EndCommand() {
    for (auto it = unwrittenCommands_.rbegin(); it != unwrittenCommands_.rend(); ++it) {
        if (!it->ended.empty()) continue;
        it->ended = Now();
        it->endedBy = "command";
        return;
    }
    if (!openCommandsInFile_ || !(openCommandsInFile_ = AnyOpenCommand(*db_))) return;
    auto st = db_->Prepare(
        "UPDATE commands SET ended = ?, ended_by = 'command' WHERE id = (SELECT max(id) FROM commands WHERE ended IS NULL)");
    st.Bind(1, Now()).Run();
    if (db_->Changes() == 0) openCommandsInFile_ = false;
}

bool Document::CloseOpenCommand() {
    bool closed = false;
    for (auto& command : unwrittenCommands_) {
        if (!command.ended.empty()) continue;
        command.ended = Now();
        command.endedBy = "host";
        closed = true;
    }
    if (!openCommandsInFile_ || !(openCommandsInFile_ = AnyOpenCommand(*db_))) return closed;
    auto st = db_->Prepare("UPDATE commands SET ended = ?, ended_by = 'host' WHERE ended IS NULL");
    st.Bind(1, Now()).Run();
    openCommandsInFile_ = false;
    return closed || db_->Changes() > 0;
}

void Document::WriteCommandLog(bool withOpenCommands) {
    const auto written = [&](const CommandEntry& c) { return withOpenCommands || !c.ended.empty(); };
    if (std::none_of(unwrittenCommands_.begin(), unwrittenCommands_.end(), written)) return;
    // Inside a generation the rows go with it; on their own they are written together.
    std::optional<sql::Transaction> tx;
    if (!db_->InTransaction()) tx.emplace(*db_);
    auto st = db_->Prepare("INSERT INTO commands(begun, ended, ended_by) VALUES(?, ?, ?)");
    std::vector<CommandEntry> kept;
    for (auto& command : unwrittenCommands_) {
        if (!written(command)) {
            kept.push_back(std::move(command));
            continue;
        }
        st.Bind(1, command.begun);
        if (command.ended.empty()) {
            st.BindNull(2).BindNull(3);
            openCommandsInFile_ = true;
        } else {
            st.Bind(2, command.ended).Bind(3, command.endedBy);
        }
        st.Run();
        st.Reset();
    }
    if (tx) tx->Commit();
    unwrittenCommands_ = std::move(kept);
}

std::optional<CommandEntry> Document::OpenCommand() {
    WriteCommandLog(true);
    auto st = db_->Prepare("SELECT id, begun, ended, ended_by FROM commands WHERE ended IS NULL ORDER BY id DESC LIMIT 1");
    if (!st.Step()) return std::nullopt;
    return ReadCommand(st);
}

std::vector<CommandEntry> Document::CommandLog() {
    WriteCommandLog(true);
    std::vector<CommandEntry> out;
    auto st = db_->Prepare("SELECT id, begun, ended, ended_by FROM commands ORDER BY id");
    while (st.Step()) out.push_back(ReadCommand(st));
    return out;
}

} // namespace wb
