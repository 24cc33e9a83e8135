/*
 * Gives the cell-map code named byte files, on disk or in memory, behind sinks and sources that
 * the caller owns. Each call of cmapCurrentWorkStore looks up the store installed in the current
 * engine and falls back to one static disk store. The disk store creates files through the
 * engine's file service but opens, tests and deletes them with plain C calls. The memory store
 * maps path strings to shared byte vectors, so a file must be named with exactly the same string
 * each time.
 */
#include "engine/profiles/cellmap/cmapWorkStore.h"

#include <cstdio>
#include <cstring>

#include "engine/base/nestEngine.h"
#include "engine/base/nestSession.h"

namespace zorafit {

namespace {

// The destructor closes the file but drops the result, so a caller who must know that the last
// bytes arrived calls close itself. After close, file_ is null: a further write fails and a
// further close gives true.
class diskSink final : public cmapByteSink {
public:
    explicit diskSink(std::FILE* file) : file_(file) {}
    ~diskSink() override { close(); }
    bool write(const void* data, std::size_t size) override
    {
        return file_ && (size == 0 || std::fwrite(data, 1, size, file_) == size);
    }
    bool close() override
    {
        if (!file_) return true;
        bool ok = std::fclose(file_) == 0;
        file_ = nullptr;
        return ok;
    }

private:
    std::FILE* file_;
};

class diskSource final : public cmapByteSource {
public:
    explicit diskSource(std::FILE* file) : file_(file) {}
    // Closes without a null check, so the constructor must get an open file; cmapDiskStore::open
    // makes sure of that.
    ~diskSource() override { std::fclose(file_); }
    bool read(void* data, std::size_t size) override { return size == 0 || std::fread(data, 1, size, file_) == size; }

private:
    std::FILE* file_;
};

class memorySink final : public cmapByteSink {
public:
    memorySink(std::map<std::string, std::shared_ptr<const cmapMemoryStore::bytes>>& files, std::string path)
        : files_(files), path_(std::move(path)), data_(std::make_shared<cmapMemoryStore::bytes>())
    {
        // The file is in the map from here on, still empty, and grows through data_, which shares
        // the vector. An older vector under the path lives on only in sources that hold it.
        files_[path_] = data_;
    }
    bool write(const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        data_->insert(data_->end(), bytes, bytes + size);
        return true;
    }
    bool close() override { return true; }

private:
    std::map<std::string, std::shared_ptr<const cmapMemoryStore::bytes>>& files_;
    std::string path_;
    std::shared_ptr<cmapMemoryStore::bytes> data_;
};

class memorySource final : public cmapByteSource {
public:
    // data_ must stay declared before reader_, because members are initialised in that order and
    // reader_ takes its pointer and size from data_. Both are taken once, so the vector must not
    // grow while it is read.
    explicit memorySource(std::shared_ptr<const cmapMemoryStore::bytes> data)
        : data_(std::move(data)), reader_(data_->data(), data_->size())
    {}
    bool read(void* out, std::size_t size) override { return reader_.read(out, size); }

private:
    std::shared_ptr<const cmapMemoryStore::bytes> data_; // kept alive while read
    cmapSpanSource reader_;
};

cmapDiskStore& diskStore()
{
    static cmapDiskStore store;
    return store;
}

} // namespace

bool cmapSpanSource::read(void* out, std::size_t size)
{
    // position_ never passes size_, so this subtraction cannot wrap, whereas position_ + size
    // could. With 10 bytes and position 8, a read of 4 fails because 4 > 2, copies nothing and
    // leaves the position at 8.
    if (size > size_ - position_) return false;
    // An empty vector may give a null pointer, which memcpy must not get even for 0 bytes.
    if (size) std::memcpy(out, data_ + position_, size);
    position_ += size;
    return true;
}

bool cmapBufferSink::write(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
    return true;
}

std::unique_ptr<cmapByteSink> cmapDiskStore::create(const std::string& path)
{
    // Made through the engine's file service, so that the run's clean-up and the close, which
    // remove only what this engine made, remove the work file too.
    std::FILE* file = nestFileOpen(nestCurrentEngine(), path, "wb").release();
    if (!file) return nullptr;
    return std::make_unique<diskSink>(file);
}

std::unique_ptr<cmapByteSource> cmapDiskStore::open(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    return std::make_unique<diskSource>(file);
}

bool cmapDiskStore::exists(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// Removing a path that was never there also gives true, since the second test finds nothing to
// open.
bool cmapDiskStore::remove(const std::string& path) { return std::remove(path.c_str()) == 0 || !exists(path); }

std::unique_ptr<cmapByteSink> cmapMemoryStore::create(const std::string& path)
{
    return std::make_unique<memorySink>(files_, path);
}

std::unique_ptr<cmapByteSource> cmapMemoryStore::open(const std::string& path)
{
    auto found = files_.find(path);
    if (found == files_.end()) return nullptr;
    return std::make_unique<memorySource>(found->second);
}

bool cmapMemoryStore::exists(const std::string& path) { return files_.count(path) != 0; }

bool cmapMemoryStore::remove(const std::string& path)
{
    files_.erase(path);
    return true;
}

const cmapMemoryStore::bytes* cmapMemoryStore::find(const std::string& path) const
{
    // The pointer is good only until the path is created again or removed, as the map may hold the
    // last share.
    auto found = files_.find(path);
    return found == files_.end() ? nullptr : found->second.get();
}

cmapWorkStore& cmapCurrentWorkStore()
{
    cmapWorkStore* store = nestCurrentEngine().cmapStore;
    return store ? *store : diskStore();
}

// Switching stores moves no files: what was written through one is not found through the other.
void cmapSetWorkStore(cmapWorkStore* store) { nestCurrentEngine().cmapStore = store; }

} // namespace zorafit
