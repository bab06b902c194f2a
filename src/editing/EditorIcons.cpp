/*
 * Draws the rich-text editor's command icons with QPainter, each as a small picture in coordinates
 * up to 16 units across. The helpers share the Ink and Paper colours and the round-capped pen from
 * line(); drawSheet, drawTextLines and drawLetters are building blocks that the per-command
 * drawings combine. drawings() maps each standard icon name to its drawing, and EditorIcon hands a
 * known name and its drawing to ui::ThemedIcon. An unknown name gives a null QIcon.
 */
#include "editing/EditorIcons.h"

#include "platform/ui/DrawnIcon.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// Ink is the dark colour for letters, text lines and outlines used by several drawings; Paper is
// the near-white fill of sheets and paper parts.
const QColor Ink(50, 50, 60);
const QColor Paper(252, 252, 248);

// Round caps and joins make short strokes end in rounded tips, and make drawPoint give a round dot
// of the pen's width, as drawPrint and drawCut use.
QPen line(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet with its top right corner folded.
void drawSheet(QPainter &p, const QRectF &sheet)
{
    // The fold is 35% of the sheet's width: 3.5 units for drawNew's 10-wide sheet, 2.8 for
    // drawCopy's 8-wide sheets.
    const qreal fold = sheet.width() * 0.35;
    // The outline skips the top right corner with a diagonal from (right - fold, top) to (right,
    // top + fold).
    QPainterPath path;
    path.moveTo(sheet.topLeft());
    path.lineTo(sheet.right() - fold, sheet.top());
    path.lineTo(sheet.right(), sheet.top() + fold);
    path.lineTo(sheet.bottomRight());
    path.lineTo(sheet.bottomLeft());
    path.closeSubpath();
    p.setPen(line(QColor(110, 110, 120), 1));
    p.setBrush(Paper);
    p.drawPath(path);
    // The two strokes from this inner corner draw the folded-down flap as a small right-angled
    // triangle against the diagonal.
    const QPointF corner(sheet.right() - fold, sheet.top() + fold);
    p.drawLine(QPointF(corner.x(), sheet.top()), corner);
    p.drawLine(corner, QPointF(sheet.right(), corner.y()));
}

// Lines of text from y on, each from its left to its right end.
void drawTextLines(QPainter &p, qreal y, const QList<std::pair<qreal, qreal>> &lines)
{
    // Lines are stacked 3 units apart from y downward; drawPaste passes y 7.5, so its two lines
    // fall at 7.5 and 10.5.
    p.setPen(line(Ink, 1.4));
    for (const auto &[left, right] : lines) {
        p.drawLine(QPointF(left, y), QPointF(right, y));
        y += 3;
    }
}

// A letter or two in a serif font filling the box.
void drawLetters(QPainter &p, const QRectF &box, const QString &text, const QFont &style = QFont())
{
    // The pixel size equals the box height (13 for the bold and italic boxes), so the letter fills
    // the box. Only bold and italic are taken from style; an underline is drawn by hand instead.
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(qRound(box.height()));
    font.setBold(style.bold());
    font.setItalic(style.italic());
    p.setFont(font);
    p.setPen(Ink);
    p.drawText(box, Qt::AlignCenter, text);
    // The underline sits 1 unit below the box and is inset 2 units on each side: for
    // drawUnderline's box (1, 0, 14, 12) it runs at y 13 from x 3 to 13.
    if (style.underline()) {
        const qreal y = box.bottom() + 1;
        p.setPen(line(Ink, 1.4));
        p.drawLine(QPointF(box.left() + 2, y), QPointF(box.right() - 2, y));
    }
}

// The font serves only to carry the three style flags into drawLetters.
QFont styled(bool bold, bool italic, bool underline)
{
    QFont font;
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

void drawBold(QPainter &p)
{
    drawLetters(p, {1, 1, 14, 13}, QStringLiteral("B"), styled(true, false, false));
}

void drawItalic(QPainter &p)
{
    drawLetters(p, {1, 1, 14, 13}, QStringLiteral("I"), styled(false, true, false));
}

void drawUnderline(QPainter &p)
{
    // This box starts one unit higher than the bold and italic boxes, so the hand-drawn underline
    // below it still fits inside the icon.
    drawLetters(p, {1, 0, 14, 12}, QStringLiteral("U"), styled(false, false, true));
}

void drawNew(QPainter &p)
{
    drawSheet(p, QRectF(2.5, 1.5, 10, 13));
    // A green plus, 6 units each way and centred at (12, 12), overlaps the sheet's lower right
    // corner.
    p.setPen(line(QColor(40, 150, 40), 2));
    p.drawLine(QPointF(12, 9), QPointF(12, 15));
    p.drawLine(QPointF(9, 12), QPointF(15, 12));
}

void drawOpen(QPainter &p)
{
    // The back of the folder with its tab is drawn first, then the lighter, slanted front flap
    // over it.
    p.setPen(line(QColor(150, 110, 20), 1));
    p.setBrush(QColor(230, 190, 80));
    p.drawPolygon(QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 13.5},
                             {1.5, 13.5}}));
    p.setBrush(QColor(250, 215, 110));
    p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
}

