#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// The installation's persistent key-value store: one flat namespace of string keys, each holding
// an int, a float or a string, in an SQLite database in WAL mode. Every set is committed before
// it returns, so a process killed at any moment keeps everything that was set before.
// Safe to use from several threads; a failed write or read is logged, never thrown.
class KeyValueStore {
public:
    enum class ValueType { Int, Float, String };
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
        ValueType type() const { return static_cast<ValueType>(value.index()); }
    };

    // Opens or creates the database file (and its folder). A file that is not a readable database
    // is moved aside, never deleted, and an empty store is started in its place; the error log
    // names both files. Throws std::runtime_error only when no store can be opened at all.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    // A store that lives in memory only (tools and tests).
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    // The process-wide store the game reads and writes; an in-memory store until one is installed.
    // The reference stays valid until the next InstallShared.
    static KeyValueStore& Shared();
    // Installs the process-wide store and returns the previous one; a null store installs a fresh
    // in-memory one.
    static std::unique_ptr<KeyValueStore> InstallShared(std::unique_ptr<KeyValueStore> store);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A missing key, or a key that holds a value of another type, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Moves the write-ahead log into the main database file.
    void Flush();

    // Every stored key, sorted by key (byte order, as std::string compares).
    std::vector<Entry> Entries() const;

    // The database file; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }
    // Where an unreadable file found at open was moved to, if that happened.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

private:
    struct Statements;
    KeyValueStore(sqlite3* db, std::filesystem::path file);
    std::optional<Value> Read(std::string_view key) const;
    void Write(std::string_view key, const Value& value);

    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
    // The prepared statements are reused, and a statement cannot be bound and stepped from two
    // threads at once.
    mutable std::mutex mutex_;
    // What each key read or written so far holds (nothing for a key that is absent). Every write
    // still goes to the database at once; only this store writes its file, so what it has seen
    // stays true, and the settings the game reads every frame cost no query.
    mutable std::map<std::string, std::optional<Value>, std::less<>> known_;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAside_;
};

} // namespace engine
