#pragma once
// The texts a document draws, in the order it draws them: a paint device that keeps the text of
// each item of text painted on it, for tests of what a document shows (list numbers...).
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTextDocument>

class DrawnTexts : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &m_engine; }

    // What the document draws of itself, whole.
    static QStringList of(QTextDocument &document)
    {
        DrawnTexts device;
        QPainter painter(&device);
        document.drawContents(&painter);
        painter.end();
        return device.m_engine.texts;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 2000;
        case PdmHeight: return 100000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        QStringList texts;

        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts.append(item.text()); }
        Type type() const override { return User; }
    };

    mutable Engine m_engine;
};
