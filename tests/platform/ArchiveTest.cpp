/*
 * Exercises the archive both ways: some tests write values and compare the bytes, others build
 * bytes by hand and check what the reader makes of them or why it refuses them. A small set of
 * serialisable classes gives the object tests a tree with nullable pointers, a versioned field and
 * a class that needs a context. Their classes are registered by a static object before the tests
 * run, because the reader finds a class by the name in the data. Malformed input goes through one
 * helper that turns the thrown cause into a number to compare.
 */
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A small family: a versionable shape holding a plain point and a list of child shapes.
class CTestPoint : public CObject {
    DECLARE_SERIAL(CTestPoint)
public:
    int32_t x = 0, y = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << x << y;
        else
            ar >> x >> y;
    }
};
// A plain schema number without the versionable flag, so only schema 1 is accepted; a CTestPoint
// stored with schema 9 ends in badSchema.
IMPLEMENT_SERIAL(CTestPoint, CObject, 1)

class CTestShape : public CObject {
    DECLARE_SERIAL(CTestShape)
public:
    CString name;
    float weight = 0; // schema 2 and later
    // Kept so that a test can see which schema the archive reported; it stays 0 on a shape that
    // was never read.
    uint32_t schemaRead = 0;
    std::unique_ptr<CTestPoint> origin;
    std::vector<std::unique_ptr<CTestShape>> children;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            // Fields go out in the order the loading branch takes them, and weight is written
            // unconditionally because new data always carries schema 2.
            ar << name << weight;
            ar.WriteObject(origin.get());
            ar << static_cast<int32_t>(children.size());
            for (auto& c : children)
                ar.WriteObject(c.get());
        } else {
            // Asked for first, since it decides whether four bytes of weight follow the name.
            schemaRead = ar.GetObjectSchema();
            ar >> name;
            if (schemaRead >= 2)
                ar >> weight;
            origin = ar.ReadObjectAs<CTestPoint>();
            // Even a null child takes a two-byte tag, which is the 2 passed here; a count the
            // remaining data cannot hold is refused with badLength.
            const int32_t n = ar.ReadCount(2);
            for (int32_t i = 0; i < n; ++i)
                children.push_back(ar.ReadObjectAs<CTestShape>());
        }
    }
};
// The flag lets the reader accept older schemas and leave the difference to Serialize. It is not
// part of the stored number, which is plain 2.
IMPLEMENT_SERIAL(CTestShape, CObject, VERSIONABLE_SCHEMA | 2)

// A record that starts from a unit only the reader knows: it has no empty form.
class CTestMeasure : public CObject {
    DECLARE_SERIAL(CTestMeasure)
public:
    // There is no default constructor, so the archive cannot make an empty one by itself and has
    // to get the object from a context.
    explicit CTestMeasure(int32_t u) : unit(u) {}
    int32_t unit;
    int32_t value = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
};
IMPLEMENT_SERIAL_FROM_CONTEXT(CTestMeasure, CObject, 1)

class CUnitContext final : public CArchiveContext {
public:
    explicit CUnitContext(int32_t unit) : unit_(unit) {}
    std::unique_ptr<CObject> Create(const CRuntimeClass& cls) const override
    {
        // Null means that this context does not build the class, and the archive then uses the
        // class's own creator, as it does for CTestPoint.
        return &cls == RUNTIME_CLASS(CTestMeasure) ? std::make_unique<CTestMeasure>(unit_) : nullptr;
    }

private:
    int32_t unit_;
};

struct Registered {
    Registered()
    {
        CClassRegistry::Register(RUNTIME_CLASS(CTestPoint));
        CClassRegistry::Register(RUNTIME_CLASS(CTestShape));
        CClassRegistry::Register(RUNTIME_CLASS(CTestMeasure));
    }
} registered;

using Bytes = std::vector<uint8_t>;

// Low byte first, so 0x8001 becomes 01 80.
void Put16(Bytes& b, uint16_t v)
{
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}
// The length is 16 bits and no terminating zero is stored: "CTestShape" gives 0A 00 and then ten
// letters.
void PutName(Bytes& b, const char* name)
{
    Put16(b, static_cast<uint16_t>(std::strlen(name)));
    b.insert(b.end(), name, name + std::strlen(name));
}

