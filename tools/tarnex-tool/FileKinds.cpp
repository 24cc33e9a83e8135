#include "tools/tarnex-tool/FileKinds.h"

#include "platform/FileIO.h"
#include "platform/Path.h"

namespace tarnex::tool {

const std::vector<FileKind>& FileKinds()
{
    // More specific kinds come first: the generic XML document takes any XML file left over.
    static const std::vector<FileKind> kinds = {
        ConfigurationKind(),
        DefaultSheetListKind(),
        DefaultSheetCutoffsKind(),
        PartPropertiesKind(),
        PartFileKind(),
        XmlDocumentKind(),
    };
    return kinds;
}

const FileKind* FindKind(const CString& path)
{
    std::string bytes;
    if (ReadFileBytes(ToNative(path), bytes, 64u << 20) != ReadResult::ok)
        bytes.clear();
    const std::string_view head = std::string_view(bytes).substr(0, 512);
    for (const FileKind& k : FileKinds())
        if (k.matches(path, head))
            return &k;
    return nullptr;
}

} // namespace tarnex::tool
