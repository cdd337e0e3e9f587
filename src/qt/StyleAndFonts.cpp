#include "qt/StyleAndFonts.h"

#include "forms/DrawnShapes.h"
#include "forms/LayoutFont.h"
#include "forms/WindowLayout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionProgressBar>
#include <cstring>

namespace zarkel {

namespace {

// The bar of the standard progress control, filled in blocks with a gap
// between them, whatever style draws the rest of it.
class BlockProgressStyle : public QProxyStyle {
public:
    explicit BlockProgressStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ProgressBarContents) {
            if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option)) {
                drawBlocks(*bar, painter);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    static void drawBlocks(const QStyleOptionProgressBar& bar, QPainter* painter) {
        // The style has already set the rectangle inside the bar's frame.
        const QRect inner = bar.rect;
        const QBrush brush = bar.palette.brush(QPalette::Highlight);
        for (const forms::PixelRect& block : forms::progressBlocks(
                 inner.width(), inner.height(), bar.minimum, bar.maximum, bar.progress)) {
            painter->fillRect(inner.left() + block.left, inner.top() + block.top,
                              block.right - block.left, block.bottom - block.top, brush);
        }
    }
};

} // namespace

QString fontFace(const char* storedName) {
    const QStringList installed = QFontDatabase::families();
    const QString wanted = QString::fromUtf8(forms::faceOf(storedName));
    if (installed.contains(wanted, Qt::CaseInsensitive)) {
        return wanted;
    }
    // At 11 pixels DejaVu Sans has the design face's text height of 13, so
    // the windows keep their designed size; Liberation Sans is a pixel lower
    // and would shrink them.
    for (const char* face : {"DejaVu Sans", "Liberation Sans"}) {
        if (installed.contains(QLatin1String(face), Qt::CaseInsensitive)) {
            return QLatin1String(face);
        }
    }
    return QApplication::font().family();
}

QFont layoutFont(const forms::Font& layoutFont) {
    QFont font(fontFace(layoutFont.name));
    font.setStyleHint(QFont::SansSerif);
    int dpi = forms::kDesignPixelsPerInch;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = qRound(screen->logicalDotsPerInchY());
    }
    font.setPixelSize(forms::pixelHeight(layoutFont, dpi));
    font.setUnderline(layoutFont.underline);
    return font;
}

int fontTextHeight(const QFont& font) {
    return QFontMetrics(font).height();
}

QLineEdit* newLineEdit(QWidget* parent) {
    const QFont applicationFont = QGuiApplication::font();
    const QFont font = parent->font();
    if (font == applicationFont) {
        return new QLineEdit(parent);
    }
    // QGuiApplication's, not QApplication's: it tells no widget of the
    // change, and the line edit takes its parent's font at once anyway.
    QGuiApplication::setFont(font);
    auto* edit = new QLineEdit(parent);
    QGuiApplication::setFont(applicationFont);
    return edit;
}

void useBlockStyle(QProgressBar* bar) {
    auto* blocks = new BlockProgressStyle(QApplication::style()->name());
    blocks->setParent(bar);
    bar->setStyle(blocks);
}

bool styleChosenByUser(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-style") == 0 || std::strcmp(arg, "--style") == 0 ||
            std::strncmp(arg, "-style=", 7) == 0 || std::strncmp(arg, "--style=", 8) == 0) {
            return true;
        }
    }
    return false;
}

void useClassicStyle() {
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(style);
    }
}

} // namespace zarkel
