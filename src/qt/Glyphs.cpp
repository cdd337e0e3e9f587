#include "qt/Glyphs.h"

#include "forms/DrawnShapes.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace zarkel {

namespace {

QPixmap glyphCanvas(int size, qreal dpr) {
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QColor glyphColour(forms::GlyphColour colour) {
    const forms::Rgb rgb = forms::glyphRgb(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Paints the shapes on the design grid scaled to the painter's square of
// side size. Outlines run along the pixels inside their corners (half a grid
// pixel in from them), so that they stay sharp at any whole scale.
void paintGlyph(QPainter& painter, const std::vector<forms::GlyphShape>& shapes, int size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(size) / forms::kGlyphGrid, qreal(size) / forms::kGlyphGrid);
    for (const forms::GlyphShape& shape : shapes) {
        const QPointF first(shape.points[0].x, shape.points[0].y);
        const QPointF last(shape.points.back().x, shape.points.back().y);
        if (shape.kind == forms::ShapeKind::Bar) {
            painter.fillRect(QRectF(first, last), glyphColour(shape.fill));
            continue;
        }
        painter.setPen(QPen(glyphColour(shape.outline), 1.0));
        painter.setBrush(glyphColour(shape.fill));
        const QRectF inside(first + QPointF(0.5, 0.5), last - QPointF(0.5, 0.5));
        switch (shape.kind) {
        case forms::ShapeKind::Box:
            painter.drawRect(inside);
            break;
        case forms::ShapeKind::Ellipse:
            painter.drawEllipse(inside);
            break;
        case forms::ShapeKind::Polygon: {
            QPolygonF polygon;
            for (const forms::GridPoint& point : shape.points)
                polygon << QPointF(point.x + 0.5, point.y + 0.5);
            painter.drawPolygon(polygon);
            break;
        }
        case forms::ShapeKind::Bar:
            break;
        }
    }
}

// The picture as it is in every mode: the list and the chooser are disabled
// while a modal box is open, and look as they did (not greyed out).
QIcon glyphIcon(const QPixmap& pixmap) {
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

} // namespace

QIcon folderGlyph(chooser::LineKind kind, int size, qreal dpr) {
    QPixmap pixmap = glyphCanvas(size, dpr);
    QPainter painter(&pixmap);
    paintGlyph(painter, forms::folderGlyph(kind), size);
    return glyphIcon(pixmap);
}

// Drawn in code: the style's own would search the icon theme and load image
// plugins at start-up for four small pictures. Drawn at the design size, so
// that boxes and bars fill whole pixels and stay sharp at any whole device
// pixel ratio.
QIcon driveGlyph(chooser::DriveGlyph glyph, const QWidget& widget) {
    QPixmap pixmap = glyphCanvas(forms::kGlyphGrid, widget.devicePixelRatioF());
    QPainter painter(&pixmap);
    paintGlyph(painter, forms::driveGlyph(glyph), forms::kGlyphGrid);
    return glyphIcon(pixmap);
}

} // namespace zarkel
