#pragma once

#include "config/ConfigData.h"
#include "platform/Path.h"
#include "process/editor/ProcPrmDocument.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ui/ScriptedInteraction.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace tarnex::process::test {

namespace fs = std::filesystem;

inline fs::path SampleLibrary() { return fs::path(TARNEX_ROOT_DIR) / "data/config/lib/fiber.lib"; }
inline fs::path XmlLibrary() { return fs::path(TARNEX_ROOT_DIR) / "tests/data/process/xml-form.lib"; }

// What tarnex-tool dump says of a file: one "key = value" line per field.
inline std::string Dump(const fs::path& p)
{
    QProcess tool;
    tool.start(QStringLiteral(TARNEX_TOOL), {QStringLiteral("dump"), QString::fromStdString(p.string())});
    tool.waitForFinished(30000);
    return tool.readAllStandardOutput().toStdString();
}

// The value of a key in a dump, "<none>" when the dump has no such line.
inline std::string DumpValue(const std::string& dump, const std::string& key)
{
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + " = ", 0) == 0)
            return line.substr(key.size() + 3);
    return "<none>";
}

inline CString Native(const fs::path& p) { return FromNative(p.string()); }

// A fibre-laser control with a folder of its own, and the answers of the questions asked.
class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() { config.MachineType = 12; }
    fs::path Copy(const fs::path& from, const std::string& name)
    {
        const fs::path to = temp / name;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return to;
    }

    tarnex::test::TempFolder temp{"tarnex-process-editor"};
    CConfigData config;
    uitest::CScriptedInteraction ui;
};

} // namespace tarnex::process::test
