/*
 * Reads and writes a compact binary stream of numbers, strings, times and object graphs. Loading
 * walks a position through a given span, while storing appends to a growing buffer; using one for
 * the other throws. Objects and classes are numbered in the order they appear, so the reading side
 * must add its map entries in the same order as the writing side. Lengths and counts are checked
 * against the remaining data before they are used.
 */
#include "platform/Archive.h"

#include "platform/TextEncoding.h"

#include <bit>
#include <cstring>

const char* CArchiveException::what() const noexcept
{
    switch (m_cause) {
    case endOfFile:
        return "archive: unexpected end of data";
    case badIndex:
        return "archive: bad object reference";
    case badClass:
        return "archive: unknown or unexpected class";
    case badSchema:
        return "archive: unsupported schema";
    case tooDeep:
        return "archive: objects nested too deeply";
    case badLength:
        return "archive: length beyond the data";
    case badNumber:
        return "archive: a number that is not finite";
    default:
        return "archive: read or write failed";
    }
}

CArchive::CArchive(std::span<const uint8_t> data) : loading_(true), data_(data)
{
    // With this entry in place the first class or object gets index 1.
    loadMap_.push_back({}); // index 0 is the null tag
}

CArchive::CArchive() : loading_(false) {}

// Adds the current read position to the exception.
void CArchive::Fail(CArchiveException::Cause cause) const { throw CArchiveException(cause, pos_); }

void CArchive::Read(void* dest, size_t count)
{
    if (!loading_)
        Fail(CArchiveException::generic);
    // Checked before anything is copied or moved, so a failed read leaves pos_ where it was.
    if (count > Remaining())
        Fail(CArchiveException::endOfFile);
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count)
        std::memcpy(dest, data_.data() + pos_, count);
    pos_ += count;
}

void CArchive::Write(const void* src, size_t count)
{
    if (loading_)
        Fail(CArchiveException::generic);
    const auto* p = static_cast<const uint8_t*>(src);
    out_.insert(out_.end(), p, p + count);
}

void CArchive::ToLittleEndian(const void* v, uint8_t* out, size_t n)
{
    std::memcpy(out, v, n);
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < n / 2; ++i)
            std::swap(out[i], out[n - 1 - i]);
}

void CArchive::FromLittleEndian(const uint8_t* in, void* v, size_t n)
{
    // Room for the widest number; n must not exceed 8.
    uint8_t tmp[8];
    std::memcpy(tmp, in, n);
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < n / 2; ++i)
            std::swap(tmp[i], tmp[n - 1 - i]);
    std::memcpy(v, tmp, n);
}

// Short lengths take one byte and longer ones an escape followed by a wider number. 200 is a
// single byte; 300 is 0xFF and then 300 in 16 bits. The 16-bit form ends below 0xFFFE because
// ReadStringLength takes that value as the wide-text marker.
void CArchive::WriteLengthPrefix(uint64_t length)
{
    if (length < 0xFF) {
        *this << static_cast<uint8_t>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(length);
    } else if (length < 0xFFFFFFFFu) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(length);
    } else {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(0xFFFFFFFFu)
              << static_cast<uint64_t>(length);
    }
}

void CArchive::WriteString(const CString& s)
{
    *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFE);
    // Counts UTF-16 units, not bytes: "ABC" has length 3 followed by 6 bytes, and ReadString
    // doubles the length again.
    WriteLengthPrefix(static_cast<uint64_t>(s.GetLength()));
    const std::string bytes = tarnex::EncodeUtf16LE(s.View());
    Write(bytes.data(), bytes.size());
}

void CArchive::WriteStringAnsi(const CString& s)
{
    const std::string bytes = tarnex::EncodeWindows1252(s.View());
    // The length is that of the encoded bytes, and no marker is written, so ReadString decodes the
    // text as Windows-1252.
    WriteLengthPrefix(bytes.size());
    Write(bytes.data(), bytes.size());
}

