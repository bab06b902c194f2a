#include "platform/ui/Skins.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QFile>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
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

TEST_F(SkinsTest, TheBuiltInListIsTheStylesThenTheProgramsOwnSkinThenTheShippedSheets)
{
    // The own skin's sheet that an older installation left is not listed beside it.
    QFile old(folder.filePath("Shelvista.qss"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("QWidget { background: red; }");
    old.close();
    const QStringList skins = ui::builtInSkins(folder.path());
    const int styles = int(QStyleFactory::keys().size());
    ASSERT_EQ(skins.size(), styles + 2);
    EXPECT_EQ(skins[styles], "Shelvista");
    EXPECT_EQ(skins.last(), "Paper");

    ui::applyBuiltInSkin(int(skins.size()) - 1, folder.path());
    EXPECT_TRUE(qApp->styleSheet().contains("#f6efdc"));
    ui::applyBuiltInSkin(0, folder.path());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// The program's own skin colours the windows without a style sheet, its bars darker; another
// skin takes its colours away again. (Before the event loop runs, Qt gives a new palette only to
// windows made afterwards, as at start-up.)
TEST_F(SkinsTest, TheProgramsOwnSkinIsItsColoursWithoutAStyleSheet)
{
    struct Window
    {
        QMainWindow window;
        QToolBar *bar = window.addToolBar("bar");
        QStatusBar *status = window.statusBar();
        Window() { window.ensurePolished(); }
    };
    const int own = int(QStyleFactory::keys().size());
    const QColor fusion = QApplication::palette().color(QPalette::Window);

    ui::applyBuiltInSkin(own, folder.path());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    {
        Window skinned;
        EXPECT_EQ(skinned.window.palette().color(QPalette::Window), QColor(0xf6, 0xef, 0xdc));
        EXPECT_EQ(skinned.window.palette().color(QPalette::Highlight), QColor(0x80, 0x00, 0x00));
        EXPECT_EQ(skinned.bar->palette().color(QPalette::Window), QColor(0xef, 0xdf, 0xaf));
        EXPECT_EQ(skinned.status->palette().color(QPalette::Window), QColor(0xef, 0xdf, 0xaf));
        EXPECT_TRUE(skinned.status->autoFillBackground());
    }
    ui::applyBuiltInSkin(0, folder.path());
    Window plain;
    EXPECT_EQ(plain.window.palette().color(QPalette::Window), fusion);
    EXPECT_EQ(plain.bar->palette().color(QPalette::Window), fusion);
    EXPECT_FALSE(plain.status->autoFillBackground());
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
    const int own = int(QStyleFactory::keys().size());
    for (const auto &[file, index] : {std::pair(QString(), 0), std::pair(QString(), own),
                                      std::pair(folder.filePath("Paper.qss"), 0)}) {
        SCOPED_TRACE(file.toStdString() + " " + std::to_string(index));
        EXPECT_TRUE(ui::applySkin(file, index, folder.path()));
        const QStyle *style = QApplication::style();
        StyleChanges changes(&window);
        EXPECT_TRUE(ui::applySkin(file, index, folder.path()));
        EXPECT_EQ(QApplication::style(), style);
        EXPECT_EQ(changes.count, 0);
    }
}

// Before the windows exist only the skin's style is set; the skin itself then keeps that style
// and adds its sheet, if it has one.
TEST_F(SkinsTest, TheStyleOfASkinComesFirstAndTheSkinKeepsIt)
{
    const int own = int(QStyleFactory::keys().size());
    const QString sheet = folder.filePath("Paper.qss");
    struct Case
    {
        QString file;
        int index;
        bool sheet;
    };
    for (const Case &skin : {Case{QString(), 0, false}, Case{QString(), own, false}, Case{QString(), own + 1, true},
                             Case{sheet, own, true}}) {
        SCOPED_TRACE(skin.file.toStdString() + " " + std::to_string(skin.index));
        ui::applyBuiltInSkin(1, folder.path());
        ui::applySkinStyle(skin.file, skin.index);
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
        const QStyle *style = QApplication::style();
        EXPECT_TRUE(ui::applySkin(skin.file, skin.index, folder.path()));
        EXPECT_EQ(QApplication::style() == style, !skin.sheet);
        EXPECT_EQ(qApp->styleSheet().isEmpty(), !skin.sheet);
    }
}

TEST_F(SkinsTest, ANamedFileThatCannotBeReadGivesTheBuiltInEntry)
{
    EXPECT_FALSE(ui::applySkin(folder.filePath("missing.qss"), int(ui::builtInSkins(folder.path()).size()) - 1,
                               folder.path()));
    EXPECT_TRUE(qApp->styleSheet().contains("#f6efdc"));
}
