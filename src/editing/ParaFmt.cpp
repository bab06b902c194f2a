/*
 * Converts paragraph formats between the document's block formats, which are in pixels, and
 * TParaAttributes, which are in whole points, and writes attributes back onto the selection.
 * ShowParaFormatDialog ties it together: it reads the cursor's block with ParaAttributesOf, fills
 * TParaFormatDlg with SetAttributes and, after OK, reads the fields with Attributes and applies
 * them with ApplyParaAttributes. IndentsAfterMarker computes the indents after a ruler drag for
 * the editor window. Alignment codes 0, 1 and 2 are shared by the struct, ParaAlignment and the
 * dialog's radio-button ids.
 */
#include "editing/ParaFmt.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

int PointsToPixels(double points)
{
    // std::nearbyint rounds in the current rounding mode, by default to nearest with halves to
    // even: 3 points give exactly 4 pixels, and 1.5 points give 2 pixels.
    return int(std::nearbyint(points * 4.0 / 3.0));
}

int PixelsToPoints(double pixels)
{
    // For example, 6 pixels give 4.5 points, which rounds to 4; 2 pixels give 1.5, which rounds to
    // 2.
    return int(std::nearbyint(pixels * 3.0 / 4.0));
}

TParaAttributes ParaAttributesOf(const QTextBlockFormat &format)
{
    TParaAttributes a;
    // In the document, leftMargin is where the other lines start and textIndent moves the first
    // line from there, so the first line stands at their sum. For example, leftMargin 40 and
    // textIndent -16 give FirstIndent 24 px = 18 pt and LeftIndent 16 px = 12 pt.
    a.FirstIndent = PixelsToPoints(format.leftMargin() + format.textIndent());
    a.LeftIndent = PixelsToPoints(-format.textIndent());
    a.RightIndent = PixelsToPoints(format.rightMargin());
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Right is tested before centre; justified text sets neither bit and reads as 0, left.
    a.Alignment = (align & Qt::AlignRight) ? 1 : (align & Qt::AlignHCenter) ? 2 : 0;
    a.SpaceBefore = PixelsToPoints(format.topMargin());
    a.SpaceAfter = PixelsToPoints(format.bottomMargin());
    // Only minimum and fixed heights give a LineSpacing; any other line-height type reads as 0,
    // single spacing.
    if (format.lineHeightType() == QTextBlockFormat::MinimumHeight
        || format.lineHeightType() == QTextBlockFormat::FixedHeight)
        a.LineSpacing = PixelsToPoints(format.lineHeight());
    return a;
}

TParaAttributes IndentsAfterMarker(TParaAttributes a, TRulerMarker marker, int points,
                                   int leftMarkerPoints)
{
    switch (marker) {
    case TRulerMarker::FirstInd:
        // The first-line marker cannot go left of the edge. LeftIndent is recomputed so the other
        // lines stay under the left marker, but never left of the edge: with points 30 and
        // leftMarkerPoints 20, FirstIndent becomes 30 and LeftIndent -10.
        a.FirstIndent = std::max(points, 0);
        a.LeftIndent = std::max(leftMarkerPoints - a.FirstIndent, -a.FirstIndent);
        break;
    case TRulerMarker::LeftInd:
        // The left marker's position is made relative to the first line; with FirstIndent 30,
        // points 10 give -20, and points -5 give max(-35, -30) = -30, which puts the other lines
        // at the edge.
        a.LeftIndent = std::max(points - a.FirstIndent, -a.FirstIndent);
        break;
    case TRulerMarker::RightInd:
        a.RightIndent = std::max(points, 0);
        break;
    }
    return a;
}

