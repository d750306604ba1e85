#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

// Long enough to ride out another process checkpointing or writing the same file, short enough
// that a wedged lock shows up as a logged error instead of a frozen game.
constexpr int BusyTimeoutMilliseconds = 5000;

// The value column declares no type on purpose: a column without a declared type has no affinity,
// so SQLite keeps every value in the storage class it was bound with (INTEGER, REAL or TEXT) and
// that class is the value's type. Any declared type would convert values behind our back; NUMERIC
// affinity, for one, turns the string "12" into the integer 12.
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DatabasePtr = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a reused statement ready for its next use however the current use ends; clearing the
// bindings also drops the pointers into caller strings that were bound without a copy.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit()
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    // An empty string_view may carry a null pointer, and a null pointer binds SQL NULL.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, int index, const KeyValueStore::Value& value)
{
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int64(statement, index, *i);
    if (const float* f = std::get_if<float>(&value)) {
        // SQLite stores a NaN REAL as NULL anyway; binding NULL ourselves makes that the rule,
        // and ColumnValue reads NULL back as NaN.
        if (std::isnan(*f)) return sqlite3_bind_null(statement, index);
        // float to double is exact, so the double read back narrows to the very same float.
        return sqlite3_bind_double(statement, index, static_cast<double>(*f));
    }
    return BindText(statement, index, std::get<std::string>(value));
}

// A value as this store writes it; nullopt for anything it never writes (a blob, an integer
// beyond int, a real beyond float), which another program may have put in the file.
std::optional<KeyValueStore::Value> ColumnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_column_int64(statement, column);
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return KeyValueStore::Value(static_cast<int>(i));
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(statement, column);
        // Narrowing a finite double beyond float's range is undefined behaviour.
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return std::nullopt;
        return KeyValueStore::Value(static_cast<float>(d));
    }
    case SQLITE_TEXT: {
        // The text pointer must be fetched before the byte count.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const int bytes = sqlite3_column_bytes(statement, column);
        return KeyValueStore::Value(std::string(text ? text : "", static_cast<std::size_t>(bytes)));
    }
    case SQLITE_NULL:
        return KeyValueStore::Value(std::numeric_limits<float>::quiet_NaN());
    default:
        return std::nullopt;
    }
}

std::string Describe(const std::filesystem::path& file) { return file.empty() ? "in memory" : file.string(); }

// The file's contents, rather than the file system, are what failed.
bool IsUnreadable(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement and collects the first column of every row.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows)
{
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const StatementPtr statement(raw);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        rows.emplace_back(text ? text : "");
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The integrity check's findings in one line, without its banner and capped to the first few. A
// row may itself hold several lines.
std::string Findings(const std::vector<std::string>& rows)
{
    std::string findings;
    int kept = 0;
    for (const auto& row : rows) {
        std::string_view rest = row;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (line.empty() || line.starts_with("*** in database")) continue;
            if (kept++ == 3) return findings + "; ...";
            if (!findings.empty()) findings += "; ";
            findings += line;
        }
    }
    return findings.empty() ? "the integrity check failed" : findings;
}

// A connection that passed every check, or (db null) the reason the file's contents are unusable.
struct Connection {
    DatabasePtr db;
    std::string unreadableReason;
};