// The cause of the failure, or -1 when the bytes read as an object.
int FailureOf(const Bytes& bytes)
{
    // Only the archive's own exception is caught; anything else escapes and fails the test that
    // called.
    try {
        CArchive ar(bytes);
        ar.ReadObject(RUNTIME_CLASS(CTestShape));
        return -1;
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
}

} // namespace

TEST(CArchive, PrimitivesAreLittleEndian)
{
    CArchive out;
    out << int32_t(-2) << uint16_t(0x1234) << 1.5f << 0.25;
    // In order: -2 in four bytes, 0x1234 in two, 1.5f as 0x3FC00000 and 0.25 as
    // 0x3FD0000000000000, 18 bytes together.
    const Bytes expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0xD0, 0x3F};
    EXPECT_EQ(out.Buffer(), expected);
    CArchive in(out.Buffer());
    EXPECT_EQ(in.ReadValue<int32_t>(), -2);
    EXPECT_EQ(in.ReadValue<uint16_t>(), 0x1234);
    EXPECT_EQ(in.ReadValue<float>(), 1.5f);
    EXPECT_EQ(in.ReadValue<double>(), 0.25);
    EXPECT_TRUE(in.AtEnd());
}

TEST(CArchive, StringFormsDecode)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::u16string text;
    };
    // Single-byte text is read as Windows-1252, which is why 0x80 must come out as the euro sign
    // U+20AC.
    const std::vector<Case> cases = {
        {"ansi short", {3, 'a', 0xE9, 0x80}, u"a\u00E9\u20AC"},
        {"ansi empty", {0}, u""},
        {"ansi word length",
         [] {
             // 0xFF in the one-byte length says that a 16-bit length follows.
             Bytes b{0xFF};
             Put16(b, 300);
             b.insert(b.end(), 300, 'x');
             return b;
         }(),
         std::u16string(300, u'x')},
        {"ansi dword length",
         [] {
             Bytes b{0xFF};
             // 0xFFFF in the 16-bit length in turn says that a 32-bit length follows.
             Put16(b, 0xFFFF);
             Put32(b, 2);
             b.push_back('o');
             b.push_back('k');
             return b;
         }(),
         u"ok"},
        {"wide short", {0xFF, 0xFE, 0xFF, 2, 'h', 0, 0x3A, 0x04}, u"h\u043A"},
        {"wide word length",
         [] {
             // FF FE FF marks wide text, after which the length starts again from one byte; the
             // fourth 0xFF moves it on to 16 bits. The length counts UTF-16 units, so 256 here
             // covers 512 bytes.
             Bytes b{0xFF, 0xFE, 0xFF, 0xFF};
             Put16(b, 256);
             for (int i = 0; i < 256; ++i) {
                 b.push_back('w');
                 b.push_back(0);
             }
             return b;
         }(),
         std::u16string(256, u'w')},
    };
    for (const Case& c : cases) {
        CArchive in(c.bytes);
        EXPECT_EQ(in.ReadString().Str(), c.text) << c.what;
        EXPECT_TRUE(in.AtEnd()) << c.what;
    }
}

TEST(CArchive, WritesTheWideFormWithEachLengthPrefix)
{
    // The lengths sit on both sides of each change of prefix. 0xFFFE already needs the 32-bit
    // form, because that value in the 16-bit place marks wide text.
    for (int length : {0, 254, 255, 0xFFFD, 0xFFFE, 70000}) {
        CArchive out;
        out.WriteString(CString(u'z', length));
        const Bytes& b = out.Buffer();
        ASSERT_GE(b.size(), 4u);
        EXPECT_EQ(b[0], 0xFF);
        EXPECT_EQ(b[1], 0xFE);
        EXPECT_EQ(b[2], 0xFF);
        // One byte, or 0xFF plus two, or 0xFF plus 0xFFFF plus four. Length 255 thus takes 3 + 3 +
        // 510 = 516 bytes.
        const size_t prefix = length < 255 ? 1 : (length < 0xFFFE ? 3 : 7);
        EXPECT_EQ(b.size(), 3 + prefix + 2 * static_cast<size_t>(length)) << length;
        CArchive in(b);
        EXPECT_EQ(in.ReadString().GetLength(), length);
    }
}