// Undoes WriteLengthPrefix. wide must be false on entry: it is set when the marker is found, and a
// second marker is an error.
uint64_t CArchive::ReadStringLength(bool& wide)
{
    // The wide marker may stand once, before the real length prefix.
    for (int round = 0; round < 2; ++round) {
        uint8_t b = ReadValue<uint8_t>();
        if (b < 0xFF)
            return b;
        uint16_t w = ReadValue<uint16_t>();
        if (w == 0xFFFE) {
            if (wide)
                Fail(CArchiveException::badLength);
            wide = true;
            continue;
        }
        if (w < 0xFFFF)
            return w;
        uint32_t d = ReadValue<uint32_t>();
        if (d < 0xFFFFFFFFu)
            return d;
        return ReadValue<uint64_t>();
    }
    Fail(CArchiveException::badLength);
}

CString CArchive::ReadString()
{
    bool wide = false;
    const uint64_t length = ReadStringLength(wide);
    const uint64_t bytes = wide ? length * 2 : length;
    // Both tests are needed, since doubling can wrap round: a wide length of 2^63 would give 0
    // bytes. They also come before the buffer is allocated, so a bad length cannot ask for more
    // memory than the data could fill.
    if (length > Remaining() || bytes > Remaining())
        Fail(CArchiveException::badLength);
    std::string raw(static_cast<size_t>(bytes), '\0');
    Read(raw.data(), raw.size());
    return CString(wide ? tarnex::DecodeUtf16LE(raw) : tarnex::DecodeWindows1252(raw));
}

// minItemBytes is the least space one item can take. Dividing the remaining bytes avoids an
// overflowing product: with 100 bytes left and 8 per item, counts up to 12 pass. A minimum of 0
// turns this test off.
int32_t CArchive::ReadCount(size_t minItemBytes)
{
    const int32_t count = ReadValue<int32_t>();
    if (count < 0)
        Fail(CArchiveException::badLength);
    if (minItemBytes > 0 && static_cast<uint64_t>(count) > Remaining() / minItemBytes)
        Fail(CArchiveException::badLength);
    return count;
}

void CArchive::WriteTime(int64_t seconds)
{
    // 0x8000000A announces a 64-bit time. The same bits as a signed 32-bit number are -2147483638,
    // so that one value has to take the long form although it would fit the short one.
    if (seconds >= INT32_MIN && seconds <= INT32_MAX && static_cast<uint32_t>(seconds) != 0x8000000Au) {
        *this << static_cast<int32_t>(seconds);
    } else {
        *this << static_cast<uint32_t>(0x8000000Au) << seconds;
    }
}

int64_t CArchive::ReadTime()
{
    const uint32_t v = ReadValue<uint32_t>();
    if (v == 0x8000000Au)
        return ReadValue<int64_t>();
    return static_cast<int32_t>(v);
}

void CArchive::WriteObject(const CObject* obj)
{
    if (!obj) {
        *this << kNullTag;
        return;
    }
    // Index 0 belongs to the null tag, so 0 can stand for "not stored yet". Keys are addresses, so
    // stored objects must stay alive until storing is finished.
    auto lookup = [this](const void* key) -> uint32_t {
        auto it = storeMap_.find(key);
        return it == storeMap_.end() ? 0 : it->second;
    };
    auto writeIndexTag = [this](uint32_t index, bool isClass) {
        if (index < kBigObjectTag) {
            *this << static_cast<uint16_t>(isClass ? (kClassTag | index) : index);
        } else {
            *this << kBigObjectTag << static_cast<uint32_t>(isClass ? (kBigClassTag | index) : index);
        }
    };
    if (uint32_t seen = lookup(obj)) {
        writeIndexTag(seen, false);
        return;
    }
    const CRuntimeClass* cls = obj->GetRuntimeClass();
    if (uint32_t clsIndex = lookup(cls)) {
        writeIndexTag(clsIndex, true);
    } else {
        // The first object of a class carries the class name and schema; later ones refer to the
        // class by index.
        const std::string_view name(cls->m_lpszClassName);
        *this << kNewClassTag << cls->StoredSchema() << static_cast<uint16_t>(name.size());
        Write(name.data(), name.size());
        storeMap_.emplace(cls, storeCount_++);
    }
    // Entered before Serialize runs, so an object that leads back to itself writes a reference
    // instead of recursing for ever. ReadObject also numbers the object before its contents.
    storeMap_.emplace(obj, storeCount_++);
    // Serialize is not const, because the same method is used for loading.
    const_cast<CObject*>(obj)->Serialize(*this);
}

