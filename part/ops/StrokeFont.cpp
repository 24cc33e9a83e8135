/*
 * Finds stroke fonts as XML files in one configured folder and reads them into letters made of
 * strokes. The folder is shared by the whole program and must be set before fonts are listed or
 * opened by name; while it is empty, the list is empty and a named font stays blank. Loading fills
 * the letters and, beside them, a string of their characters. Availability is asked of that
 * string, while the strokes are looked up in the letters.
 */
#include "part/ops/StrokeFont.h"

#include "common/XmlDoc.h"
#include "platform/Path.h"

#include <algorithm>
#include <filesystem>

namespace tarnex::part {
namespace {
// A local static is built at the first call, so the folder can be used from other static objects
// too.
CString& FontsFolderValue()
{
    static CString folder;
    return folder;
}
} // namespace
void SetFontsFolder(const CString& folder) { FontsFolderValue() = folder; }
const CString& FontsFolder() { return FontsFolderValue(); }

std::vector<CString> StrokeFontNames()
{
    std::vector<CString> names;
    std::error_code ec;
    const std::string folder = ToNative(FontsFolder());
    if (folder.empty())
        return names;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        // A file called just ".xml" would leave an empty name, hence more than four characters.
        if (file.size() > 4 && CString(file.substr(file.size() - 4)).EqualsNoCase(CString(u".xml")) &&
            entry.is_regular_file(ec))
            names.push_back(CString(file.substr(0, file.size() - 4)));
    }
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return names;
}
} // namespace tarnex::part

namespace {

float FloatAttrib(const CXmlDoc& doc, const char16_t* name, float fallback)
{
    float v = fallback;
    // Returns the fallback itself, whatever the failed read left in v.
    if (!doc.GetAttribFloat(CString(name), v))
        return fallback;
    return v;
}

} // namespace

CStrokeFont::CStrokeFont(const CString& name)
{
    // A name from a part file stays inside the fonts folder.
    const CString folder = tarnex::part::FontsFolder();
    if (folder.IsEmpty() || !tarnex::IsPlainFileName(name))
        return;
    const CString path = tarnex::ResolveInFolder(folder, name + CString(".xml"));
    if (!path.IsEmpty())
        LoadFile(path);
}

// Everything is reset first, so a failed load leaves no remains of an earlier font.
bool CStrokeFont::LoadFile(const CString& path)
{
    Letters.RemoveAll();
    Characters = CString();
    Width = 0.8f;
    Height = 1.0f;
    CXmlDoc doc;
    if (doc.LoadFile(path) != CXmlDoc::loadOk)
        return false;
    doc.ResetPos();
    if (!doc.FindElem(CString("font")))
        return false;
    Width = FloatAttrib(doc, u"width", 0.8f);
    Height = FloatAttrib(doc, u"height", 1.0f);
    std::u16string chars;
    while (doc.FindChildElem(CString("letter"))) {
        auto letter = std::make_unique<CAsciiLetter>();
        doc.IntoElem();
        const CString c = doc.GetAttrib(CString("char"));
        if (!c.IsEmpty()) {
            // Only the first UTF-16 unit counts. A letter without the attribute is still added, as
            // '?' with no strokes.
            letter->Char = c.Str()[0];
            letter->StartX = FloatAttrib(doc, u"startX", 0);
            letter->StartY = FloatAttrib(doc, u"startY", 0);
            while (doc.FindChildElem(CString("vec"))) {
                auto s = std::make_unique<CLetterStroke>();
                doc.GetChildAttribShort(CString("feed"), s->Feed);
                doc.GetChildAttribShort(CString("type"), s->Type);
                doc.GetChildAttribShort(CString("flags"), s->Flags);
                doc.GetChildAttribFloat(CString("x"), s->X);
                doc.GetChildAttribFloat(CString("y"), s->Y);
                doc.GetChildAttribFloat(CString("xC"), s->XC);
                doc.GetChildAttribFloat(CString("yC"), s->YC);
                letter->Strokes.AddTail(std::move(s));
            }
        }
        doc.OutOfElem();
        chars.push_back(letter->Char);
        Letters.AddTail(std::move(letter));
        // Room for 255 letters, as the text dialogs list them.
        if (chars.size() >= 255)
            break;
    }
    Characters = CString(chars);
    return true;
}

// With duplicate letters the first in the file wins.
const CAsciiLetter* CStrokeFont::FindLetter(char16_t c) const
{
    for (const CAsciiLetter* l : Letters)
        if (l->Char == c)
            return l;
    return nullptr;
}

bool CStrokeFont::IsCharAvailable(char16_t c) const
{
    // A space is available in any font, yet FindLetter may still return null for it.
    return c == u' ' || Characters.Str().find(c) != std::u16string::npos;
}

bool CStrokeFont::HasAllCharacters(const CString& text) const
{
    for (char16_t c : text.Str())
        if (!IsCharAvailable(c))
            return false;
    return true;
}
