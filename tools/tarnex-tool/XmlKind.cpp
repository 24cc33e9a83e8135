/*
 * Recognises, lists and rewrites XML files whatever their element names, through three functions
 * bundled by XmlDocumentKind. Dump and Convert each load the file into their own CXmlDoc and
 * ignore the program objects. Dump then flattens the tree into path and value pairs with Walk,
 * while Convert saves the loaded document under the new path. Both set the message only on
 * failure.
 */
#include "common/XmlDoc.h"
#include "platform/Path.h"
#include "tools/tarnex-tool/FileKinds.h"

namespace tarnex::tool {
namespace {

bool Matches(const CString& path, std::string_view head)
{
    size_t i = 0;
    if (head.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    // substr accepts an i equal to the size, so a blank head gives an empty string and the
    // extension alone decides.
    return head.substr(i, 1) == "<" || ExtensionPart(path).CompareNoCase(CString(u".xml")) == 0;
}

std::string LoadMessage(int result)
{
    switch (result) {
    case CXmlDoc::loadCannotOpen:
        return "The file cannot be opened.";
    case CXmlDoc::loadReadFailed:
        return "The file cannot be read.";
    default:
        return "The file is not a well-formed XML document.";
    }
}

// Element paths name each element by its tag and its place among equally named siblings.
void Walk(CXmlDoc& doc, const std::string& path, Listing& out)
{
    for (const CString& a : doc.GetAttribNames())
        out[path + "/@" + a.ToUtf8()] = doc.GetAttrib(a).ToUtf8();
    const CString data = doc.GetData();
    CString trimmed = data;
    trimmed.Trim();
    // Whitespace around child elements is not listed as a value; other text is stored untrimmed.
    if (!trimmed.IsEmpty())
        out[path] = data.ToUtf8();
    doc.IntoElem();
    std::map<std::string, int> seen;
    while (doc.FindElem()) {
        const std::string tag = doc.GetTagName().ToUtf8();
        // Counts from 0 for each tag: children b, c, b of a become a/b[0], a/c[0], a/b[1].
        const int index = seen[tag]++;
        Walk(doc, path + "/" + tag + "[" + std::to_string(index) + "]", out);
    }
    // Climbs back to this element, so that the caller's FindElem goes on from it to the next
    // sibling.
    doc.OutOfElem();
}

bool Dump(program::CProgramObjects&, const CString& path, Listing& out, std::string& message)
{
    CXmlDoc doc;
    const CFileResult result = doc.LoadFileResult(path);
    if (!result) {
        message = ResultText(result, LoadMessage(result.status));
        return false;
    }
    out["encoding"] = doc.LoadedEncoding().ToUtf8();
    doc.ResetPos();
    doc.FindElem();
    Walk(doc, doc.GetTagName().ToUtf8(), out);
    return true;
}

bool Convert(program::CProgramObjects&, const CString& in, const CString& outPath, std::string& message)
{
    CXmlDoc doc;
    const int r = doc.LoadFile(in);
    if (r != CXmlDoc::loadOk) {
        message = LoadMessage(r);
        return false;
    }
    if (doc.SaveFile(outPath) != CXmlDoc::saveOk) {
        message = "The file cannot be saved.";
        return false;
    }
    return true;
}

} // namespace

FileKind XmlDocumentKind() { return {"XML document", Matches, Dump, Convert}; }

} // namespace tarnex::tool