std::unique_ptr<CObject> CArchive::ReadObject(const CRuntimeClass* expected)
{
    const uint16_t tag = ReadValue<uint16_t>();
    uint32_t objTag;
    if (tag == kBigObjectTag)
        objTag = ReadValue<uint32_t>();
    else
        objTag = (static_cast<uint32_t>(tag & kClassTag) << 16) | (tag & 0x7FFF);

    const CRuntimeClass* cls = nullptr;
    uint32_t schema = 0;
    if (tag == kNewClassTag) {
        schema = ReadValue<uint16_t>();
        const uint16_t nameLength = ReadValue<uint16_t>();
        if (nameLength == 0 || nameLength > 64)
            Fail(CArchiveException::badClass);
        if (nameLength > Remaining())
            Fail(CArchiveException::endOfFile);
        std::string name(nameLength, '\0');
        Read(name.data(), name.size());
        cls = CClassRegistry::Find(name);
        if (!cls)
            Fail(CArchiveException::badClass);
        // A versionable class may come with another schema and sort it out in its own Serialize.
        // For the others the schema must match exactly.
        if (!cls->IsVersionable() && schema != cls->StoredSchema())
            Fail(CArchiveException::badSchema);
        if (loadMap_.size() >= kMaxMapCount)
            Fail(CArchiveException::badIndex);
        LoadEntry e;
        e.cls = cls;
        loadMap_.push_back(e);
        // Remembered with the class so later objects of it report the same stored schema.
        classSchemas_.push_back({cls, schema});
    } else if (objTag & kBigClassTag) {
        const uint32_t index = objTag & ~kBigClassTag;
        if (index == 0 || index >= loadMap_.size() || !loadMap_[index].cls)
            Fail(CArchiveException::badIndex);
        cls = loadMap_[index].cls;
        schema = cls->StoredSchema();
        // No early exit, so the last schema recorded for the class wins.
        for (const auto& [c, s] : classSchemas_)
            if (c == cls)
                schema = s;
    } else {
        if (objTag == 0)
            return nullptr;
        // A reference to an object (or class) read before would give it a second owner.
        Fail(CArchiveException::badIndex);
    }

    // A null object has returned by now, so it passes whatever class is expected. A null expected
    // accepts every class.
    if (expected && !cls->IsDerivedFrom(expected))
        Fail(CArchiveException::badClass);
    if (depth_ >= kMaxObjectDepth)
        Fail(CArchiveException::tooDeep);

    // The context, if there is one, gets the first chance to create the object; when it returns
    // null, the class creates it.
    std::unique_ptr<CObject> obj = context_ ? context_->Create(*cls) : nullptr;
    if (!obj)
        obj = cls->CreateObject();
    if (!obj)
        Fail(CArchiveException::badClass);
    LoadEntry e;
    e.isObject = true;
    loadMap_.push_back(e);

    // Counts the depth down again even when Serialize throws.
    struct DepthGuard {
        int& d;
        explicit DepthGuard(int& depth) : d(depth) { ++d; }
        ~DepthGuard() { --d; }
    } guard(depth_);
    // Nested objects overwrite objectSchema_, so the outer object's value is put back after each
    // one.
    const uint32_t savedSchema = objectSchema_;
    objectSchema_ = schema;
    obj->Serialize(*this);
    objectSchema_ = savedSchema;
    return obj;
}

uint32_t CArchive::GetObjectSchema()
{
    const uint32_t s = objectSchema_;
    // The schema can be fetched once per object; a second call gets 0xFFFFFFFF.
    objectSchema_ = 0xFFFFFFFFu;
    return s;
}
