#pragma once

// Small part and group files for the tests of the previews in the open dialogs.

#include "nest/Group.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace tarnex::test {

// A rectangular part of `width` × `height` inches from the origin, saved at `path`.
inline void WriteRectanglePart(const std::filesystem::path& path, float width, float height,
                               const CString& material = CString(u"MS 0.125"),
                               std::initializer_list<std::pair<int, const char16_t*>> setupLines = {})
{
    CPart part;
    part.Outline = std::make_unique<CPartFeature>();
    part.Outline->MakeRectangle(0, 0, width, height);
    part.Outline->Outline = 1;
    part.Material = material;
    for (const auto& [index, text] : setupLines)
        part.SetupLines[size_t(index)] = CString(text);
    part.UpdateSizeFromOutline();
    ASSERT_EQ(part.Save(CString(path.string())), kStatusSuccess) << path;
}

// A group file of the parts, each placed at its offset; `structured` groups place their members.
inline void WriteGroup(const std::filesystem::path& path, bool structured,
                       std::initializer_list<std::pair<std::filesystem::path, float>> members)
{
    CGroup group;
    group.Name = CString(path.string());
    group.Structured = structured ? 1 : 0;
    for (const auto& [part, x] : members) {
        auto entry = std::make_unique<CGroupEntry>();
        entry->Name = CString(part.string());
        entry->X = x;
        group.Entries.AddTail(std::move(entry));
    }
    ASSERT_EQ(group.Save(CString(path.string())), kStatusSuccess) << path;
}

} // namespace tarnex::test
