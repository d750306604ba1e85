/*
 * Exercises the SQLite-backed key-value store: typed reads and writes, key order, durability,
 * recovery from unreadable files and the process-wide shared instance. A table of sample values is
 * written and read back through each typed getter, with defaults that differ from the samples, so
 * a fallback shows up as one. The durability tests go below the public interface by copying the
 * main file without its log, or by killing a writer process in the middle of its work. The
 * recovery tests feed damaged bytes to Open and check what becomes of them. File-based tests get a
 * folder of their own, which must outlive the stores opened in it.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using Value = KeyValueStore::Value;
using ValueType = KeyValueStore::ValueType;

// Gives a test an empty folder of its own and deletes it afterwards. The name joins the process id
// and a running number, so two folders made in one process end in -0 and -1 and test processes
// running side by side do not meet.
class TempFolder {
public:
    TempFolder()
        : path_(fs::path(testing::TempDir()) / fmt::format("fireline-store-{}-{}", ::getpid(), nextId_++))
    {
        // An earlier process with the same id may have left a folder of this name behind.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder()
    {
        // Errors go into this variable instead of being thrown, since an exception leaving a
        // destructor would end the whole test run.
        std::error_code error;
        // Owner rights come back first, because entries cannot be removed from a folder without
        // write permission.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    static inline int nextId_ = 0;
    fs::path path_;
};

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Defaults that no sample value equals, so a read that falls back is told apart from a real one.
constexpr int IntDefault = -12345;
constexpr float FloatDefault = 7.25f;
const std::string StringDefault = "unset";

// Picks the getter by the requested type, not by what is stored, so a test can ask for the wrong
// type on purpose. The String case leaves the switch and shares the final return, which gives the
// function a result on all paths.
Value ReadAs(const KeyValueStore& store, const std::string& key, ValueType type)
{
    switch (type) {
    case ValueType::Int: return store.GetInt(key, IntDefault);
    case ValueType::Float: return store.GetFloat(key, FloatDefault);
    case ValueType::String: break;
    }
    return store.GetString(key, StringDefault);
}

// Must return the same default that ReadAs passes for that type, or the wrong-type checks would
// compare against the wrong value.
Value DefaultOf(ValueType type)
{
    switch (type) {
    case ValueType::Int: return IntDefault;
    case ValueType::Float: return FloatDefault;
    case ValueType::String: break;
    }
    return StringDefault;
}

// A variant holds one alternative at a time, so just one of the three lines writes.
void Set(KeyValueStore& store, const std::string& key, const Value& value)
{
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Floats must come back bit for bit (negative zero included); any NaN stands for NaN.
bool Same(const Value& a, const Value& b)
{
    // Comparing the alternatives first also protects the std::get below, which would throw if b
    // held another type.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        // Plain == would call 0.0f and -0.0f equal, while their bits are 0x00000000 and
        // 0x80000000. It would also call a NaN unequal to itself, hence the separate test.
        return std::isnan(*f) ? std::isnan(g) : std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(g);
    }
    return a == b;
}

// Floats are printed in hexadecimal so that two values differing in the last bit look different in
// a failure message. The byte count does the same for strings with an embedded NUL.
std::string Show(const Value& value)
{
    if (const int* i = std::get_if<int>(&value)) return fmt::format("int {}", *i);
    if (const float* f = std::get_if<float>(&value)) return fmt::format("float {:a}", *f);
    return fmt::format("string \"{}\" ({} bytes)", std::get<std::string>(value), std::get<std::string>(value).size());
}

struct Sample {
    std::string key;
    Value value;
    // The cast works only while the enumerators of ValueType stand in the same order as the
    // alternatives of Value: int, float, string.
    ValueType type() const { return static_cast<ValueType>(value.index()); }
};

const std::vector<Sample>& Samples()
{
    using Limits = std::numeric_limits<float>;
    // The values sit at the edges of their types. The text "12" would reveal a getter that
    // converts strings to numbers, and the NUL sample passes its length of 3 because the
    // constructor would otherwise stop after "a". The empty string serves once as a value and once
    // as a key.
    static const std::vector<Sample> samples = {
        {"int.zero", 0},
        {"int.negative", -1},
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"float.zero", 0.0f},
        {"float.negativeZero", -0.0f},
        {"float.whole", 1.0f},
        {"float.tenth", 0.1f},
        {"float.smallestSubnormal", Limits::denorm_min()},
        {"float.max", Limits::max()},
        {"float.lowest", Limits::lowest()},
        {"float.infinity", Limits::infinity()},
        {"float.negativeInfinity", -Limits::infinity()},
        {"float.nan", Limits::quiet_NaN()},
        {"string.empty", std::string()},
        {"string.plain", std::string("hello")},
        {"string.numeric", std::string("12")},
        {"string.embeddedNul", std::string("a\0b", 3)},
        {"string.utf8", std::string("gr\xC3\xBC\xC3\x9F dich \xE2\x9C\x93")},
        {"", std::string("under the empty key")},
    };
    return samples;
}

// Reads each sample through its own getter and then through the other two. An int sample must come
// back as itself from GetInt, as 7.25 from GetFloat and as "unset" from GetString.
void ExpectHoldsSamples(const KeyValueStore& store)
{
    for (const auto& sample : Samples()) {
        SCOPED_TRACE("key \"" + sample.key + "\"");
        EXPECT_TRUE(store.HasKey(sample.key));
        const Value read = ReadAs(store, sample.key, sample.type());
        EXPECT_TRUE(Same(read, sample.value)) << "read " << Show(read) << ", set " << Show(sample.value);
        for (const ValueType other : {ValueType::Int, ValueType::Float, ValueType::String}) {
            if (other == sample.type()) continue;
            const Value wrong = ReadAs(store, sample.key, other);
            EXPECT_TRUE(Same(wrong, DefaultOf(other))) << "read with another type gave " << Show(wrong);
        }
    }
}

TEST(KeyValueStoreTest, EveryValueComesBackThroughItsOwnTypeOnly)
{
    TempFolder folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    struct Case {
        const char* name;
        // Opening is kept as a function because the file case calls it twice, the second time to
        // read what the first store wrote.
        std::function<std::unique_ptr<KeyValueStore>()> open;
        bool reopen;
    };
    const Case cases[] = {
        {"in memory", [] { return KeyValueStore::OpenInMemory(); }, false},
        {"file", [&] { return KeyValueStore::Open(file); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = c.open();
        for (const auto& sample : Samples()) Set(*store, sample.key, sample.value);
        ExpectHoldsSamples(*store);
        if (c.reopen) {
            // The first store is closed before the second opens, so the values that follow come
            // from the file and not from a live object.
            store.reset();
            store = c.open();
            SCOPED_TRACE("reopened");
            ExpectHoldsSamples(*store);
        }
    }
}

TEST(KeyValueStoreTest, MissingKeysGiveTheDefault)
{
    const auto store = KeyValueStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("absent", 42), 42);
    EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
    // Without a second argument the getters fall back to zero or an empty string.
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetString("absent"), "");
}

TEST(KeyValueStoreTest, DefaultConstructedViewsAreEmptyStrings)
{
    // A default string_view has no data pointer at all, unlike any std::string.
    const auto store = KeyValueStore::OpenInMemory();
    // SQLite binds a null text pointer as NULL and not as an empty string, so an empty view is a
    // case of its own. The default "unset" below tells a stored empty value from a missing one.
    store->SetString(std::string_view(), std::string_view());
    EXPECT_TRUE(store->HasKey(""));
    EXPECT_EQ(store->GetString("", "unset"), "");
    EXPECT_EQ(store->GetFloat("", 3.0f), 3.0f);
}

TEST(KeyValueStoreTest, OverwriteDeleteAndDeleteAll)
{
    const auto store = KeyValueStore::OpenInMemory();
    store->SetInt("volume", 3);
    store->SetInt("volume", 7);
    EXPECT_EQ(store->GetInt("volume", -1), 7);

    // A key takes the type of its latest value.
    store->SetString("volume", "loud");
    // The number 7 is gone and not kept beside the text, so the int getter falls back to -1.
    EXPECT_EQ(store->GetInt("volume", -1), -1);
    EXPECT_EQ(store->GetString("volume"), "loud");

    store->SetFloat("sensitivity", 1.5f);
    store->DeleteKey("volume");
    // Deleting a key that was not set must pass quietly and leave the others alone.
    store->DeleteKey("never.set");
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_EQ(store->GetString("volume", "gone"), "gone");
    EXPECT_TRUE(store->HasKey("sensitivity"));

    store->SetInt("another", 1);
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_FALSE(store->HasKey("sensitivity"));
    // DeleteAll empties the store but leaves it usable.
    store->SetInt("afterwards", 5);
    EXPECT_EQ(store->GetInt("afterwards"), 5);
}

// Keys go in out of order and must come out sorted by unsigned byte: "A" is 0x41, "a" is 0x61 and
// the accented key starts with 0xC3, so it comes last. "a10" stands before "a2" because the
// character 1 is below 2; numbers inside keys have no meaning for the order.
TEST(KeyValueStoreTest, EntriesAreSortedByKeyBytesWithTheirTypes)
{
    const auto store = KeyValueStore::OpenInMemory();
    store->SetString("b", "last");
    store->SetInt("a2", 2);
    store->SetFloat("a10", 10.5f);
    store->SetInt("a", 1);
    store->SetString("A", "upper");
    store->SetInt("\xC3\xA9t\xC3\xA9", 9);

    const auto entries = store->Entries();
    const std::vector<std::pair<std::string, Value>> expected = {
        {"A", std::string("upper")}, {"a", 1}, {"a10", 10.5f}, {"a2", 2}, {"b", std::string("last")},
        {"\xC3\xA9t\xC3\xA9", 9},
    };
    // Stops the test here on a mismatch, since the loop indexes both lists by the expected size.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].first) << "at " << i;
        EXPECT_TRUE(Same(entries[i].value, expected[i].second)) << "at " << i << ": " << Show(entries[i].value);
        EXPECT_EQ(entries[i].type(), static_cast<ValueType>(expected[i].second.index())) << "at " << i;
    }
}

TEST(KeyValueStoreTest, FlushLeavesEverythingInTheMainFile)
{
    TempFolder folder;
    // The folder "nested" does not exist yet, so this also checks that Open creates missing
    // parents.
    const fs::path file = folder.path() / "nested" / "prefs.sqlite";
    auto store = KeyValueStore::Open(file);
    EXPECT_EQ(store->file(), file);
    for (int i = 0; i < 50; ++i) store->SetInt(fmt::format("key_{}", i), i);
    store->Flush();

    // A copy of the main file without its log must already hold every value.
    const fs::path copy = folder.path() / "copy.sqlite";
    fs::copy_file(file, copy);
    std::error_code error;
    // file_size returns the largest possible number on error, so a missing log would fail here
    // too. The check expects the log to be present but emptied while the store is still open.
    EXPECT_EQ(fs::file_size(fs::path(file.string() + "-wal"), error), 0u) << error.message();
    const auto copied = KeyValueStore::Open(copy);
    EXPECT_EQ(copied->Entries().size(), 50u);
    EXPECT_EQ(copied->GetInt("key_49", -1), 49);
}

// Reads one int from the pipe. A read may deliver fewer bytes than asked for, so the loop collects
// them until the int is whole. False means end of stream or an error, and index may then hold part
// of a value.
bool ReadAck(int fd, int& index)
{
    auto* bytes = reinterpret_cast<char*>(&index);
    std::size_t got = 0;
    while (got < sizeof index) {
        const ssize_t n = ::read(fd, bytes + got, sizeof index - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// A child process sets key_0, key_1 and so on, and reports each number through a pipe only after
// SetInt has returned. The parent kills it after at least 300 reports and starts the next writer
// on the same file. After three rounds each reported key must be readable, which makes at least
// 900 of them.
TEST(KeyValueStoreTest, EverySetThatReturnedSurvivesAKill)
{
    TempFolder folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    constexpr int Rounds = 3;
    constexpr std::size_t AcksBeforeKill = 300;
    // Each round's writer is killed mid-stream and the next one appends after the recovered log.
    std::vector<int> acked;
    for (int round = 0; round < Rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The next writer goes on from the count of reported sets. A set that reached the file
        // just before the kill without being reported is repeated with the same value.
        const int start = static_cast<int>(acked.size());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // The child must not return into the test framework, or the remaining tests would run
            // twice. It loops until killed and otherwise leaves through _exit, which skips the
            // exit handlers inherited from the parent.
            try {
                const auto store = KeyValueStore::Open(file);
                for (int i = start;; ++i) {
                    store->SetInt(fmt::format("key_{}", i), i);
                    if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(1);
                }
            } catch (...) {
                ::_exit(2);
            }
        }
        ::close(fds[1]);
        int index = 0;
        std::size_t roundAcks = 0;
        // The parent has closed its own write end, so once the child is gone a read returns 0. The
        // draining loop after the kill depends on that to end.
        while (roundAcks < AcksBeforeKill && ReadAck(fds[0], index)) {
            acked.push_back(index);
            ++roundAcks;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that left through _exit had a failed write or an exception, and the round would
        // then not have tested a kill.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";
        // Acks written between the last read and the kill count too.
        while (ReadAck(fds[0], index)) acked.push_back(index);
        ::close(fds[0]);
        ASSERT_GE(acked.size(), static_cast<std::size_t>(start) + AcksBeforeKill) << "round " << round;
    }

    const auto store = KeyValueStore::Open(file);
    // An interrupted log must be recovered and not taken for an unreadable file, which would start
    // an empty store.
    EXPECT_FALSE(store->movedAside().has_value());
    std::vector<int> lost;
    for (std::size_t n = 0; n < acked.size(); ++n) {
        // The reports have to run 0, 1, 2 without a gap across the rounds, so position and key
        // number agree in the lookup below.
        ASSERT_EQ(acked[n], static_cast<int>(n));
        if (store->GetInt(fmt::format("key_{}", n), -1) != static_cast<int>(n)) lost.push_back(static_cast<int>(n));
    }
    EXPECT_THAT(lost, testing::IsEmpty()) << "of " << acked.size() << " acknowledged sets";
}

// Produces the same bytes on each run, beginning with 13 and 151. The 5000 bytes are more than one
// page, so a full page can be cut from them.
std::string GarbageBytes()
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 251));
    return bytes;
}

// A real store of a few dozen pages, checkpointed into its main file.
std::string DatabaseBytes(const fs::path& scratch)
{
    const auto store = KeyValueStore::Open(scratch);
    for (int i = 0; i < 400; ++i) store->SetString(fmt::format("key_{:04}", i), std::string(200, 'x'));
    store->Flush();
    return ReadBytes(scratch);
}

// A sound database whose table of the same name has another layout.
std::string ForeignDatabaseBytes(const fs::path& scratch)
{
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE entries (id INTEGER PRIMARY KEY, payload BLOB);"
                 "INSERT INTO entries VALUES (1, x'00')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(scratch);
}

// Keeps the file header at the front while half of the pages are cut away.
std::string Truncated(std::string bytes) { return bytes.substr(0, bytes.size() / 2); }

// Damage that leaves the size and the file header sound, so that only a structure check notices.
constexpr std::size_t PageSize = 4096;
// Rounds down to a page start by integer division: 30 pages are 122880 bytes, which gives page 15
// at offset 61440. The file needs at least two pages, because with one the result is 0, the page
// that holds the file header.
std::size_t MiddlePage(const std::string& bytes) { return bytes.size() / PageSize / 2 * PageSize; }

std::string WithScrambledPage(std::string bytes)
{
    // As many bytes go in as come out, so the file keeps its length and the pages after this one
    // stay in place.
    bytes.replace(MiddlePage(bytes), PageSize, GarbageBytes().substr(0, PageSize));
    return bytes;
}

// Moves where the page says its cell content starts: the check reports findings instead of failing.
std::string WithDamagedPageHeader(std::string bytes)
{
    // In SQLite's b-tree page header the start of the cell content is a two-byte number at offsets
    // 5 and 6. XOR with a non-zero value is certain to change both bytes.
    bytes[MiddlePage(bytes) + 5] ^= 0x5a;
    bytes[MiddlePage(bytes) + 6] ^= 0x33;
    return bytes;
}

// Writes each kind of damage to a file with a log beside it and opens it. Both must be moved aside
// unchanged under a new name, with one logged error naming the old and the new path, while an
// empty working store takes the old place.
TEST(KeyValueStoreTest, UnreadableFileIsMovedAsideAndAnEmptyStoreStarts)
{
    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string database = DatabaseBytes(folder.path() / "whole.sqlite");
    const Case cases[] = {
        {"garbage bytes", GarbageBytes()},
        {"truncated database", Truncated(database)},
        {"database with a scrambled page", WithScrambledPage(database)},
        {"database with a damaged page header", WithDamagedPageHeader(database)},
        {"database of another layout", ForeignDatabaseBytes(folder.path() / "foreign.sqlite")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.path() / (std::string(c.name) + ".sqlite");
        const fs::path wal = file.string() + "-wal";
        std::vector<fs::path> asides;
        // Twice, so that the second file cannot take the first one's place, whatever the clock says.
        for (int attempt = 0; attempt < 2; ++attempt) {
            WriteBytes(file, c.bytes);
            // The log carries the attempt number, so the check below can tell that each aside file
            // kept its own log.
            WriteBytes(wal, "log " + std::to_string(attempt));
            // A new capture for each attempt makes the count of one error belong to this Open
            // alone.
            LogCapture log;
            auto store = KeyValueStore::Open(file);

            ASSERT_TRUE(store->movedAside().has_value());
            const fs::path aside = *store->movedAside();
            EXPECT_THAT(aside.string(), testing::StartsWith(file.string() + ".unreadable-"));
            EXPECT_EQ(ReadBytes(aside), c.bytes);
            EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "log " + std::to_string(attempt));
            ASSERT_EQ(log.errors().size(), 1u);
            EXPECT_THAT(log.errors()[0], HasSubstr(file.string() + " is not a readable database"));
            EXPECT_THAT(log.errors()[0], HasSubstr(aside.string()));
            asides.push_back(aside);

            EXPECT_TRUE(store->Entries().empty());
            store->SetInt("fresh", 1);
            // The replacement must be a normal database: it opens again without being moved aside
            // and still holds its value.
            store.reset();
            store = KeyValueStore::Open(file);
            EXPECT_FALSE(store->movedAside().has_value());
            EXPECT_EQ(store->GetInt("fresh"), 1);
        }
        EXPECT_NE(asides[0], asides[1]);
        EXPECT_EQ(ReadBytes(asides[0]), c.bytes) << "the first aside file was overwritten";
    }
}

// Two obstacles are tried, a plain file in place of a folder and a folder without write
// permission. Each is tried with the database directly inside it and with a further folder that
// would have to be created first.
TEST(KeyValueStoreTest, StoreThatCannotBeOpenedThrowsNamingThePath)
{
    TempFolder folder;
    const fs::path plainFile = folder.path() / "plain";
    WriteBytes(plainFile, "not a folder");
    const fs::path readOnly = folder.path() / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions do not stop root, so the read-only case only means something for other users.
    const bool permissionsApply = ::geteuid() != 0;

    struct Case {
        const char* name;
        fs::path file;
        bool applies;
    };
    const Case cases[] = {
        {"inside a plain file", plainFile / "prefs.sqlite", true},
        {"below a plain file", plainFile / "sub" / "prefs.sqlite", true},
        {"in a read-only folder", readOnly / "prefs.sqlite", permissionsApply},
        {"below a read-only folder", readOnly / "sub" / "prefs.sqlite", permissionsApply},
    };
    for (const auto& c : cases) {
        if (!c.applies) continue;
        SCOPED_TRACE(c.name);
        try {
            KeyValueStore::Open(c.file);
            ADD_FAILURE() << "opened " << c.file;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.file.string()));
        }
    }
}

TEST(KeyValueStoreTest, SharedStoreIsInMemoryUntilOneIsInstalled)
{
    // Declared first and so destroyed last, after the stores that may still have a file open
    // inside it.
    TempFolder folder;
    const fs::path file = folder.path() / "prefs.sqlite";
    // Another test may have installed a store already; start from a known in-memory one.
    auto original = KeyValueStore::InstallShared(nullptr);
    // An empty file path is how a store in memory shows itself.
    EXPECT_TRUE(KeyValueStore::Shared().file().empty());
    KeyValueStore::Shared().SetInt("before", 1);

    auto previous = KeyValueStore::InstallShared(KeyValueStore::Open(file));
    EXPECT_EQ(KeyValueStore::Shared().file(), file);
    EXPECT_FALSE(KeyValueStore::Shared().HasKey("before"));
    // InstallShared hands the replaced store back to the caller, with its contents intact.
    EXPECT_EQ(previous->GetInt("before"), 1);
    KeyValueStore::Shared().SetInt("after", 2);

    // Puts back what was installed before the test and takes ownership of the file store, which is
    // then closed when the test ends.
    auto installed = KeyValueStore::InstallShared(std::move(original));
    EXPECT_EQ(installed->GetInt("after"), 2);
}

} // namespace
} // namespace engine