// Opens and checks one database. Failures that lie in the file's contents come back as an
// unreadable connection, so that the file can be moved aside; failures of the file system
// (missing permission, full disk, a lock held too long) throw, since moving the file aside would
// not help and might separate it from a process that is still using it.
Connection Connect(const std::filesystem::path& file)
{
    const std::string name = file.empty() ? ":memory:" : file.string();
    sqlite3* raw = nullptr;
    const int openCode = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DatabasePtr db(raw);
    auto fail = [&](int code) -> std::runtime_error {
        return std::runtime_error(fmt::format("Cannot open the store {} ({})", Describe(file),
                                              db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code)));
    };
    if (openCode != SQLITE_OK) throw fail(openCode);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), BusyTimeoutMilliseconds);
    if (file.empty()) {
        if (const int code = sqlite3_exec(db.get(), CreateTableSql, nullptr, nullptr, nullptr); code != SQLITE_OK)
            throw fail(code);
        return {std::move(db), {}};
    }

    // Until the file has passed its checks, closing must not checkpoint a write-ahead log into it:
    // a file that is moved aside keeps exactly the bytes it had.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto check = [&](int code) -> std::optional<Connection> {
        if (code == SQLITE_OK) return std::nullopt;
        if (IsUnreadable(code)) return Connection{nullptr, sqlite3_errmsg(db.get())};
        throw fail(code);
    };

    // Nothing below may write before these reads have shown the file to be a sound database.
    std::vector<std::string> verdict;
    if (auto bad = check(Query(db.get(), "PRAGMA quick_check", verdict))) return std::move(*bad);
    if (verdict.size() != 1 || verdict.front() != "ok") return Connection{nullptr, Findings(verdict)};
    std::vector<std::string> existing;
    if (auto bad = check(Query(db.get(), "SELECT name FROM sqlite_master WHERE name = 'entries'", existing)))
        return std::move(*bad);
    if (!existing.empty()) {
        // A database of some other layout is not ours to write into.
        sqlite3_stmt* probe = nullptr;
        const int code = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM entries LIMIT 0", -1, &probe, nullptr);
        const StatementPtr probeOwner(probe);
        if (code != SQLITE_OK) {
            if (IsUnreadable(code) || (code & 0xff) == SQLITE_ERROR)
                return Connection{nullptr, std::string("unexpected layout: ") + sqlite3_errmsg(db.get())};
            throw fail(code);
        }
    }
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        throw std::runtime_error(fmt::format("Cannot open the store {} (the file is read-only)", file.string()));

    std::vector<std::string> mode;
    if (auto bad = check(Query(db.get(), "PRAGMA journal_mode = WAL", mode))) return std::move(*bad);
    if (mode.empty() || mode.front() != "wal")
        Log::Error("The store {} cannot use a write-ahead log; it keeps the {} journal", file.string(),
                   mode.empty() ? "default" : mode.front());
    // In WAL mode a commit has written its frames to the log with write() before it returns, so
    // they sit in the operating system's cache and outlive a killed or crashed process. NORMAL only
    // skips the fsync per commit (milliseconds each on phones); an operating system crash or power
    // cut may then lose the last few sets, but never corrupts the database.
    if (auto bad = check(sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)))
        return std::move(*bad);
    if (auto bad = check(sqlite3_exec(db.get(), CreateTableSql, nullptr, nullptr, nullptr))) return std::move(*bad);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {std::move(db), {}};
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix)
{
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// The files SQLite keeps beside a database; they belong to it and travel with it.
constexpr std::string_view Companions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path AsidePath(const std::filesystem::path& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = WithSuffix(file, ".unreadable-");
    base += stamp;
    for (int counter = 1;; ++counter) {
        const auto candidate = counter == 1 ? base : WithSuffix(base, fmt::format("-{}", counter));
        bool taken = Exists(candidate);
        for (const auto companion : Companions) taken = taken || Exists(WithSuffix(candidate, companion));
        if (!taken) return candidate;
    }
}

std::vector<std::filesystem::path> ExistingCompanions(const std::filesystem::path& file)
{
    std::vector<std::filesystem::path> existing;
    for (const auto companion : Companions)
        if (Exists(WithSuffix(file, companion))) existing.push_back(WithSuffix(file, companion));
    return existing;
}

// Moves the file and the companions it had before it was opened; companions that only the failed
// open created (an empty log, a shared-memory index) hold nothing of the user's and are removed.
std::filesystem::path MoveAside(const std::filesystem::path& file, const std::string& reason,
                                const std::vector<std::filesystem::path>& companionsBefore)
{
    const std::filesystem::path aside = AsidePath(file);
    auto move = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        std::error_code error;
        std::filesystem::rename(from, to, error);
        if (error)
            throw std::runtime_error(fmt::format("The store {} is not a readable database ({}) and moving {} to {} "
                                                 "failed ({})",
                                                 file.string(), reason, from.string(), to.string(), error.message()));
    };
    move(file, aside);
    for (const auto companion : Companions) {
        const auto path = WithSuffix(file, companion);
        if (std::find(companionsBefore.begin(), companionsBefore.end(), path) != companionsBefore.end())
            move(path, WithSuffix(aside, companion));
        else if (Exists(path)) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    }
    return aside;
}

