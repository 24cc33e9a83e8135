#pragma once

// Where cell-map work files live. The disk store writes real files in the work folder; the memory
// store keeps the same bytes in memory, so that a run reads every part's maps for every sheet
// without touching the disk. Both hold exactly the bytes of the files.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zorafit {

// A file open for writing; false at the first short write.
class cmapByteSink {
public:
    virtual ~cmapByteSink() = default;
    virtual bool write(const void* data, std::size_t size) = 0;
    // Finishes the file; false when its last bytes could not be written.
    virtual bool close() = 0;
};

// A file open for reading; false at the first short read.
class cmapByteSource {
public:
    virtual ~cmapByteSource() = default;
    virtual bool read(void* data, std::size_t size) = 0;
};

// Reads bytes held elsewhere, which must outlive it.
class cmapSpanSource final : public cmapByteSource {
public:
    cmapSpanSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool read(void* out, std::size_t size) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Collects what is written.
class cmapBufferSink final : public cmapByteSink {
public:
    bool write(const void* data, std::size_t size) override;
    bool close() override { return true; }
    std::vector<std::uint8_t> bytes;
};

class cmapWorkStore {
public:
    virtual ~cmapWorkStore() = default;
    // A new empty file at the path (an old one is replaced); null when it cannot be made.
    virtual std::unique_ptr<cmapByteSink> create(const std::string& path) = 0;
    // null when the file does not exist or cannot be read.
    virtual std::unique_ptr<cmapByteSource> open(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Removes the file when it exists; true when it is gone.
    virtual bool remove(const std::string& path) = 0;
};

class cmapDiskStore final : public cmapWorkStore {
public:
    std::unique_ptr<cmapByteSink> create(const std::string& path) override;
    std::unique_ptr<cmapByteSource> open(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool remove(const std::string& path) override;
};

class cmapMemoryStore final : public cmapWorkStore {
public:
    using bytes = std::vector<std::uint8_t>;

    std::unique_ptr<cmapByteSink> create(const std::string& path) override;
    std::unique_ptr<cmapByteSource> open(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool remove(const std::string& path) override;

    // The bytes of a file, null when there is none.
    const bytes* find(const std::string& path) const;

private:
    // Shared, so that a file being read stays whole while it is written again.
    std::map<std::string, std::shared_ptr<const bytes>> files_;
};

// The current engine's store of work files: the disk store unless one was installed.
cmapWorkStore& cmapCurrentWorkStore();
// Installs a store in the current engine (null: back to the disk store); the caller keeps it alive.
void cmapSetWorkStore(cmapWorkStore* store);

} // namespace zorafit
