/*
 * Holds the drawing of every picture that TImageList hands out as an icon, keyed by images::Index,
 * plus the three cover-overlay pictures that have no index. drawings() builds one static table
 * from index to a painter function on first use, and icon() looks an index up there, wraps the
 * function in ui::DrawnIcon and caches the result in m_made. Small helpers draw the shapes several
 * pictures share (star, badge, book, pencil, cross, check), so a picture is often just one or two
 * helper calls. The cover-overlay icons are built anew on every call rather than kept in the
 * cache.
 */
#include "mainwindow/MainImages.h"

#include "platform/ui/DrawnIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace {

// Every picture is drawn on a 16 x 16 grid, scaled to the size it is shown at.
using Drawing = ui::IconDrawing;

// Round caps and joins soften the ends and corners of the short strokes; a round cap also reaches
// half the pen width past each end point, so thick lines stand a little longer than their
// coordinates.
QPen line(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Builds a closed five-pointed star whose points alternate between the outer and inner radius.
QPainterPath star(QPointF centre, qreal outer, qreal inner)
{
    QPainterPath path;
    // Ten points at 36° steps make five tips and five notches; starting at -90° puts the first tip
    // straight up, since y grows downward, e.g. i = 0 gives (centre.x, centre.y - outer).
    for (int i = 0; i < 10; ++i) {
        // Even i is a tip on the outer radius and odd i a notch on the inner one, so i = 1 lies at
        // -54° on the inner radius.
        const qreal radius = i % 2 ? inner : outer;
        const qreal angle = qDegreesToRadians(-90.0 + 36.0 * i);
        const QPointF point(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// Every star shares one gold fill; the inner radius is 0.45 of the outer, so an outer of 3.2 gives
// notches at 1.44.
void drawStar(QPainter &p, QPointF centre, qreal outer)
{
    p.setPen(line(QColor(176, 125, 0), 0.8));
    p.setBrush(QColor(244, 180, 0));
    p.drawPath(star(centre, outer, outer * 0.45));
}

// A round badge in the lower right corner, as the "new" and "ok" variants of a picture carry.
void drawBadge(QPainter &p, const QColor &colour, bool plus)
{
    // The 7-unit circle spans 8.5 to 15.5, so it stays inside the corner of the picture; with plus
    // false only the filled circle is drawn.
    p.setPen(line(colour.darker(130), 0.8));
    p.setBrush(colour);
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    p.setPen(line(Qt::white, 1.5));
    if (plus) {
        p.drawLine(QPointF(12, 10), QPointF(12, 14));
        p.drawLine(QPointF(10, 12), QPointF(14, 12));
    }
}

// The pale page rectangle is drawn first, 1.5 right and 1 down, so the coloured cover painted
// after it hides all but its right and bottom edges, which read as the page block.
void drawBook(QPainter &p, const QColor &cover)
{
    p.setPen(line(cover.darker(150), 0.8));
    p.setBrush(QColor(250, 246, 232));
    p.drawRect(QRectF(3.5, 2.5, 9, 12));
    p.setBrush(cover);
    p.drawRect(QRectF(2, 1.5, 9, 12));
    // Two half-transparent white strokes stand for the title on the cover.
    p.setPen(line(QColor(255, 255, 255, 180), 0.8));
    p.drawLine(QPointF(4, 4.5), QPointF(9, 4.5));
    p.drawLine(QPointF(4, 6.5), QPointF(8, 6.5));
}

// Draws a pencil whose point is at tip and whose body runs up and to the right for length units;
// save and restore keep the translate and rotate from reaching anything drawn later.
void drawPencil(QPainter &p, QPointF tip, qreal length)
{
    p.save();
    p.translate(tip);
    // After the turn of -45°, local x runs up-right on the screen, so the point occupies x 0 to
    // 2.5, the body 2.5 to length, and the eraser the last 1.5 units; with tip (2, 14) and length
    // 15 the far end lands near (12.6, 3.4).
    p.rotate(-45);
    p.setPen(line(QColor(90, 60, 20), 0.7));
    p.setBrush(QColor(240, 190, 60));
    p.drawRect(QRectF(2.5, -1.5, length - 2.5, 3));
    p.setBrush(QColor(245, 220, 180));
    QPainterPath point;
    point.moveTo(0, 0);
    point.lineTo(2.5, -1.5);
    point.lineTo(2.5, 1.5);
    point.closeSubpath();
    p.drawPath(point);
    p.setBrush(QColor(220, 120, 120));
    p.drawRect(QRectF(length - 1.5, -1.5, 1.5, 3));
    p.restore();
}

void drawMagnifier(QPainter &p)
{
    // The handle is drawn before the lens so the lens covers the handle's inner end.
    p.setPen(line(QColor(120, 80, 40), 2.6));
    p.drawLine(QPointF(10, 10), QPointF(14.2, 14.2));
    p.setPen(line(QColor(40, 70, 120), 1.6));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QRectF(1.8, 1.8, 9, 9));
}

// Draws both diagonals of the square from..to in each axis, so from 3.5 and to 12.5 give an X
// centred on (8, 8).
void drawCross(QPainter &p, const QColor &colour, qreal width, qreal from, qreal to)
{
    p.setPen(line(colour, width));
    p.drawLine(QPointF(from, from), QPointF(to, to));
    p.drawLine(QPointF(to, from), QPointF(from, to));
}

void drawCheck(QPainter &p, const QColor &colour, qreal width)
{
    QPainterPath check;
    check.moveTo(3.5, 8.5);
    check.lineTo(6.8, 11.8);
    check.lineTo(12.8, 4.2);
    p.setPen(line(colour, width));
    // The check is an open path; clearing the brush keeps whatever brush the caller set from
    // filling it as a triangle.
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);
}

// The table is a function-local static, built once on the first call; an index with no entry here
// makes icon() answer an empty QIcon.
const QHash<int, Drawing> &drawings()
{
    using namespace images;
    static const QHash<int, Drawing> all = {
        {OpenLibrary,
         [](QPainter &p) {
             p.setPen(line(QColor(138, 106, 18), 0.8));
             p.setBrush(QColor(224, 179, 60));
             // The back of the folder carries the tab, and the front drawn after it is slanted so
             // it overlaps the back's lower part.
             QPainterPath back;
             back.moveTo(1.5, 3.5);
             back.lineTo(6, 3.5);
             back.lineTo(7.5, 5);
             back.lineTo(13.5, 5);
             back.lineTo(13.5, 13.5);
             back.lineTo(1.5, 13.5);
             back.closeSubpath();
             p.drawPath(back);
             p.setBrush(QColor(246, 213, 106));
             QPainterPath front;
             front.moveTo(4, 7.5);
             front.lineTo(15.5, 7.5);
             front.lineTo(13.5, 13.5);
             front.lineTo(1.5, 13.5);
             front.closeSubpath();
             p.drawPath(front);
         }},
        {CreateLibrary,
         [](QPainter &p) {
             p.setPen(line(QColor(50, 80, 110), 0.8));
             p.setBrush(QColor(120, 160, 200));
             // The body runs down the left side, along the lower half of an ellipse (from 180°
             // sweeping 180° through 270°, the bottom) and up the right side; the top ellipse
             // drawn after it caps the open top.
             QPainterPath body;
             body.moveTo(1.5, 3.5);
             body.lineTo(1.5, 12);
             body.arcTo(QRectF(1.5, 10, 10, 4), 180, 180);
             body.lineTo(11.5, 3.5);
             p.drawPath(body);
             p.setBrush(QColor(170, 200, 230));
             p.drawEllipse(QRectF(1.5, 1.5, 10, 4));
             drawBadge(p, QColor(40, 160, 60), true);
         }},
        {Search, drawMagnifier},
        {Settings,
         [](QPainter &p) {
             p.setPen(line(QColor(70, 70, 80), 0.8));
             p.setBrush(QColor(150, 155, 165));
             QPainterPath gear;
             // Each tooth is a rectangle above the origin that the transform rotates by a multiple
             // of 45° and then moves to the centre (8, 8); its inner end at radius 4.2 sits inside
             // the wheel of radius 5.2, so the union is one outline.
             for (int i = 0; i < 8; ++i) {
                 QTransform turn;
                 turn.translate(8, 8);
                 turn.rotate(45.0 * i);
                 QPainterPath tooth;
                 tooth.addRect(QRectF(-1.4, -7.2, 2.8, 3));
                 gear = gear.united(turn.map(tooth));
             }
             QPainterPath wheel;
             wheel.addEllipse(QPointF(8, 8), 5.2, 5.2);
             gear = gear.united(wheel);
             QPainterPath hole;
             hole.addEllipse(QPointF(8, 8), 2, 2);
             // Subtracting the hole leaves the middle unpainted, so the background shows through
             // the gear.
             p.drawPath(gear.subtracted(hole));
         }},
        {Exit,
         [](QPainter &p) {
             p.setPen(line(QColor(90, 55, 20), 0.8));
             p.setBrush(QColor(160, 100, 50));
             p.drawRect(QRectF(2, 1.5, 7.5, 13));
             p.setBrush(QColor(240, 200, 80));
             p.drawEllipse(QRectF(6.8, 7.5, 1.5, 1.5));
             // The red arrow starts at the door's right edge (x 9.5) and points out of it.
             p.setPen(line(QColor(200, 40, 40), 2));
             p.drawLine(QPointF(9.5, 8), QPointF(15, 8));
             p.drawLine(QPointF(12.5, 5.5), QPointF(15, 8));
             p.drawLine(QPointF(12.5, 10.5), QPointF(15, 8));
         }},
        {ReadMark, [](QPainter &p) { drawCheck(p, QColor(30, 140, 30), 2.4); }},
        {Delete, [](QPainter &p) { drawCross(p, QColor(198, 40, 40), 2.5, 3.5, 12.5); }},
        {LogIn,
         [](QPainter &p) {
             p.setPen(line(QColor(150, 110, 10), 2));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(1.5, 5, 6, 6));
             p.drawLine(QPointF(7.5, 8), QPointF(14.5, 8));
             p.drawLine(QPointF(12, 8), QPointF(12, 11));
             p.drawLine(QPointF(14.5, 8), QPointF(14.5, 10.5));
         }},
        {Notes,
         [](QPainter &p) {
             p.setPen(line(QColor(160, 138, 42), 0.8));
             p.setBrush(QColor(255, 248, 196));
             p.drawRect(QRectF(2.5, 1.5, 11, 13));
             p.setPen(line(QColor(150, 150, 150), 0.9));
             for (const qreal y : {4.5, 7.0, 9.5, 12.0})
                 p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
         }},
        {History,
         [](QPainter &p) {
             p.setPen(line(QColor(47, 93, 138), 1.3));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             p.setPen(line(QColor(30, 30, 30), 1.3));
             p.drawLine(QPointF(8, 8), QPointF(8, 4));
             p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
         }},
        {FavouritesList,
         [](QPainter &p) {
             p.setPen(line(QColor(80, 80, 90), 1.4));
             for (const qreal y : {4.0, 8.0, 12.0})
                 p.drawLine(QPointF(7.5, y), QPointF(14.5, y));
             drawStar(p, QPointF(3.8, 4.2), 3.2);
             drawStar(p, QPointF(3.8, 11.6), 3.2);
         }},
        {FavouriteMark, [](QPainter &p) { drawStar(p, QPointF(8, 8.6), 7.2); }},
        {AddBook,
         [](QPainter &p) {
             drawBook(p, QColor(50, 100, 170));
             drawBadge(p, QColor(40, 160, 60), true);
         }},
        {Cancel,
         [](QPainter &p) {
             p.setPen(line(QColor(150, 20, 20), 0.8));
             p.setBrush(QColor(210, 50, 50));
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             drawCross(p, Qt::white, 1.8, 5.2, 10.8);
         }},
        {Ok,
         [](QPainter &p) {
             p.setPen(line(QColor(20, 110, 30), 0.8));
             p.setBrush(QColor(50, 160, 60));
             p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
             drawCheck(p, Qt::white, 1.8);
         }},
        {Refresh,
         [](QPainter &p) {
             p.setPen(line(QColor(30, 130, 60), 2));
             p.setBrush(Qt::NoBrush);
             // drawArc takes angles in sixteenths of a degree: the arc starts at 60° and runs
             // 280°, leaving an 80° gap at the upper right where the arrowhead is drawn.
             p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
             p.setPen(line(QColor(30, 130, 60), 0.8));
             p.setBrush(QColor(30, 130, 60));
             QPainterPath head;
             head.moveTo(9.2, 0.8);
             head.lineTo(13.6, 3.2);
             head.lineTo(9.4, 6.2);
             head.closeSubpath();
             p.drawPath(head);
         }},
        {MayEdit, [](QPainter &p) { drawPencil(p, QPointF(2, 14), 15); }},
        {Owner,
         [](QPainter &p) {
             p.setPen(line(QColor(150, 110, 0), 0.8));
             p.setBrush(QColor(245, 190, 30));
             QPainterPath crown;
             crown.moveTo(1.5, 12.5);
             crown.lineTo(1.5, 4.5);
             crown.lineTo(5, 8);
             crown.lineTo(8, 3);
             crown.lineTo(11, 8);
             crown.lineTo(14.5, 4.5);
             crown.lineTo(14.5, 12.5);
             crown.closeSubpath();
             p.drawPath(crown);
         }},
        {NoRight,
         [](QPainter &p) {
             p.setPen(line(QColor(200, 30, 30), 2));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(2, 2, 12, 12));
             // The slash is drawn with the same red pen as the ring, from corner to corner of its
             // inner square.
             p.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
         }},
        {EditBookInfo,
         [](QPainter &p) {
             drawBook(p, QColor(128, 0, 0));
             drawPencil(p, QPointF(7, 15), 11);
         }},
        {SendToDevice,
         [](QPainter &p) {
             p.setPen(line(QColor(40, 40, 50), 0.8));
             p.setBrush(QColor(70, 75, 90));
             p.drawRoundedRect(QRectF(7.5, 1, 7.5, 14), 1.5, 1.5);
             p.setBrush(QColor(190, 220, 190));
             p.drawRect(QRectF(8.8, 2.5, 5, 8));
             p.setPen(line(QColor(30, 120, 200), 2));
             p.drawLine(QPointF(1, 8), QPointF(7, 8));
             p.drawLine(QPointF(4.5, 5.5), QPointF(7, 8));
             p.drawLine(QPointF(4.5, 10.5), QPointF(7, 8));
         }},
        {Citations,
         [](QPainter &p) {
             // Both quotation marks are fills alone, with no outline; each is a ball with a curled
             // tail rising from its left side.
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(128, 0, 0));
             // The same mark is drawn twice, shifted by x, at 2 and 9.
             for (const qreal x : {2.0, 9.0}) {
                 p.drawEllipse(QRectF(x, 6, 5, 5));
                 QPainterPath tail;
                 tail.moveTo(x + 0.2, 8.5);
                 tail.quadTo(x + 0.5, 3.5, x + 4.5, 2.5);
                 tail.lineTo(x + 4.5, 4);
                 tail.quadTo(x + 2.5, 5, x + 2.5, 8.5);
                 tail.closeSubpath();
                 p.drawPath(tail);
             }
         }},
        {Palm,
         [](QPainter &p) {
             p.setPen(line(QColor(40, 40, 50), 0.8));
             p.setBrush(QColor(90, 95, 110));
             p.drawRoundedRect(QRectF(3, 0.8, 10, 14.4), 2, 2);
             p.setBrush(QColor(170, 200, 150));
             p.drawRect(QRectF(4.5, 2.3, 7, 8));
             p.setBrush(QColor(200, 200, 210));
             for (const qreal x : {5.0, 9.0})
                 p.drawEllipse(QRectF(x, 11.5, 2, 2));
         }},
        {ReadingPlan,
         [](QPainter &p) {
             p.setPen(line(QColor(90, 90, 100), 0.8));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(1.5, 2.5, 13, 12));
             p.setBrush(QColor(200, 40, 40));
             p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(90, 90, 100));
             // Twelve day squares in 3 rows of 4: columns start at 3.2, 6.0, 8.8 and 11.6, so the
             // last ends at 13.1, inside the page edge at 14.5.
             for (int row = 0; row < 3; ++row)
                 for (int col = 0; col < 4; ++col)
                     p.drawRect(QRectF(3.2 + col * 2.8, 7.5 + row * 2.3, 1.5, 1.3));
         }},
        {MarkToRead,
         [](QPainter &p) {
             p.setPen(line(QColor(140, 20, 20), 0.8));
             p.setBrush(QColor(210, 45, 45));
             QPainterPath ribbon;
             ribbon.moveTo(4, 1);
             ribbon.lineTo(12, 1);
             ribbon.lineTo(12, 15);
             // The ribbon's lower edge goes up to (8, 11) and down again, cutting the notch of a
             // bookmark.
             ribbon.lineTo(8, 11);
             ribbon.lineTo(4, 15);
             ribbon.closeSubpath();
             p.drawPath(ribbon);
         }},
    };
    return all;
}

} // namespace

