// The application's widget style for fingers: scroll bars at least a fingertip wide on the screen they are on.
#include "platform/ui/TouchStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace rozpisky {

TouchStyle::TouchStyle() = default;

// Falls back to the primary screen when there is no widget or it has no screen, and to 96 dpi when
// the screen is missing or reports 1 dpi or less. The result is rounded up, so it is never under
// kDotykMm: at 96 dpi, 7 × 96 / 25.4 = 26.46, which gives 27 pixels.
int TouchStyle::dotykovyRozmer(const QWidget* widget) {
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen && screen->physicalDotsPerInch() > 1 ? screen->physicalDotsPerInch() : 96.0;
    return static_cast<int>(std::ceil(kDotykMm * dpi / 25.4));
}

void TouchStyle::nainstalovat() {
    if (!qobject_cast<TouchStyle*>(QApplication::style()))
        QApplication::setStyle(new TouchStyle);
}

int TouchStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    // This only raises the base style's extent, so a platform scroll bar that is already wider
    // keeps its width.
    if (metric == PM_ScrollBarExtent)
        return std::max(base, dotykovyRozmer(widget));
    return base;
}

int TouchStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    if (hint == SH_RequestSoftwareInputPanel)
        return RSIP_OnMouseClick;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace rozpisky
