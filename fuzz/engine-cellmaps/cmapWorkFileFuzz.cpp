// Reads a cell-map work file from arbitrary bytes: the header, then map records until one fails.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/profiles/cmapWorkFile.h"

namespace {

class fuzzSource final : public zorafit::cmapByteSource {
public:
    fuzzSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool read(void* out, std::size_t size) override
    {
        if (size > size_ - at_) return false;
        if (size) std::memcpy(out, data_ + at_, size);
        at_ += size;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzSource source(data, size);
    std::int32_t count = 0;
    if (!zorafit::cmapReadWorkHeader(source, nullptr, nullptr, nullptr, &count)) return 0;
    for (int i = 0; i < 64; ++i) {
        zorafit::angularCmap record;
        zorafit::cellMapPtr map = zorafit::cmapReadFromFile(source, record, i % 2 ? 1 : 2);
        if (!map) break;
        zorafit::cmapRowStatistics(*map);
    }
    return 0;
}