TEST(CArchive, ObjectTagsFollowTheClassMap)
{
    CTestShape root;
    root.name = u"root";
    root.origin = std::make_unique<CTestPoint>();
    root.origin->x = 7;
    for (int i = 0; i < 2; ++i) {
        auto child = std::make_unique<CTestShape>();
        child->name = CString::Formatted("c%d", i);
        root.children.push_back(std::move(child));
    }
    CArchive out;
    out.WriteObject(&root);
    const Bytes& b = out.Buffer();
    // New class: 0xFFFF, schema 2 without the versionable flag, name length and name.
    ASSERT_GE(b.size(), 16u);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(b[2], 2);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(b[4], 10);
    EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 16), "CTestShape");

    // Class CTestShape is index 1, the root 2, class CTestPoint 3, the point 4, so the children
    // come as 0x8001 (a known class) each.
    size_t tags = 0;
    // Looks at every offset rather than parsing, so the names and numbers in the tree must not
    // happen to contain 01 80.
    for (size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0x01 && b[i + 1] == 0x80)
            ++tags;
    EXPECT_EQ(tags, 2u);

    CArchive in(b);
    auto read = in.ReadObjectAs<CTestShape>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, CString(u"root"));
    ASSERT_TRUE(read->origin);
    EXPECT_EQ(read->origin->x, 7);
    ASSERT_EQ(read->children.size(), 2u);
    EXPECT_EQ(read->children[1]->name, CString(u"c1"));
    // The child's tag holds only a class index, so its schema must be remembered from the class's
    // first appearance.
    EXPECT_EQ(read->children[1]->schemaRead, 2u);
    EXPECT_TRUE(in.AtEnd());
}

// Two readers with their own contexts build the same bytes each with its own unit; classes the
// context does not know come from their own creators, and a class with no empty form fails to
// read without a context.
TEST(CArchive, ObjectsAreBuiltByTheReadersContext)
{
    // The unit 1 is not stored and differs from both units used below, so the unit read back can
    // only come from the context.
    CTestMeasure measure(1);
    measure.value = 42;
    CTestPoint point;
    point.x = 5;
    CArchive out;
    out.WriteObject(&measure);
    out.WriteObject(&point);
    const Bytes& b = out.Buffer();
    for (const int32_t unit : {10, 25}) {
        // Declared before the archive, which is given its address, so that it outlives the
        // archive.
        const CUnitContext context(unit);
        CArchive in(b);
        in.SetContext(&context);
        auto read = in.ReadObjectAs<CTestMeasure>();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->unit, unit);
        EXPECT_EQ(read->value, 42);
        auto other = in.ReadObjectAs<CTestPoint>();
        ASSERT_TRUE(other);
        EXPECT_EQ(other->x, 5);
    }
    CArchive plain(b);
    try {
        plain.ReadObjectAs<CTestMeasure>();
        // Without this line a read that wrongly succeeded would pass unnoticed, as the check of
        // the cause sits in the handler.
        ADD_FAILURE() << "read without a context";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
}

TEST(CArchive, VersionableClassReadsAnOlderSchema)
{
    Bytes b;
    Put16(b, 0xFFFF);
    Put16(b, 1); // schema 1: no weight
    PutName(b, "CTestShape");
    // Six bytes follow the name. If weight were read for schema 1 it would swallow four of them,
    // and the count would then run out of data.
    b.insert(b.end(), {2, 'o', 'l'});
    Put16(b, 0); // no origin
    Put32(b, 0); // no children
    CArchive in(b);
    auto shape = in.ReadObjectAs<CTestShape>();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->schemaRead, 1u);
    EXPECT_EQ(shape->name, CString(u"ol"));
    EXPECT_EQ(shape->weight, 0.0f);
}

