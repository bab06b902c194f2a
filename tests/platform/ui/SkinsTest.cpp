#include "platform/ui/Skins.h"

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SkinsTest : public ::testing::Test
{
protected:
    SkinsTest()
    {
        QFile sheet(folder.filePath("Paper.qss"));
        EXPECT_TRUE(sheet.open(QIODevice::WriteOnly));
        sheet.write("QWidget { background: #f6efdc; }");
    }
    ~SkinsTest() override { ui::applyBuiltInSkin(-1, QString()); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(SkinsTest, TheBuiltInListIsTheStylesFollowedByTheShippedSheets)
{
    const QStringList skins = ui::builtInSkins(folder.path());
    ASSERT_EQ(skins.size(), QStyleFactory::keys().size() + 1);
    EXPECT_EQ(skins.last(), "Paper");

    ui::applyBuiltInSkin(int(skins.size()) - 1, folder.path());
    EXPECT_TRUE(qApp->styleSheet().contains("#f6efdc"));
    ui::applyBuiltInSkin(0, folder.path());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(SkinsTest, AStaleIndexOrAnUnreadableFileLeavesAUsableLook)
{
    ui::applyBuiltInSkin(99, folder.path());
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    EXPECT_TRUE(ui::applySkinFile(folder.filePath("Paper.qss")));
    EXPECT_FALSE(ui::applySkinFile(folder.filePath("missing.qss")));
    EXPECT_TRUE(qApp->styleSheet().contains("#f6efdc"));
}
