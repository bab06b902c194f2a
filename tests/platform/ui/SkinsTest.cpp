#include "platform/ui/Skins.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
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

// Counts the style changes that reach a widget.
class StyleChanges : public QObject
{
public:
    explicit StyleChanges(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::StyleChange;
        return false;
    }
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

// Applying the skin in place again would style every window anew: the style and the sheet stay.
TEST_F(SkinsTest, TheSkinInPlaceIsNotAppliedAgain)
{
    QWidget window;
    window.ensurePolished();
    for (const QString &file : {QString(), folder.filePath("Paper.qss")}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(ui::applySkin(file, 0, folder.path()));
        const QStyle *style = QApplication::style();
        StyleChanges changes(&window);
        EXPECT_TRUE(ui::applySkin(file, 0, folder.path()));
        EXPECT_EQ(QApplication::style(), style);
        EXPECT_EQ(changes.count, 0);
    }
}

TEST_F(SkinsTest, ANamedFileThatCannotBeReadGivesTheBuiltInEntry)
{
    EXPECT_FALSE(ui::applySkin(folder.filePath("missing.qss"), int(ui::builtInSkins(folder.path()).size()) - 1,
                               folder.path()));
    EXPECT_TRUE(qApp->styleSheet().contains("#f6efdc"));
}
