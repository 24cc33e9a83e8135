// A message text from outside (a caller or a message file) replaces a row and is then formatted
// with the row's arguments: whatever the text, it is either refused or formats safely.

#include "engine/base/nestMessageTable.h"
#include "fuzz/engineCallFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace zorafit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static nestMessageTable table;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engineFuzz::runInCallFrame([&] {
        // Rows with no, text, integer and real arguments.
        const int rows[] = {3, 609, 202, 6004, 4001};
        const std::array<nestArg, 5> args{nestArg("S"), nestArg(3), nestArg("P"), nestArg(1.5), nestArg(2.5)};
        for (int row : rows) {
            table.set(row, 0, text);
            std::string out = table.format(row, args);
            if (out.size() > nestMessageTable::textLimit)
                __builtin_trap();
        }
        std::array<nestArg, 3> mixed{nestArg(1), nestArg(2.0), nestArg("x")};
        (void)nestFormatText(text, mixed, 999);
    });
    return 0;
}