std::unique_ptr<KeyValueStore>& SharedSlot()
{
    static std::unique_ptr<KeyValueStore> slot = KeyValueStore::OpenInMemory();
    return slot;
}

} // namespace

struct KeyValueStore::Statements {
    StatementPtr get;
    StatementPtr set;
    StatementPtr has;
    StatementPtr erase;
    StatementPtr eraseAll;
    StatementPtr entries;
};

KeyValueStore::KeyValueStore(sqlite3* db, std::filesystem::path file)
    : db_(db), statements_(std::make_unique<Statements>()), file_(std::move(file))
{
    auto prepare = [this](StatementPtr& into, const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            const std::string message =
                fmt::format("Cannot prepare the store {} ({})", Describe(file_), sqlite3_errmsg(db_));
            statements_.reset();
            sqlite3_close(db_);
            throw std::runtime_error(message);
        }
        into.reset(statement);
    };
    prepare(statements_->get, "SELECT value FROM entries WHERE key = ?1");
    prepare(statements_->set, "REPLACE INTO entries (key, value) VALUES (?1, ?2)");
    prepare(statements_->has, "SELECT 1 FROM entries WHERE key = ?1");
    prepare(statements_->erase, "DELETE FROM entries WHERE key = ?1");
    prepare(statements_->eraseAll, "DELETE FROM entries");
    prepare(statements_->entries, "SELECT key, value FROM entries ORDER BY key");
}

KeyValueStore::~KeyValueStore()
{
    // Statements first: a connection with unfinalized statements refuses to close.
    statements_.reset();
    sqlite3_close(db_);
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file)
{
    if (file.empty()) throw std::runtime_error("Cannot open a store without a file name");
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error)
            throw std::runtime_error(fmt::format("Cannot open the store {}: creating its folder {} failed ({})",
                                                 file.string(), file.parent_path().string(), error.message()));
    }
    const auto companionsBefore = ExistingCompanions(file);
    Connection connection = Connect(file);
    std::optional<std::filesystem::path> aside;
    if (!connection.db) {
        const std::string reason = connection.unreadableReason;
        aside = MoveAside(file, reason, companionsBefore);
        connection = Connect(file);
        if (!connection.db)
            throw std::runtime_error(fmt::format("Cannot open the store {}: moved an unreadable file to {}, but a "
                                                 "fresh store is unreadable too ({})",
                                                 file.string(), aside->string(), connection.unreadableReason));
        Log::Error("The store {} is not a readable database ({}); moved it to {} and started with an empty store",
                   file.string(), reason, aside->string());
    }
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(connection.db.release(), file));
    store->movedAside_ = std::move(aside);
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory()
{
    Connection connection = Connect({});
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(connection.db.release(), {}));
}

KeyValueStore& KeyValueStore::Shared() { return *SharedSlot(); }

std::unique_ptr<KeyValueStore> KeyValueStore::InstallShared(std::unique_ptr<KeyValueStore> store)
{
    if (!store) store = OpenInMemory();
    SharedSlot().swap(store);
    return store;
}

