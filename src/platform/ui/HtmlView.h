#pragma once
// A read-only HTML view for pages the program builds: it loads no resource (pictures, style
// sheets) from anywhere and follows no link.
#include <QTextBrowser>

namespace ui {

class HtmlView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HtmlView(QWidget *parent = nullptr);

    // Nothing outside the page is ever read.
    QVariant loadResource(int type, const QUrl &name) override;
};

} // namespace ui