Qt::Alignment ParaAlignment(int alignment)
{
    // Any code other than 1 or 2 maps to left.
    return alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

void ApplyParaAttributes(QTextCursor &cursor, const TParaAttributes &a)
{
    // A fresh format merged onto the blocks changes only the properties set here, so list
    // membership and other block properties stay as they were.
    QTextBlockFormat format;
    // The document counts the other lines' indent from the left edge and the first line's from
    // theirs; the points are converted once, so that a value comes back as it was given.
    const double first = a.FirstIndent * 4.0 / 3.0;
    const double left = a.LeftIndent * 4.0 / 3.0;
    format.setLeftMargin(first + left);
    format.setTextIndent(-left);
    format.setRightMargin(a.RightIndent * 4.0 / 3.0);
    format.setAlignment(ParaAlignment(a.Alignment));
    format.setTopMargin(a.SpaceBefore * 4.0 / 3.0);
    format.setBottomMargin(a.SpaceAfter * 4.0 / 3.0);
    // A LineSpacing of zero or below resets the block to single spacing; a positive value becomes
    // a minimum line height in pixels.
    if (a.LineSpacing <= 0)
        format.setLineHeight(100, QTextBlockFormat::SingleHeight);
    else
        format.setLineHeight(a.LineSpacing * 4.0 / 3.0, QTextBlockFormat::MinimumHeight);
    cursor.mergeBlockFormat(format);
}

namespace {

// Builds each spin box of the dialog with its range and step.
QSpinBox *spin(int minimum, int maximum, QWidget *parent, int step = 1)
{
    auto *box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    return box;
}

} // namespace

TParaFormatDlg::TParaFormatDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("ParaFormatDlg");
    setWindowTitle("Paragraph");
    auto *layout = new QVBoxLayout(this);

    auto *indentation = new QGroupBox(" Indentation ", this);
    auto *indentForm = new QFormLayout(indentation);
    // Indents may be negative, as a hanging line gives a negative LeftIndent, while the spacing
    // fields start at 0.
    LeftIndent = spin(-32767, 32767, indentation);
    LeftIndent->setObjectName("LeftIndent");
    RightIndent = spin(-32767, 32767, indentation);
    RightIndent->setObjectName("RightIndent");
    FirstIndent = spin(-32767, 32767, indentation);
    FirstIndent->setObjectName("FirstIndent");
    indentForm->addRow("&Left: ", LeftIndent);
    indentForm->addRow("&Right: ", RightIndent);
    indentForm->addRow("&First line: ", FirstIndent);
    layout->addWidget(indentation);

    auto *alignment = new QGroupBox(" Alignment ", this);
    alignment->setObjectName("Alignment");
    auto *alignRow = new QHBoxLayout(alignment);
    Alignment = new QButtonGroup(this);
    // Each button's id equals its alignment code (0 left, 1 right, 2 centre), so SetAttributes and
    // Attributes pass codes straight through the group.
    const char *names[] = {"Left", "Right", "Center"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(names[i], alignment);
        button->setObjectName(QString("Alignment") + names[i]);
        Alignment->addButton(button, i);
        alignRow->addWidget(button);
    }
    layout->addWidget(alignment);

    SpacingBox = new QGroupBox(" Spacing ", this);
    auto *spacingForm = new QFormLayout(SpacingBox);
    SpaceBefore = spin(0, INT_MAX, SpacingBox);
    SpaceBefore->setObjectName("SpaceBefore");
    SpaceAfter = spin(0, INT_MAX, SpacingBox);
    SpaceAfter->setObjectName("SpaceAfter");
    // Line spacing steps by 5 points at a time.
    LineSpacing = spin(0, INT_MAX, SpacingBox, 5);
    LineSpacing->setObjectName("LineSpacing");
    spacingForm->addRow("Space &before: ", SpaceBefore);
    spacingForm->addRow("Space &after: ", SpaceAfter);
    spacingForm->addRow("Li&ne spacing: ", LineSpacing);
    layout->addWidget(SpacingBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TParaFormatDlg::SetAttributes(const TParaAttributes &a)
{
    LeftIndent->setValue(a.LeftIndent);
    RightIndent->setValue(a.RightIndent);
    FirstIndent->setValue(a.FirstIndent);
    // The code is clamped so that an out-of-range value still checks an existing button instead of
    // looking up a missing id.
    Alignment->button(std::clamp(a.Alignment, 0, 2))->setChecked(true);
    SpaceBefore->setValue(a.SpaceBefore);
    SpaceAfter->setValue(a.SpaceAfter);
    LineSpacing->setValue(a.LineSpacing);
}

TParaAttributes TParaFormatDlg::Attributes() const
{
    TParaAttributes a;
    a.LeftIndent = LeftIndent->value();
    a.RightIndent = RightIndent->value();
    a.FirstIndent = FirstIndent->value();
    // checkedId is -1 when no button is checked, which is read as 0, left.
    a.Alignment = std::max(Alignment->checkedId(), 0);
    a.SpaceBefore = SpaceBefore->value();
    a.SpaceAfter = SpaceAfter->value();
    a.LineSpacing = LineSpacing->value();
    return a;
}

bool ShowParaFormatDialog(QTextEdit *editor)
{
    // The dialog shows the paragraph that holds the cursor, while the attributes are then applied
    // to every paragraph the selection touches.
    TParaFormatDlg dialog(editor->window());
    dialog.SetAttributes(ParaAttributesOf(editor->textCursor().blockFormat()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The cursor is changed as a copy and then set back on the editor, so the editor's own cursor
    // takes the new block format.
    QTextCursor cursor = editor->textCursor();
    ApplyParaAttributes(cursor, dialog.Attributes());
    editor->setTextCursor(cursor);
    return true;
}