TEST(CArchive, RefusesWhatItCannotTrust)
{
    // Gives a shape up to the point where the tag of its origin is expected, so what a case
    // appends is read as a CTestPoint. Weight is always written, which fits only schema 2.
    auto shapeHeader = [](uint16_t schema) {
        Bytes b;
        Put16(b, 0xFFFF);
        Put16(b, schema);
        PutName(b, "CTestShape");
        b.insert(b.end(), {0}); // empty name
        Put32(b, 0);            // weight
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        CArchiveException::Cause cause;
    };
    std::vector<Case> cases;
    {
        Bytes b = shapeHeader(2);
        Put16(b, 0xFFFF);
        Put16(b, 9); // plain class with a foreign schema
        PutName(b, "CTestPoint");
        cases.push_back({"foreign schema of a plain class", b, CArchiveException::badSchema});
    }
    {
        Bytes b;
        Put16(b, 0xFFFF);
        Put16(b, 1);
        PutName(b, "CNoSuchClass");
        cases.push_back({"unknown class", b, CArchiveException::badClass});
    }
    {
        Bytes b = shapeHeader(2);
        Put16(b, 0xFFFF);
        Put16(b, 1);
        PutName(b, "CTestShape"); // a shape where a point belongs
        cases.push_back({"wrong class for the field", b, CArchiveException::badClass});
    }
    {
        Bytes b = shapeHeader(2);
        // Classes and objects share one numbering: the class took index 1 and the root 2, although
        // the root is still being read.
        Put16(b, 2); // the root itself: a cycle
        cases.push_back({"back-reference to the object being read", b, CArchiveException::badIndex});
    }
    {
        Bytes b = shapeHeader(2);
        // The high bit marks a class index, here 5, while only 1 and 2 have been given out.
        Put16(b, 0x8005); // class index that does not exist
        cases.push_back({"unknown class index", b, CArchiveException::badIndex});
    }
    {
        Bytes b = shapeHeader(2);
        // 0x7FFF announces a 32-bit tag, in which the class bit is 0x80000000; the rest is index
        // 1, the shape class.
        Put16(b, 0x7FFF);
        Put32(b, 0x80000001); // big tag naming the shape class where a point belongs
        cases.push_back({"big class tag of the wrong class", b, CArchiveException::badClass});
    }
    {
        Bytes b = shapeHeader(2);
        Put16(b, 0);
        // The largest positive int32_t, so the count is refused for its size and not for its sign.
        Put32(b, 0x7FFFFFFF); // children count far beyond the data
        cases.push_back({"huge count", b, CArchiveException::badLength});
    }
    {
        Bytes b;
        Put16(b, 0xFFFF);
        Put16(b, 2);
        PutName(b, "CTestShape");
        // Each length field holds its highest value and so passes on to the next wider one, up to
        // 64 bits.
        b.push_back(0xFF);
        Put16(b, 0xFFFF);
        Put32(b, 0xFFFFFFFF);
        for (int i = 0; i < 8; ++i)
            b.push_back(0x7F); // 64-bit length
        cases.push_back({"huge string length", b, CArchiveException::badLength});
    }
    {
        // Each shape holds one child shape, deeper than any file of ours nests.
        Bytes b;
        for (int i = 0; i < 200; ++i) {
            if (i == 0) {
                Put16(b, 0xFFFF);
                Put16(b, 2);
                PutName(b, "CTestShape");
            } else {
                // The first level introduced the class, so the deeper ones refer to it by index 1.
                Put16(b, 0x8001);
            }
            b.push_back(0);
            Put32(b, 0);
            Put16(b, 0);
            // One child, which is the next turn of the loop. The last level's child is absent, so
            // a reader with no depth limit would fail there with another cause.
            Put32(b, 1);
        }
        cases.push_back({"deep nesting", b, CArchiveException::tooDeep});
    }
    for (const Case& c : cases)
        EXPECT_EQ(FailureOf(c.bytes), c.cause) << c.what;
}

TEST(CArchive, EveryTruncationFailsCleanly)
{
    CTestShape root;
    root.name = u"trunc\u00E9";
    root.origin = std::make_unique<CTestPoint>();
    root.children.push_back(std::make_unique<CTestShape>());
    CArchive out;
    out.WriteObject(&root);
    const Bytes full = out.Buffer();
    // Starts at the empty buffer and stops one byte short of the whole, which would read without
    // error.
    for (size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
        const int cause = FailureOf(cut);
        // Two causes are allowed because a cut can fall inside a field, or after a length or count
        // whose contents are then missing.
        EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badLength) << "length " << n;
    }
}

TEST(CArchive, TimeUsesTheBigMarkerBeyond32Bits)
{
    CArchive out;
    out.WriteTime(1700000000);
    // 2^33 does not fit in 32 bits, so it takes 12 bytes, a four-byte marker and the 64-bit value,
    // where the first time took four.
    out.WriteTime(int64_t(1) << 33);
    EXPECT_EQ(out.Buffer().size(), 4u + 12u);
    CArchive in(out.Buffer());
    EXPECT_EQ(in.ReadTime(), 1700000000);
    EXPECT_EQ(in.ReadTime(), int64_t(1) << 33);
}
