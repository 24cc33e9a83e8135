/*
 * Supplies the saved part that the number dialogs are tested on, and reads a file back whole so
 * that a test can see whether a save changed it.
 */
#pragma once

#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace counter_test {

// A part with two counter paths (the second starting at 100) and a plain text, saved to `path`.
inline std::unique_ptr<CPart> CounterPart(const std::string& path)
{
    auto part = std::make_unique<CPart>();
    CTextEtchData counter;
    counter.PartNumber = 1;
    counter.Text = u"1";
    part->AddTextFeature(counter, 1);
    CTextEtchData plain;
    plain.Text = u"AB";
    part->AddTextFeature(plain, 1);
    // The same record is used again, so the part number mark and the text "1" carry over and just
    // the range changes.
    counter.Start = counter.CurValue = 100;
    counter.End = 999;
    part->AddTextFeature(counter, 1);
    auto outline = std::make_unique<CPartFeature>();
    outline->MakeRectangle(0, 0, 4, 2);
    outline->Outline = 1;
    part->Outline = std::move(outline);
    part->FileName = CString(path);
    // ASSERT_EQ cannot be used in a function that returns a value, so a failed save is reported
    // and the part still returned.
    EXPECT_EQ(part->Save(part->FileName), tarnex::kStatusSuccess);
    return part;
}

inline std::string FileText(const std::string& path)
{
    // Binary mode keeps line ends as they are, so two texts are equal just when the bytes are.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace counter_test
