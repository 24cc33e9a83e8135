#pragma once

#include "platform/CString.h"

#include <array>
#include <ctime>

namespace tarnex::app {

// One registered document kind: its resource number (also that of its menu, icon and toolbar),
// the title prefix of the kinds that date their new documents, the document string and the class
// names of its document, frame and view.
struct CDocTemplateInfo {
    int ResourceId;
    const char* Prefix; // "" for a plain template
    const char16_t* DocString;
    const char* Document;
    const char* Frame;
    const char* View;
};

inline constexpr int kDocTemplateCount = 19;

// The fields of a document string, separated by line feeds.
enum class DocStringField { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

// The document kinds in the order they are registered; opening a file by name takes the first
// whose extension matches.
const std::array<CDocTemplateInfo, kDocTemplateCount>& DocTemplates();

// A field of a template's document string, empty when the string has no such field.
CString DocStringPart(const CDocTemplateInfo& info, DocStringField field);

// The index of the first template whose extension is the path's (without case), or -1.
int FindTemplateForFile(const CString& path);

// The title of a new document: the prefix and the local time as "%m%d%y_%H%M%S" when the option
// to date default file names is on and the template has a prefix, else the document name and a
// running number.
CString DefaultDocTitle(const CDocTemplateInfo& info, bool appendDateTime, const std::tm& now, int number);

} // namespace tarnex::app