void drawSave(QPainter &p)
{
    // A square body with a clipped top right corner, a paper label at the top and a grey panel at
    // the bottom.
    p.setPen(line(QColor(30, 50, 110), 1));
    p.setBrush(QColor(60, 100, 190));
    p.drawPolygon(QPolygonF({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}}));
    p.setBrush(Paper);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(4, 9.5, 8, 5));
}

void drawPrint(QPainter &p)
{
    // The paper is drawn before the body so that the body covers its lower edge; the output sheet
    // then overlaps the body and a green dot sits on it.
    p.setPen(line(QColor(90, 90, 100), 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(line(QColor(60, 180, 60), 1.2));
    p.drawPoint(QPointF(12.5, 8.5));
}

void drawFind(QPainter &p)
{
    // The handle is drawn before the lens, so the lens's filled circle covers the handle's inner
    // end.
    p.setPen(line(QColor(90, 60, 30), 2.6));
    p.drawLine(QPointF(10, 10), QPointF(14.2, 14.2));
    p.setPen(line(Ink, 1.6));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QRectF(1.8, 1.8, 9, 9));
}

void drawCut(QPainter &p)
{
    // Two blades crossing above two round handles.
    p.setPen(line(QColor(120, 125, 135), 1.6));
    // The blades cross near (8, 6.3), where a dot is drawn last as the pivot.
    p.drawLine(QPointF(5.2, 9.5), QPointF(11, 1.5));
    p.drawLine(QPointF(10.8, 9.5), QPointF(5, 1.5));
    p.setPen(line(QColor(190, 40, 40), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 9.5, 5, 5));
    p.drawEllipse(QRectF(9.5, 9.5, 5, 5));
    p.setPen(line(Ink, 1.2));
    p.drawPoint(QPointF(8, 6.3));
}

void drawCopy(QPainter &p)
{
    drawSheet(p, QRectF(1.5, 1.5, 8, 10));
    drawSheet(p, QRectF(6.5, 4.5, 8, 10));
}

void drawPaste(QPainter &p)
{
    // A clipboard with a sheet on it.
    p.setPen(line(QColor(110, 70, 30), 1));
    // The board, then the sheet on it, then the clip drawn last so it overlaps the board's top
    // edge.
    p.setBrush(QColor(190, 140, 80));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1.5, 1.5);
    p.setBrush(Paper);
    p.setPen(line(QColor(150, 150, 150), 0.8));
    p.drawRect(QRectF(4.5, 5, 7, 8.5));
    p.setPen(line(QColor(90, 90, 100), 1));
    p.setBrush(QColor(170, 170, 180));
    p.drawRoundedRect(QRectF(5.5, 1, 5, 3), 1, 1);
    drawTextLines(p, 7.5, {{6, 10}, {6, 10}});
}

