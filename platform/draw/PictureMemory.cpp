#include "platform/draw/PictureMemory.h"

#include <algorithm>
#include <cstdlib>
#include <sys/mman.h>

namespace tarnex::draw {

CPictureMemory& CPictureMemory::Shared()
{
    // Never destroyed: a picture may be let go after the process's other statics are.
    static CPictureMemory& memory = *new CPictureMemory;
    return memory;
}

CPictureMemory::~CPictureMemory()
{
    for (const CBlock& b : held_)
        std::free(b.Data);
}

void* CPictureMemory::Take(size_t bytes)
{
    bytes = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    {
        const std::lock_guard lock(mutex_);
        // The smallest that serves, so that a small view leaves the larger blocks to large ones; of
        // those alike the last let go, whose pixels are the likeliest still in the cache.
        auto best = held_.end();
        for (auto b = held_.begin(); b != held_.end(); ++b)
            if (b->Bytes >= bytes && b->Bytes / 2 <= bytes && (best == held_.end() || b->Bytes <= best->Bytes))
                best = b;
        if (best != held_.end()) {
            const CBlock block = *best;
            held_.erase(best);
            handed_.push_back(block);
            return block.Data;
        }
    }
    void* const data = std::aligned_alloc(kAlignment, bytes);
    if (!data)
        return nullptr;
    // Only a hint: without huge pages the picture is on small ones, as any other.
    madvise(data, bytes, MADV_HUGEPAGE);
    const std::lock_guard lock(mutex_);
    handed_.push_back({data, bytes});
    return data;
}

void CPictureMemory::Give(void* block)
{
    if (!block)
        return;
    std::vector<void*> freed;
    {
        const std::lock_guard lock(mutex_);
        const auto it = std::find_if(handed_.begin(), handed_.end(), [&](const CBlock& b) { return b.Data == block; });
        if (it == handed_.end())
            return;
        const CBlock given = *it;
        handed_.erase(it);
        if (given.Bytes > kMostHeldBytes) {
            freed.push_back(given.Data);
        } else {
            held_.push_back(given);
            size_t total = Held();
            while (held_.size() > kMostHeld || total > kMostHeldBytes) {
                total -= held_.front().Bytes;
                freed.push_back(held_.front().Data);
                held_.erase(held_.begin());
            }
        }
    }
    for (void* data : freed)
        std::free(data);
}

size_t CPictureMemory::HeldBytes() const
{
    const std::lock_guard lock(mutex_);
    return Held();
}

size_t CPictureMemory::Held() const
{
    size_t total = 0;
    for (const CBlock& b : held_)
        total += b.Bytes;
    return total;
}

} // namespace tarnex::draw