std::optional<KeyValueStore::Value> KeyValueStore::Read(std::string_view key) const
{
    const std::lock_guard lock(mutex_);
    if (const auto found = known_.find(key); found != known_.end()) return found->second;
    sqlite3_stmt* statement = statements_->get.get();
    const ResetOnExit reset{statement};
    BindText(statement, 1, key);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        std::optional<Value> value = ColumnValue(statement, 0);
        known_.insert_or_assign(std::string(key), value);
        return value;
    }
    if (code != SQLITE_DONE) {
        Log::Error("Cannot read {} from the store {} ({})", key, Describe(file_), sqlite3_errmsg(db_));
        return std::nullopt;
    }
    known_.insert_or_assign(std::string(key), std::nullopt);
    return std::nullopt;
}

void KeyValueStore::Write(std::string_view key, const Value& value)
{
    const std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->set.get();
    const ResetOnExit reset{statement};
    BindText(statement, 1, key);
    BindValue(statement, 2, value);
    // Outside an explicit transaction each statement commits on its own: once step is done the
    // value is in the log.
    if (sqlite3_step(statement) != SQLITE_DONE) {
        Log::Error("Cannot save {} in the store {} ({})", key, Describe(file_), sqlite3_errmsg(db_));
        // What the database holds now is not known; the next read asks it.
        known_.erase(std::string(key));
        return;
    }
    known_.insert_or_assign(std::string(key), value);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const
{
    const auto value = Read(key);
    const int* i = value ? std::get_if<int>(&*value) : nullptr;
    return i ? *i : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const
{
    const auto value = Read(key);
    const float* f = value ? std::get_if<float>(&*value) : nullptr;
    return f ? *f : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto value = Read(key);
    std::string* s = value ? std::get_if<std::string>(&*value) : nullptr;
    return s ? std::move(*s) : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int value) { Write(key, Value(value)); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Write(key, Value(value)); }
void KeyValueStore::SetString(std::string_view key, std::string_view value)
{
    Write(key, Value(std::in_place_type<std::string>, value));
}

bool KeyValueStore::HasKey(std::string_view key) const
{
    const std::lock_guard lock(mutex_);
    if (const auto found = known_.find(key); found != known_.end()) return found->second.has_value();
    sqlite3_stmt* statement = statements_->has.get();
    const ResetOnExit reset{statement};
    BindText(statement, 1, key);
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        Log::Error("Cannot look up {} in the store {} ({})", key, Describe(file_), sqlite3_errmsg(db_));
    return code == SQLITE_ROW;
}

void KeyValueStore::DeleteKey(std::string_view key)
{
    const std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->erase.get();
    const ResetOnExit reset{statement};
    BindText(statement, 1, key);
    known_.erase(std::string(key));
    if (sqlite3_step(statement) != SQLITE_DONE)
        Log::Error("Cannot delete {} from the store {} ({})", key, Describe(file_), sqlite3_errmsg(db_));
}

void KeyValueStore::DeleteAll()
{
    const std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->eraseAll.get();
    const ResetOnExit reset{statement};
    known_.clear();
    if (sqlite3_step(statement) != SQLITE_DONE)
        Log::Error("Cannot clear the store {} ({})", Describe(file_), sqlite3_errmsg(db_));
}

void KeyValueStore::Flush()
{
    if (file_.empty()) return;
    const std::lock_guard lock(mutex_);
    // TRUNCATE also empties the log file, so the main file alone holds everything afterwards.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        Log::Error("Cannot checkpoint the store {} ({})", file_.string(), sqlite3_errmsg(db_));
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const
{
    const std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->entries.get();
    const ResetOnExit reset{statement};
    std::vector<Entry> entries;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        auto value = ColumnValue(statement, 1);
        if (!value) continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const int bytes = sqlite3_column_bytes(statement, 0);
        entries.push_back({std::string(key ? key : "", static_cast<std::size_t>(bytes)), std::move(*value)});
    }
    if (code != SQLITE_DONE) Log::Error("Cannot list the store {} ({})", Describe(file_), sqlite3_errmsg(db_));
    return entries;
}

} // namespace engine
