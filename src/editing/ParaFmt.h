#pragma once
// The paragraph dialog of the rich-text editor, and the paragraph attributes it edits in whole
// points as a rich edit counts them (the document keeps pixels at 96 dots per inch).
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QSpinBox;
class QTextCursor;
class QTextBlockFormat;
class QTextEdit;

// Indents and spacing in points. FirstIndent is the first line's indent from the left edge,
// LeftIndent that of the other lines counted from the first line's, RightIndent from the right
// edge. Alignment: 0 left, 1 right, 2 center. LineSpacing 0 is single spacing, else at least that.
struct TParaAttributes
{
    int FirstIndent = 0;
    int LeftIndent = 0;
    int RightIndent = 0;
    int Alignment = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    int LineSpacing = 0;
    bool operator==(const TParaAttributes &) const = default;
};

// Points to pixels and back (4/3 pixels a point), to the nearest whole number, halves to even.
int PointsToPixels(double points);
int PixelsToPoints(double pixels);

TParaAttributes ParaAttributesOf(const QTextBlockFormat &format);
// The document's alignment for TParaAttributes::Alignment (0 left, 1 right, 2 center).
Qt::Alignment ParaAlignment(int alignment);

enum class TRulerMarker { FirstInd, LeftInd, RightInd };
// The indents after a ruler marker is let go: `points` is where its centre stands, from the left
// edge (first-line and left markers) or from the right edge (right marker); `leftMarkerPoints`
// is where the left marker stands. The first-line marker keeps the other lines where the left
// marker shows them; the left marker goes no further left than the left edge.
TParaAttributes IndentsAfterMarker(TParaAttributes attributes, TRulerMarker marker, int points,
                                   int leftMarkerPoints);
// Sets the attributes on every paragraph the cursor's selection touches.
void ApplyParaAttributes(QTextCursor &cursor, const TParaAttributes &attributes);

class TParaFormatDlg : public QDialog
{
public:
    explicit TParaFormatDlg(QWidget *parent = nullptr);

    void SetAttributes(const TParaAttributes &attributes);
    TParaAttributes Attributes() const;

private:
    QSpinBox *LeftIndent;
    QSpinBox *RightIndent;
    QSpinBox *FirstIndent;
    QButtonGroup *Alignment;
    QGroupBox *SpacingBox;
    QSpinBox *SpaceBefore;
    QSpinBox *SpaceAfter;
    QSpinBox *LineSpacing;
};

// Runs the paragraph dialog on the editor's current paragraphs; true when the user pressed OK
// (the attributes are then applied).
bool ShowParaFormatDialog(QTextEdit *editor);
