/*
 * Converts an NC program between the bytes of its file and the text of its editor. ReadBytes keeps
 * the bytes and notes the line end, Text decodes them, SetText encodes an edited text back into
 * them, and WriteBytes hands them out for saving.
 */
#include "nc/editor/ColorNCDoc.h"

#include "platform/StatusCodes.h"
#include "platform/TextEncoding.h"

namespace tarnex::nc {

std::u16string CColorNCDoc::Text() const
{
    const std::u16string decoded = DecodeWindows1252(bytes_);
    std::u16string text;
    text.reserve(decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i) {
        const char16_t c = decoded[i];
        // A "\r\n" pair counts as one line end and a lone "\r" as one too, so "A\r\r\nB" becomes
        // two line ends.
        if (c == u'\r') {
            text += u'\n';
            if (i + 1 < decoded.size() && decoded[i + 1] == u'\n')
                ++i;
        } else {
            text += c;
        }
    }
    return text;
}

void CColorNCDoc::SetText(std::u16string_view text)
{
    const std::string_view end = lineEnd_ == LineEnd::CrLf ? "\r\n" : lineEnd_ == LineEnd::Lf ? "\n" : "\r";
    bool lossy = false;
    // The '?' put in for an unknown character does reach bytes_, but the lossy flag makes
    // WriteBytes refuse them.
    const std::string encoded = EncodeWindows1252(text, '?', &lossy);
    std::string bytes;
    bytes.reserve(encoded.size() + encoded.size() / 16);
    for (char c : encoded) {
        if (c == '\n')
            bytes += end;
        else
            bytes += c;
    }
    bytes_ = std::move(bytes);
    lossy_ = lossy;
}

int CColorNCDoc::Save(const CString& path)
{
    // This must run before the base class saves, or the file would get the bytes from before the
    // last edits.
    if (TextSource)
        TextSource();
    return CDocumentBase::Save(path);
}

int CColorNCDoc::ReadBytes(const std::string& bytes)
{
    bytes_ = bytes;
    lossy_ = false;
    // The first line end found is the file's.
    const size_t at = bytes.find_first_of("\r\n");
    if (at == std::string::npos)
        lineEnd_ = LineEnd::CrLf;
    else if (bytes[at] == '\n')
        lineEnd_ = LineEnd::Lf;
    else
        lineEnd_ = at + 1 < bytes.size() && bytes[at + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
    return kStatusSuccess;
}

int CColorNCDoc::WriteBytes(std::string& bytes) const
{
    if (lossy_)
        return kNcNotWindows1252;
    bytes = bytes_;
    return kStatusSuccess;
}

} // namespace tarnex::nc
