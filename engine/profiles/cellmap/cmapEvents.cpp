/*
 * Collects the places where outlines meet a cell grid, one list per scan line, and can print them
 * as text. A set must be sized before the first append, because appending indexes a list that
 * already exists. Sorting is a separate step on one list; until then events stay in append order.
 */
#include "engine/profiles/cellmap/cmapEvents.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/parray1.h"
#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

bool cmapEventSetInit(cmapEventSet& set, int rows, int columns, int capacity)
{
    if (rows < 1 || columns < 1 || rows > cmapMaxCells) return false;
    set.capacity = capacity;
    set.columns = columns;
    // This also drops the events of an earlier use. cellSize is not touched, so the caller sets
    // it.
    set.lists.assign(static_cast<std::size_t>(rows) + 1, {});
    return true;
}

void cmapEventAppend(cmapEventSet& set, int line, cmapEvent event)
{
    std::vector<cmapEvent>& list = set.lists[static_cast<std::size_t>(line)];
    // A lost event would open a hole in a part, so a full list stops the map.
    if (static_cast<int>(list.size()) >= set.capacity) {
        parray1DefaultError(parray1IndexRefused);
        return;
    }
    list.push_back(event);
}

void cmapSortEvents(std::vector<cmapEvent>& list)
{
    std::sort(list.begin(), list.end(), [](const cmapEvent& a, const cmapEvent& b) {
        // Row side and profile id are not compared, so events with the same column and state may
        // end up in any order.
        return a.column != b.column ? a.column < b.column : a.state < b.state;
    });
}

namespace {

std::string eventLine(const char* state, int a, int b, int c)
{
    return std::string(state) + '\t' + std::to_string(a) + '\t' + std::to_string(b) + '\t' + std::to_string(c) + '\n';
}

bool writeText(const char* fileName, const std::string& text)
{
    if (!fileName) return false;
    std::FILE* file = std::fopen(fileName, "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write; a failure while
    // closing also gives false.
    return std::fclose(file) == 0 && ok;
}

} // namespace

bool cmapDumpEventSet(const char* fileName, int on, const cmapEventSet& set)
{
    if (!on) return true;
    std::string text;
    for (const std::vector<cmapEvent>& list : set.lists)
        for (const cmapEvent& e : list)
            text += eventLine(cmapEventStateText(e.state), e.profileId, e.column, e.rowSide);
    return writeText(fileName, text);
}

bool cmapDumpEventList(const std::vector<cmapEvent>& list, const char* fileName)
{
    std::string text = "STATE\tX-VAL\tProf_ID\tDirn\n";
    // Only the low byte of the id is printed, so profile 257 shows as 1.
    for (const cmapEvent& e : list)
        text += eventLine(cmapEventStateText(e.state), e.column, e.profileId & 0xFF, e.rowSide);
    return writeText(fileName, text);
}

const char* cmapEventStateText(int state)
{
    switch (state) {
    case cmapEnterMaterial:
        return "EM";
    case cmapLeaveMaterial:
        return "XM";
    case cmapEnterVoid:
        return "EV";
    case cmapLeaveVoid:
        return "XV";
    default:
        return "UK";
    }
}

} // namespace zorafit
