// The status window under a real window manager (openbox on a display of the test's own): it lies
// clear of the dialog it reports for, above it, and no message box shown meanwhile is covered by it.
#include "support/AppFixture.h"
#include "support/WindowManagerDisplay.h"

#include "core/UStatus.h"

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>

namespace {

using namespace testsupport;

class StatusStackingTest : public AppFixture
{
protected:
    void SetUp() override
    {
        if (!windowManagerRunning())
            GTEST_SKIP() << "Xvfb, openbox, xprop or xdotool is not installed";
        makeApp();
        delete FrmLogo;
        FrmLogo = nullptr;
        main.setWindowTitle(QStringLiteral("Shelvista"));
        main.setGeometry(40, 40, 1150, 880);
        main.show();
        dialog.setWindowTitle(QStringLiteral("Storage mode"));
        dialog.resize(600, 400);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        ASSERT_TRUE(waitUntil([this] { return stacked(&dialog) && dialog.frameGeometry() != dialog.geometry(); }));
    }

    static bool stacked(QWidget *window) { return stackedWindows().contains(window); }
    static bool above(QWidget *upper, QWidget *lower)
    {
        const QList<QWidget *> windows = stackedWindows();
        return windows.indexOf(upper) > windows.indexOf(lower);
    }

    QMainWindow main;
    QDialog dialog{&main};
};

TEST_F(StatusStackingTest, TheStatusWindowLiesAboveItsDialogWithoutCoveringIt)
{
    StatusWindowScope status;
    ASSERT_TRUE(waitUntil([] { return stacked(frmStatus); }));
    EXPECT_TRUE(above(frmStatus, &dialog));
    EXPECT_FALSE(frameOnScreen(frmStatus).intersects(frameOnScreen(&dialog)));
}

TEST_F(StatusStackingTest, NoMessageBoxShownDuringALongOperationIsCoveredByTheStatusWindow)
{
    StatusWindowScope status;
    ASSERT_TRUE(waitUntil([] { return stacked(frmStatus); }));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Shelvista"), QStringLiteral("The library cannot be opened"),
                    QMessageBox::Ok, &dialog);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_TRUE(waitUntil([&box] { return stacked(&box); }));
    EXPECT_FALSE(stacked(frmStatus) && above(frmStatus, &box)) << "the status window is over the box";
    box.hide();
    ASSERT_TRUE(waitUntil([] { return stacked(frmStatus); })) << "the status window did not come back";
    EXPECT_TRUE(above(frmStatus, &dialog));
}

} // namespace
