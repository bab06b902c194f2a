// Paragraph attributes in points: the dialog's values reach the document and come back, and the
// ruler markers set the indents as a rich edit's ruler does.
#include "editing/ParaFmt.h"

#include "support/ModalScript.h"

#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Every attribute set through ApplyParaAttributes comes back equal from the block format.
TEST(ParaAttributes, comeBackFromTheDocumentAsTheyWereSet)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const TParaAttributes set{.FirstIndent = 36, .LeftIndent = -18, .RightIndent = 9, .Alignment = 2,
                              .SpaceBefore = 6, .SpaceAfter = 3, .LineSpacing = 12};
    ApplyParaAttributes(cursor, set);
    EXPECT_EQ(ParaAttributesOf(document.begin().blockFormat()), set);
    // 18 points is 24 pixels at the ratio PointsToPixels shows (3 points to 4 pixels).
    EXPECT_DOUBLE_EQ(document.begin().blockFormat().leftMargin(), 24); // 18 points
    EXPECT_DOUBLE_EQ(document.begin().blockFormat().textIndent(), 24);
}

TEST(ParaAttributes, lineSpacingZeroIsSingleAndTwelveIsAtLeastTwelvePoints)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    ApplyParaAttributes(cursor, TParaAttributes{.LineSpacing = 12});
    EXPECT_EQ(document.begin().blockFormat().lineHeightType(), QTextBlockFormat::MinimumHeight);
    // 12 points is 16 pixels; a spacing of 12 becomes a minimum line height, not a fixed one.
    EXPECT_DOUBLE_EQ(document.begin().blockFormat().lineHeight(), 16);
    ApplyParaAttributes(cursor, TParaAttributes{.LineSpacing = 0});
    EXPECT_EQ(document.begin().blockFormat().lineHeightType(), QTextBlockFormat::SingleHeight);
}

TEST(ParaAttributes, pointsAndPixelsRoundHalvesToEven)
{
    EXPECT_EQ(PointsToPixels(3), 4);
    // 2 pixels is 1.5 points and 6 pixels is 4.5 points: each half goes to the even neighbour,
    // giving 2 and 4.
    EXPECT_EQ(PixelsToPoints(2), 2); // 1.5 points
    EXPECT_EQ(PixelsToPoints(6), 4); // 4.5 points
    EXPECT_EQ(PointsToPixels(-9), -12);
}

struct MarkerCase
{
    const char *name;
    TRulerMarker marker;
    // Where the dragged marker ends, in points.
    int points;
    // Where the left marker stands; the first-line marker keeps the other lines under it.
    int leftMarkerPoints;
    // The indents expected after the drag.
    int first, left, right;
};

void PrintTo(const MarkerCase &c, std::ostream *os)
{
    *os << c.name;
}

class RulerMarkers : public ::testing::TestWithParam<MarkerCase>
{
};

TEST_P(RulerMarkers, setTheIndents)
{
    const MarkerCase &c = GetParam();
    // The first line at 30 points, the left indent 10 points past it, the right indent 5.
    const TParaAttributes start{.FirstIndent = 30, .LeftIndent = 10, .RightIndent = 5};
    const TParaAttributes after = IndentsAfterMarker(start, c.marker, c.points, c.leftMarkerPoints);
    EXPECT_EQ(after.FirstIndent, c.first);
    EXPECT_EQ(after.LeftIndent, c.left);
    EXPECT_EQ(after.RightIndent, c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, RulerMarkers,
    ::testing::Values(
        MarkerCase{"left marker right of the first line", TRulerMarker::LeftInd, 50, 50, 30, 20, 5},
        MarkerCase{"left marker left of the first line gives a negative indent", TRulerMarker::LeftInd, 10, 10, 30, -20, 5},
        MarkerCase{"left marker at the edge", TRulerMarker::LeftInd, 0, 0, 30, -30, 5},
        MarkerCase{"left marker beyond the edge stops at minus the first line", TRulerMarker::LeftInd, -15, -15, 30, -30, 5},
        MarkerCase{"first-line marker keeps the other lines under the left marker", TRulerMarker::FirstInd, 20, 40, 20, 20, 5},
        MarkerCase{"first-line marker never left of the edge", TRulerMarker::FirstInd, -8, 40, 0, 40, 5},
        MarkerCase{"right marker", TRulerMarker::RightInd, 25, 40, 30, 10, 25},
        MarkerCase{"right marker beyond the right edge", TRulerMarker::RightInd, -3, 40, 30, 10, 0}));

// The first dialog shows the paragraph's values, changes two of them and is accepted. The second
// changes the spacing and is cancelled. Only the first may reach the document.
TEST(ParagraphDialog, showsTheParagraphAndWritesBackOnOk)
{
    QTextEdit editor;
    editor.setPlainText("one paragraph");
    QTextCursor cursor = editor.textCursor();
    ApplyParaAttributes(cursor, TParaAttributes{.FirstIndent = 12, .SpaceAfter = 4});

    testsupport::ModalScript script;
    script.expect("ParaFormatDlg", [](QWidget *dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Paragraph");
        EXPECT_EQ(dialog->findChild<QSpinBox *>("FirstIndent")->value(), 12);
        EXPECT_EQ(dialog->findChild<QSpinBox *>("SpaceAfter")->value(), 4);
        // The spacing box steps by 5.
        EXPECT_EQ(dialog->findChild<QSpinBox *>("LineSpacing")->singleStep(), 5);
        dialog->findChild<QSpinBox *>("LeftIndent")->setValue(-6);
        dialog->findChild<QSpinBox *>("LineSpacing")->setValue(12);
        static_cast<QDialog *>(dialog)->accept();
    });
    script.expect("ParaFormatDlg", [](QWidget *dialog) {
        dialog->findChild<QSpinBox *>("LineSpacing")->setValue(40);
        static_cast<QDialog *>(dialog)->reject();
    });
    EXPECT_TRUE(ShowParaFormatDialog(&editor));
    const TParaAttributes applied = ParaAttributesOf(editor.document()->begin().blockFormat());
    EXPECT_EQ(applied, (TParaAttributes{.FirstIndent = 12, .LeftIndent = -6, .SpaceAfter = 4, .LineSpacing = 12}));
    // A cancelled dialog returns false and leaves the spacing at 12, not 40.
    EXPECT_FALSE(ShowParaFormatDialog(&editor));
    EXPECT_EQ(ParaAttributesOf(editor.document()->begin().blockFormat()).LineSpacing, 12);
}

} // namespace
