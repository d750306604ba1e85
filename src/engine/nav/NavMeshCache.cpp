/*
 * Saves each built navigation mesh in its own file and reads it back in place of a new build.
 * LoadOrBuild hashes the inputs into a key, tries Load with it and, on a miss, runs the builder
 * and hands a successful result to Store. Store writes a raw header, the area costs and the Detour
 * bytes in the order Load reads them, so the two must change together. The folder is shared by all
 * callers and read without a lock, so SetFolder must not run alongside the other calls.
 */
#include "engine/nav/NavMeshCache.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

constexpr std::array<char, 8> kMagic{'F', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise whenever the builder or this layout changes, so that old files are rebuilt.
constexpr std::uint32_t kVersion = 1;
// Upper limit on the area costs a file may claim, checked before Load sizes a vector by that
// number.
constexpr std::size_t kMaxAreas = 64;

// Written and read as raw bytes, so the order and sizes of the fields are the file format. They
// fill 40 bytes without padding (8 + 4 + 4 + 8 + 8 + 8).
struct FileHeader {
    std::array<char, 8> magic;
    std::uint32_t version;
    std::uint32_t areaCount;
    std::uint64_t key;
    std::uint64_t dataSize;
    std::uint64_t checksum;
};

// 64-bit FNV-1a: xor a byte in, then multiply. The state carries over between calls, so hashing
// two pieces in turn gives the same value as hashing them joined.
class Fnv1a {
public:
    void Bytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ULL;
        }
    }
    void Float(float value)
    {
        // -0 and 0 build the same mesh.
        const std::uint32_t bits = value == 0.0f ? 0u : std::bit_cast<std::uint32_t>(value);
        Bytes(&bits, sizeof bits);
    }
    // Widened to 64 bits, so that a count, an index or a flag adds eight bytes whatever its own
    // type.
    void Int(std::int64_t value) { Bytes(&value, sizeof value); }
    void Vec(const glm::vec3& v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// Covers the contents only; Load compares the header fields one by one.
std::uint64_t Checksum(const NavMeshBlob& blob)
{
    Fnv1a hash;
    hash.Bytes(blob.areaCosts.data(), blob.areaCosts.size() * sizeof(float));
    hash.Bytes(blob.detourData.data(), blob.detourData.size());
    return hash.value();
}

} // namespace

void NavMeshCache::SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }

const std::filesystem::path& NavMeshCache::folder() { return folder_; }

// Any new input that changes the built mesh has to be hashed here, or Load would return a mesh
// made without it. The label `what` is not part of the key, so equal geometry under two labels
// shares one file.
std::uint64_t NavMeshCache::Key(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                                const std::vector<NavMeshLinkInput>& links)
{
    Fnv1a hash;
    // With the version in the hash, raising kVersion also changes the file names, so older files
    // are no longer looked up.
    hash.Int(kVersion);
    for (float value : {settings.agentRadius, settings.agentHeight, settings.agentMaxClimb, settings.agentMaxSlope,
                        settings.cellSize, settings.cellHeight})
        hash.Float(value);
    hash.Int(settings.layerMask);
    // Each list follows its length, so that numbers cannot move from the end of one list to the
    // start of the next and still give the same bytes.
    hash.Int(static_cast<std::int64_t>(input.vertices.size()));
    for (const glm::vec3& v : input.vertices) hash.Vec(v);
    hash.Int(static_cast<std::int64_t>(input.triangles.size()));
    for (int index : input.triangles) hash.Int(index);
    hash.Int(static_cast<std::int64_t>(input.solidBoxes.size()));
    for (const NavigationBox& box : input.solidBoxes) {
        hash.Vec(box.center);
        hash.Vec(box.halfExtents);
        for (float value : {box.rotation.w, box.rotation.x, box.rotation.y, box.rotation.z}) hash.Float(value);
    }
    hash.Int(static_cast<std::int64_t>(links.size()));
    for (const NavMeshLinkInput& link : links) {
        hash.Vec(link.start);
        hash.Vec(link.end);
        hash.Int(link.biDirectional ? 1 : 0);
        hash.Float(link.costOverride);
    }
    return hash.value();
}

// Zero-padded hex keeps the names at one length: key 255 becomes 00000000000000ff.navmesh.
std::filesystem::path NavMeshCache::FileFor(std::uint64_t key) { return folder_ / fmt::format("{:016x}.navmesh", key); }