// A curved arrow whose head points left (undo) or, mirrored, right (redo).
void drawTurn(QPainter &p, bool mirrored)
{
    // With translate(16, 0) and scale(-1, 1), every x maps to 16 - x, so the arrowhead's tip at
    // 0.5 ends up at 15.5. The transform stays on the painter after the call.
    if (mirrored) {
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath turn;
    // The shaft runs right along y 6.5, bends round on a curve to y 13.5 and comes back to x 7, so
    // the head at the left end points back the way it came.
    turn.moveTo(4, 6.5);
    turn.lineTo(10, 6.5);
    turn.cubicTo(15.5, 6.5, 15.5, 13.5, 10, 13.5);
    turn.lineTo(7, 13.5);
    p.setPen(line(QColor(40, 90, 170), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(turn);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 170));
    p.drawPolygon(QPolygonF({{0.5, 6.5}, {5.5, 2}, {5.5, 11}}));
}

void drawAlign(QPainter &p, Qt::Alignment side)
{
    // Line widths alternate long and short, at y 3, 6.3, 9.6 and 12.9. Left alignment starts every
    // line at 1.5, right alignment ends every line at 14.5 (a 9-wide line starts at 5.5), and any
    // other value centres on 8 (a 9-wide line starts at 3.5).
    const qreal widths[] = {13, 9, 13, 9};
    p.setPen(line(Ink, 1.4));
    qreal y = 3;
    for (qreal width : widths) {
        const qreal left = side == Qt::AlignLeft    ? 1.5
                           : side == Qt::AlignRight ? 14.5 - width
                                                    : 8 - width / 2;
        p.drawLine(QPointF(left, y), QPointF(left + width, y));
        y += 3.3;
    }
}

void drawBullets(QPainter &p)
{
    // The dots are filled without an outline; the lines then follow at the same three heights.
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    for (qreal y : {3.5, 8.0, 12.5})
        p.drawEllipse(QPointF(2.8, y), 1.5, 1.5);
    p.setPen(line(Ink, 1.4));
    for (qreal y : {3.5, 8.0, 12.5})
        p.drawLine(QPointF(6.5, y), QPointF(14.5, y));
}

// An x with a small 2 raised (superscript) or lowered (subscript).
void drawIndex(QPainter &p, bool raised)
{
    // The x fills an 11-unit box; the 2 goes in a 7-pixel bold sans font into a box whose top is 0
    // when raised and 8 when lowered.
    drawLetters(p, QRectF(0, 3, 11, 11), QStringLiteral("x"));
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(7);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 90, 170));
    p.drawText(QRectF(9, raised ? 0 : 8, 7, 8), Qt::AlignCenter, QStringLiteral("2"));
}

const QHash<QString, ui::IconDrawing> &drawings()
{
    // The table is a function-local static, so it is built once on the first call. The captureless
    // lambdas wrap the drawings that take a second argument, so that every entry has the
    // one-argument form.
    static const QHash<QString, ui::IconDrawing> all = {
        {QStringLiteral("document-new"), drawNew},
        {QStringLiteral("document-open"), drawOpen},
        {QStringLiteral("document-save"), drawSave},
        {QStringLiteral("document-print"), drawPrint},
        {QStringLiteral("edit-find"), drawFind},
        {QStringLiteral("edit-cut"), drawCut},
        {QStringLiteral("edit-copy"), drawCopy},
        {QStringLiteral("edit-paste"), drawPaste},
        {QStringLiteral("edit-undo"), [](QPainter &p) { drawTurn(p, false); }},
        {QStringLiteral("edit-redo"), [](QPainter &p) { drawTurn(p, true); }},
        {QStringLiteral("format-text-bold"), drawBold},
        {QStringLiteral("format-text-italic"), drawItalic},
        {QStringLiteral("format-text-underline"), drawUnderline},
        {QStringLiteral("format-justify-left"), [](QPainter &p) { drawAlign(p, Qt::AlignLeft); }},
        {QStringLiteral("format-justify-center"),
         [](QPainter &p) { drawAlign(p, Qt::AlignHCenter); }},
        {QStringLiteral("format-justify-right"), [](QPainter &p) { drawAlign(p, Qt::AlignRight); }},
        {QStringLiteral("format-list-unordered"), drawBullets},
        {QStringLiteral("format-text-superscript"), [](QPainter &p) { drawIndex(p, true); }},
        {QStringLiteral("format-text-subscript"), [](QPainter &p) { drawIndex(p, false); }},
    };
    return all;
}

} // namespace

QIcon EditorIcon(const QString &name)
{
    // The name is looked up once and the iterator is compared against the end, so an unknown name
    // gives QIcon() without calling the drawing.
    const auto drawing = drawings().constFind(name);
    return drawing == drawings().constEnd() ? QIcon() : ui::ThemedIcon(name, *drawing);
}
