#pragma once

#include "platform/Document.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarnex::nc {

// The NC editor's template: ".cnc" programs.
inline constexpr int kNcProgramTemplateId = 133;
// "The program was not saved: it holds characters that Windows-1252 cannot store."
inline constexpr int kNcNotWindows1252 = 7224;

// An NC program as its editor holds it: the file's bytes as read (Windows-1252 text) and the line
// end the file uses, so that a program saved without a change is the file it was, and a changed
// one keeps its line ends and its 8-bit characters.
class CColorNCDoc : public CDocumentBase {
public:
    enum class LineEnd { CrLf, Lf, Cr };

    CColorNCDoc() : CDocumentBase(kNcProgramTemplateId) {}

    // The program's text with every line ending in "\n".
    std::u16string Text() const;
    // The text edited in the editor; "\n" becomes the file's line end when it is written.
    void SetText(std::u16string_view text);
    const std::string& Bytes() const { return bytes_; }

    // Saving takes the editor's text first; the editor sets it.
    int Save(const CString& path) override;
    std::function<void()> TextSource;
    // Where the editor shows a line (from 0), for a failed plot; the editor sets it.
    std::function<void(int line)> GoToLine;
    LineEnd LineEnding() const { return lineEnd_; }

protected:
    int ReadBytes(const std::string& bytes) override;
    int WriteBytes(std::string& bytes) const override;

private:
    std::string bytes_;
    // Characters of the edited text that Windows-1252 does not hold; such a text is not saved.
    bool lossy_ = false;
    // New programs take the line end of the programs the writer writes.
    LineEnd lineEnd_ = LineEnd::CrLf;
};

} // namespace tarnex::nc