std::optional<NavMeshBlob> NavMeshCache::Load(std::uint64_t key)
{
    if (folder_.empty()) return std::nullopt;
    const std::filesystem::path path = FileFor(key);
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened counts as an ordinary miss and is not logged; reject is for
    // files that are there but unusable.
    if (!file) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto reject = [&](std::string_view reason) -> std::optional<NavMeshBlob> {
        Log::Error("Navigation cache '{}': {}; it is ignored and rebuilt", path.string(), reason);
        return std::nullopt;
    };

    FileHeader header;
    if (bytes.size() < sizeof header) return reject("the file is shorter than its header");
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.magic != kMagic) return reject("it is not a navigation mesh file");
    if (header.version != kVersion) return reject(fmt::format("it has version {}, not {}", header.version, kVersion));
    // The file name already holds the key, so this catches a file that was copied or renamed.
    if (header.key != key) return reject("it was made from other geometry or settings");
    if (header.areaCount == 0 || header.areaCount > kMaxAreas) return reject("its area count is out of range");
    // With 2 areas and 1000 data bytes this is 40 + 8 + 1000 = 1048. A huge dataSize could wrap
    // the sum round to a matching value, so it is also compared with the file's size on its own.
    const std::uint64_t expected = sizeof header + header.areaCount * sizeof(float) + header.dataSize;
    if (header.dataSize > bytes.size() || expected != bytes.size())
        return reject(fmt::format("it holds {} bytes where its header promises {}", bytes.size(), expected));

    NavMeshBlob blob;
    blob.areaCosts.resize(header.areaCount);
    const char* at = bytes.data() + sizeof header;
    std::memcpy(blob.areaCosts.data(), at, header.areaCount * sizeof(float));
    at += header.areaCount * sizeof(float);
    blob.detourData.assign(at, at + header.dataSize);
    if (Checksum(blob) != header.checksum) return reject("its contents do not match their checksum");
    return blob;
}

// Failures are logged but not returned: the caller keeps its mesh, and a later run can build it
// again.
void NavMeshCache::Store(std::uint64_t key, const NavMeshBlob& blob)
{
    if (folder_.empty()) return;
    std::error_code error;
    // The error is not read here, because a folder that could not be made shows up as a failed
    // open below.
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path path = FileFor(key);
    // Written aside and renamed, so that a crash mid-write never leaves half a file under the key.
    std::filesystem::path partial = path;
    partial += ".partial";
    FileHeader header{kMagic, kVersion, static_cast<std::uint32_t>(blob.areaCosts.size()), key,
                      blob.detourData.size(), Checksum(blob)};
    {
        // The inner scope closes the stream before the rename, which Windows refuses for a file
        // that is still open.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(&header), sizeof header);
        file.write(reinterpret_cast<const char*>(blob.areaCosts.data()),
                   static_cast<std::streamsize>(blob.areaCosts.size() * sizeof(float)));
        file.write(reinterpret_cast<const char*>(blob.detourData.data()),
                   static_cast<std::streamsize>(blob.detourData.size()));
        // A failed open or write leaves the stream in a failed state that later writes do not
        // clear, so one test covers them.
        if (!file) {
            Log::Error("Navigation cache '{}': it could not be written", path.string());
            file.close();
            std::filesystem::remove(partial, error);
            return;
        }
    }
    std::filesystem::rename(partial, path, error);
    if (error) Log::Error("Navigation cache '{}': it could not be written: {}", path.string(), error.message());
}

std::optional<NavMeshBlob> NavMeshCache::LoadOrBuild(const NavMeshBuildInput& input,
                                                     const NavMeshBuildSettings& settings,
                                                     const std::vector<NavMeshLinkInput>& links,
                                                     std::string_view what, bool& fromCache)
{
    const std::uint64_t key = Key(input, settings, links);
    if (std::optional<NavMeshBlob> cached = Load(key)) {
        fromCache = true;
        return cached;
    }
    fromCache = false;
    std::optional<NavMeshBlob> built = NavMeshBuilder::Build(input, settings, links, what);
    // A failed build is not stored, so the next call with the same input tries again.
    if (built) Store(key, *built);
    return built;
}

} // namespace engine
