#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

// Raised by the archive for anything that stops a read or write; loaders catch it and turn it
// into their status code.
class CArchiveException : public std::exception {
public:
    enum Cause { generic, endOfFile, badIndex, badClass, badSchema, tooDeep, badLength, badNumber };

    CArchiveException(Cause cause, size_t offset) : m_cause(cause), m_offset(offset) {}
    const char* what() const noexcept override;

    Cause m_cause;
    size_t m_offset;               // where in the stream it happened
    const char* m_field = nullptr; // the field being read, when the reader knows its name
};

// What the objects of a loading archive are built with beyond their bytes (the settings they are
// read under): whoever opens the archive sets it, and the archive asks it first for every object it
// reads; null leaves the object to its class's own creator.
class CArchiveContext {
public:
    virtual ~CArchiveContext() = default;
    virtual std::unique_ptr<CObject> Create(const CRuntimeClass& cls) const = 0;
};

// A serial class that only an archive's context can build (it has no empty form): read without
// one, it fails as a class the archive does not know.
#define IMPLEMENT_SERIAL_FROM_CONTEXT(cls, base, schema)                                                               \
    const CRuntimeClass cls::class##cls = {#cls, (schema), &cls::CreateObject, RUNTIME_CLASS(base)};                   \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }                                   \
    std::unique_ptr<CObject> cls::CreateObject() { return nullptr; }

// The binary archive: little-endian integers and IEEE floats, length-prefixed strings, and objects
// as class tags with their schema or references to objects read before.
// A loading archive reads from a byte span it does not own; a storing archive fills its buffer.
class CArchive {
public:
    // Tags of the object format.
    static constexpr uint16_t kNullTag = 0;
    static constexpr uint16_t kNewClassTag = 0xFFFF;
    static constexpr uint16_t kClassTag = 0x8000;
    static constexpr uint16_t kBigObjectTag = 0x7FFF;
    static constexpr uint32_t kBigClassTag = 0x80000000u;
    // Limits on what a file may ask for.
    static constexpr int kMaxObjectDepth = 64;
    static constexpr uint32_t kMaxMapCount = 0x3FFFFFFE;

    explicit CArchive(std::span<const uint8_t> data); // loading
    CArchive();                                       // storing

    bool IsLoading() const { return loading_; }
    bool IsStoring() const { return !loading_; }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return loading_ ? data_.size() - pos_ : 0; }
    bool AtEnd() const { return Remaining() == 0; }
    const std::vector<uint8_t>& Buffer() const { return out_; }

    void Read(void* dest, size_t count);
    void Write(const void* src, size_t count);

    CArchive& operator<<(uint8_t v) { return Put(v); }
    CArchive& operator<<(int8_t v) { return Put(v); }
    CArchive& operator<<(uint16_t v) { return Put(v); }
    CArchive& operator<<(int16_t v) { return Put(v); }
    CArchive& operator<<(uint32_t v) { return Put(v); }
    CArchive& operator<<(int32_t v) { return Put(v); }
    CArchive& operator<<(uint64_t v) { return Put(v); }
    CArchive& operator<<(int64_t v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    CArchive& operator<<(const CString& s)
    {
        WriteString(s);
        return *this;
    }

    CArchive& operator>>(uint8_t& v) { return Get(v); }
    CArchive& operator>>(int8_t& v) { return Get(v); }
    CArchive& operator>>(uint16_t& v) { return Get(v); }
    CArchive& operator>>(int16_t& v) { return Get(v); }
    CArchive& operator>>(uint32_t& v) { return Get(v); }
    CArchive& operator>>(int32_t& v) { return Get(v); }
    CArchive& operator>>(uint64_t& v) { return Get(v); }
    CArchive& operator>>(int64_t& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    CArchive& operator>>(CString& s)
    {
        s = ReadString();
        return *this;
    }

    template <class T> T ReadValue()
    {
        T v{};
        Get(v);
        return v;
    }

    // The wide form: 0xFF, 0xFFFE, then the length and UTF-16LE characters.
    void WriteString(const CString& s);
    // The 8-bit form in Windows-1252.
    void WriteStringAnsi(const CString& s);
    // Reads either form.
    CString ReadString();

    // An int32 count of items that take at least `minItemBytes` each; refuses negative counts and
    // counts that the rest of the stream cannot hold.
    int32_t ReadCount(size_t minItemBytes);

    // Seconds since 1970 UTC: 32 bits, or the marker 0x8000000A and 64 bits.
    void WriteTime(int64_t seconds);
    int64_t ReadTime();

    // Writes a null tag, a new class with its schema and name, a class reference, or a reference
    // to an object written before; then the object's own fields.
    void WriteObject(const CObject* obj);
    // Reads a new object of `expected` or a class derived from it; null for a null tag.
    // A reference to an object read before is refused: every object read has one owner.
    std::unique_ptr<CObject> ReadObject(const CRuntimeClass* expected);
    template <class T> std::unique_ptr<T> ReadObjectAs()
    {
        std::unique_ptr<CObject> obj = ReadObject(T::GetThisClass());
        return std::unique_ptr<T>(static_cast<T*>(obj.release()));
    }
    // The context the objects read are built with; the caller keeps it alive while reading.
    void SetContext(const CArchiveContext* context) { context_ = context; }
    const CArchiveContext* Context() const { return context_; }
    // The schema stored for the object being read; asked once, inside its Serialize.
    uint32_t GetObjectSchema();
    void SetObjectSchema(uint32_t schema) { objectSchema_ = schema; }

    [[noreturn]] void Fail(CArchiveException::Cause cause) const;

private:
    template <class T> CArchive& Put(T v)
    {
        uint8_t b[sizeof(T)];
        ToLittleEndian(&v, b, sizeof(T));
        Write(b, sizeof(T));
        return *this;
    }
    template <class T> CArchive& Get(T& v)
    {
        uint8_t b[sizeof(T)];
        Read(b, sizeof(T));
        T read;
        FromLittleEndian(b, &read, sizeof(T));
        // No file of ours holds a float that is not a finite number: one is damage, and taken in it
        // would pass every comparison a limit is checked with.
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(read))
                throw CArchiveException(CArchiveException::badNumber, pos_ - sizeof(T));
        v = read;
        return *this;
    }
    static void ToLittleEndian(const void* v, uint8_t* out, size_t n);
    static void FromLittleEndian(const uint8_t* in, void* v, size_t n);
    uint64_t ReadStringLength(bool& wide);
    void WriteLengthPrefix(uint64_t length);

    struct LoadEntry {
        const CRuntimeClass* cls = nullptr; // set for class entries
        bool isObject = false;
    };

    bool loading_;
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    std::vector<uint8_t> out_;

    std::vector<LoadEntry> loadMap_;
    std::vector<std::pair<const CRuntimeClass*, uint32_t>> classSchemas_;
    std::unordered_map<const void*, uint32_t> storeMap_;
    uint32_t storeCount_ = 1;
    int depth_ = 0;
    uint32_t objectSchema_ = 0xFFFFFFFFu;
    const CArchiveContext* context_ = nullptr;
};