// m_made is mutable so this const method can fill the cache; a second call for the same index
// returns the icon made the first time.
QIcon TImageList::icon(int index) const
{
    if (const auto found = m_made.constFind(index); found != m_made.cend())
        return *found;
    const auto drawing = drawings().constFind(index);
    // An unknown index is not cached, so every request for it repeats both lookups.
    if (drawing == drawings().cend())
        return QIcon();
    // insert returns an iterator to the stored icon, so the same icon is both kept and returned.
    return *m_made.insert(index, ui::DrawnIcon(*drawing));
}

QIcon TImageList::coverViewIcon() const
{
    // Shares the Search picture and, through icon(), its cached icon.
    return icon(images::Search);
}

QIcon TImageList::coverSaveIcon() const
{
    // Not cached: every call makes a new DrawnIcon of a disk, with a clipped upper-right corner, a
    // white label and a grey shutter.
    return ui::DrawnIcon([](QPainter &p) {
        p.setPen(line(QColor(20, 40, 90), 0.8));
        p.setBrush(QColor(50, 90, 170));
        QPainterPath body;
        body.moveTo(1.5, 1.5);
        body.lineTo(12.5, 1.5);
        body.lineTo(14.5, 3.5);
        body.lineTo(14.5, 14.5);
        body.lineTo(1.5, 14.5);
        body.closeSubpath();
        p.drawPath(body);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 8.5, 8, 6));
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(4.5, 1.5, 6, 4));
    });
}

QIcon TImageList::coverLoadIcon() const
{
    return ui::DrawnIcon([](QPainter &p) {
        // A picture with an arrow pointing into it.
        p.setPen(line(QColor(60, 60, 70), 0.8));
        p.setBrush(QColor(120, 175, 230));
        p.drawRect(QRectF(1.5, 5.5, 10, 9));
        // The hill has no outline so it blends into the sky rectangle it sits on.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 140, 60));
        QPainterPath hill;
        hill.moveTo(2, 14);
        hill.lineTo(6, 9);
        hill.lineTo(11, 14);
        hill.closeSubpath();
        p.drawPath(hill);
        // The arrow runs from the upper-right corner down to (9, 6.5), where its two short strokes
        // form the head.
        p.setPen(line(QColor(20, 110, 30), 1.8));
        p.drawLine(QPointF(14, 1.5), QPointF(9, 6.5));
        p.drawLine(QPointF(9, 6.5), QPointF(9, 3.5));
        p.drawLine(QPointF(9, 6.5), QPointF(12, 6.5));
    });
}
