#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace tarnex::draw {

// The memory of screen-sized pictures, held when a picture is let go for the next one to take. A
// block handed back to the system went, on a virtual machine, back to its host, and the next
// picture's first fill waited for the host to give each page again: about 30 ms for a 1920 x 1080
// picture, against a fraction of a millisecond for memory the process still holds.
class CPictureMemory {
public:
    // Blocks are aligned to huge pages and a whole number of them long.
    static constexpr size_t kAlignment = size_t(2) << 20;
    // What is held at most: a few screens' pictures.
    static constexpr size_t kMostHeld = 4;
    static constexpr size_t kMostHeldBytes = size_t(128) << 20;

    // The process's: the pictures of every view take from it and give back to it.
    static CPictureMemory& Shared();

    CPictureMemory() = default;
    CPictureMemory(const CPictureMemory&) = delete;
    CPictureMemory& operator=(const CPictureMemory&) = delete;
    ~CPictureMemory();

    // A block of at least `bytes`: a held one of no more than twice that, or a new one asked to
    // lie on huge pages. Null when the system has none.
    void* Take(size_t bytes);
    // A block Take gave: held while there is room (the longest held let go for it), freed
    // otherwise.
    void Give(void* block);
    size_t HeldBytes() const;

private:
    struct CBlock {
        void* Data;
        size_t Bytes;
    };
    // The bytes held, with the lock taken.
    size_t Held() const;
    mutable std::mutex mutex_;
    std::vector<CBlock> held_, handed_;
};

} // namespace tarnex::draw
