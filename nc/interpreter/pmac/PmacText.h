#pragma once

#include <cstring>
#include <string_view>

// The motion-controller text of one block: at most 256 characters in a fixed buffer, so a block
// never allocates. Every write checks the room; a write that does not fit changes nothing and
// returns false (the caller's "Command too long" status).
namespace tarnex::nc {

class CPmacText {
public:
    static constexpr int kCapacity = 256;

    CPmacText() = default;
    // Blocks copy one another all the time; the characters past the length are never read.
    CPmacText(const CPmacText& other) { *this = other; }
    CPmacText& operator=(const CPmacText& other)
    {
        if (this != &other) {
            length_ = other.length_;
            std::memcpy(buffer_, other.buffer_, static_cast<size_t>(length_));
        }
        return *this;
    }

    int Length() const { return length_; }
    std::string_view View() const { return {buffer_, static_cast<size_t>(length_)}; }
    void Clear() { length_ = 0; }

    bool Append(std::string_view text);
    bool Insert(int position, std::string_view text);
    // "CALL5A61S26": the word followed by whole numbers, each after its letter, the first with
    // none ("CALL" then 5, "A" then 61, ...).
    bool AppendInt(std::string_view word, long value);
    // A letter and the value with `decimals` (4 or 5) decimals, trailing zeros and a trailing
    // point removed: X1.5, X2, X-0.25.
    bool AppendNumber(char letter, double value, int decimals);
    // The blend call of a move: "CALL5" with its acceleration and S-curve times in milliseconds.
    bool AppendBlend(int accelMs, int sCurveMs)
    {
        return AppendInt("CALL", 5) && AppendInt("A", accelMs) && AppendInt("S", sCurveMs);
    }

private:
    char buffer_[kCapacity] = {};
    int length_ = 0;
};

} // namespace tarnex::nc
