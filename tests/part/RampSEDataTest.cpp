/*
 * Pins down the ramp record's defaults, its copying and its two stored forms, XML and binary
 * archive. Sample returns a record in which every field differs from its default, so a field lost
 * on the way shows up in the comparison. XML leaves the scale out, while the archive keeps it.
 * Tests that read whole objects back register the part classes first.
 */
#include "part/RampSEData.h"

#include "common/XmlDoc.h"
#include "part/PartClasses.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CRampSEData Sample()
{
    CRampSEData r;
    r.NumSegments = 5;
    // 0.125 and 2.5 are exact in binary floating point, so a round trip can be compared with plain
    // equality.
    r.Length = 0.125f;
    r.Scale = 2.5f;
    r.FeedrateUnits = 1;
    r.Value1 = 10;
    r.Value2 = 20;
    r.Value3 = 30;
    r.Value4 = 40;
    r.Value5 = 55;
    r.AuxCut = 1;
    return r;
}

TEST(RampSEData, NewRecordHasTheDefaultRamp)
{
    const CRampSEData r;
    EXPECT_EQ(r.NumSegments, 3);
    EXPECT_FLOAT_EQ(r.Length, 0.01f);
    EXPECT_FLOAT_EQ(r.Scale, 1.0f);
    EXPECT_EQ(r.FeedrateUnits, 0);
    EXPECT_EQ(r.Value1, 80);
    EXPECT_EQ(r.Value2, 50);
    EXPECT_EQ(r.Value3, 20);
    EXPECT_EQ(r.Value4, 0);
    EXPECT_EQ(r.Value5, 0);
    EXPECT_EQ(r.AuxCut, 0);
}

TEST(RampSEData, CopyTakesEveryField)
{
    CRampSEData r;
    r.Copy(Sample());
    EXPECT_TRUE(r == Sample());
}

TEST(RampSEData, XmlWritesChildrenInOrderWithoutScale)
{
    CXmlDoc doc(u"RampStart");
    doc.FindElem();
    Sample().WriteXml(doc);
    std::string text = doc.GetDoc().ToUtf8();
    // Line breaks are dropped so that the comparison rests on the order and content of the
    // elements.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    EXPECT_EQ(text, "<?xml version=\"1.0\" ?><RampStart><NumSegments>5</NumSegments><Length>0.125</Length>"
                    "<FeedrateUnits>1</FeedrateUnits><AuxCut>1</AuxCut><Value1>10</Value1>"
                    "<Value2>20</Value2><Value3>30</Value3><Value4>40</Value4><Value5>55</Value5>"
                    "</RampStart>");
}

TEST(RampSEData, XmlReadsBackAndKeepsDefaultsOfMissingChildren)
{
    CXmlDoc doc(u"R");
    doc.FindElem();
    Sample().WriteXml(doc);
    CRampSEData back;
    doc.ResetChildPos();
    back.ReadXml(doc);
    CRampSEData expected = Sample();
    expected.Scale = 1.0f; // not stored
    EXPECT_TRUE(back == expected);

    // Children in any order, some missing: each is searched from the first child.
    CXmlDoc partial;
    ASSERT_TRUE(partial.SetDoc(u"<R><Value2>7</Value2><NumSegments>2</NumSegments><Length>x</Length></R>"));
    partial.FindElem();
    CRampSEData r;
    r.ReadXml(partial);
    EXPECT_EQ(r.NumSegments, 2);
    EXPECT_EQ(r.Value2, 7);
    // The text "x" is not a number, so the default length stays, just as for a missing child.
    EXPECT_FLOAT_EQ(r.Length, 0.01f);
    EXPECT_EQ(r.Value1, 80);
    EXPECT_EQ(r.AuxCut, 0);
}

TEST(RampSEData, ArchiveStoresAllFieldsAndReadsThemBack)
{
    RegisterPartClasses();
    CArchive out;
    const CRampSEData s = Sample();
    out.WriteObject(&s);
    CArchive in(out.Buffer());
    const auto back = in.ReadObjectAs<CRampSEData>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == s);
    EXPECT_TRUE(in.AtEnd());

    // The bare field image is 38 bytes: int16, two floats, seven int32.
    CArchive bare;
    // Serialize runs in both directions and is called on a temporary copy because s is const. An
    // archive created without bytes stores, one created from bytes loads.
    CRampSEData(s).Serialize(bare);
    EXPECT_EQ(bare.Buffer().size(), 38u);
}

TEST(RampSEData, SchemaOneArchiveHasNoAuxCut)
{
    RegisterPartClasses();
    CArchive out;
    const CRampSEData s = Sample();
    out.WriteObject(&s);
    std::vector<uint8_t> bytes = out.Buffer();
    // New-class tag, schema, name length, "CRampSEData", then the fields; drop AuxCut and say schema 1.
    ASSERT_EQ(bytes[2], 2);
    bytes[2] = 1;
    // AuxCut is the last field written and takes four bytes, so the cut removes exactly that
    // field.
    bytes.resize(bytes.size() - 4);
    CArchive in(bytes);
    const auto back = in.ReadObjectAs<CRampSEData>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->AuxCut, 0);
    EXPECT_EQ(back->Value5, 55);
    EXPECT_TRUE(in.AtEnd());
}

TEST(RampSEData, TruncatedArchiveThrows)
{
    CArchive out;
    CRampSEData s = Sample();
    s.Serialize(out);
    std::vector<uint8_t> bytes = out.Buffer();
    // The segment count and two floats take 10 bytes and two integers 8 more, so the data ends
    // inside the third integer.
    bytes.resize(20);
    CArchive in(bytes);
    CRampSEData r;
    EXPECT_THROW(r.Serialize(in), CArchiveException);
}

} // namespace
