#include "platform/ui/Icons.h"

#include "platform/Interaction.h"
#include "platform/ui/DocFrame.h"
#include "platform/ui/GraphView.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/platform/ui/TestDocumentHost.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include <set>
#include <string>

using namespace tarnex::ui;

namespace {

// The pixels of the icon at 24 pixels that are not transparent; 0 for a null icon.
int Painted(const QIcon& icon, QSize* size = nullptr)
{
    const QPixmap pixmap = icon.pixmap(QSize(24, 24));
    if (size)
        *size = pixmap.size();
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 32;
    return painted;
}

} // namespace

// Every picture of data/icons is built in, and every name gives a picture of 24 pixels with
// something drawn on it.
TEST(Icons, EveryOwnPictureIsBuiltInAtTwentyFourPixels)
{
    test::EnsureApplication();
    const QDir folder(QStringLiteral(TARNEX_TEST_DATA "/../../data/icons"));
    const QStringList svgs = folder.entryList({QStringLiteral("tarnex-*.svg")});
    ASSERT_FALSE(svgs.isEmpty());
    for (const QString& svg : svgs) {
        const std::string name = svg.chopped(4).toStdString();
        EXPECT_TRUE(HasOwnIcon(name)) << name;
        QSize size;
        EXPECT_GT(Painted(Icon(name), &size), 40) << name;
        EXPECT_EQ(size, QSize(24, 24)) << name;
    }
    EXPECT_FALSE(HasOwnIcon("tarnex-no-such-icon"));
    EXPECT_TRUE(Icon("").isNull());
}

// The names the document windows and graphic views give their commands, freedesktop names
// included, all give pictures.
TEST(Icons, TheCommandsOfFramesAndViewsHavePictures)
{
    test::EnsureApplication();
    tarnex::CHeadlessInteraction messages;
    test::CTestDocumentHost host(messages);
    tarnex::CGraphDoc doc;
    auto* view = new CGraphView(&doc);
    CGraphFrm frame(doc, host, view);
    std::set<std::string> names;
    for (tarnex::ICommandTarget* target : frame.CommandChain())
        for (const tarnex::CCommand& command : target->Commands().All())
            if (!command.IconName.empty())
                names.insert(command.IconName);
    EXPECT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        QSize size;
        EXPECT_GT(Painted(Icon(name), &size), 20) << name;
        EXPECT_EQ(size, QSize(24, 24)) << name;
    }
}
