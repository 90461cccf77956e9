// The application's widget style for fingers: scroll bars at least a fingertip wide on the screen they are on, and
// the on-screen keyboard at the first tap on a text field.
#pragma once

#include <QProxyStyle>

class QWidget;

namespace rozpisky {

// The platform's own style with two changes: the scroll bars' extent is at least kDotykMm millimetres of the
// screen (from its physical dots per inch), so that a driver can hit them with a finger, and a single tap on a
// text field asks for the on-screen keyboard. Install it once with nainstalovat(); the application owns it from
// then on.
class TouchStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr double kDotykMm = 7.0;

    TouchStyle();

    // Pixels of kDotykMm millimetres on the widget's screen (the primary screen without a widget).
    static int dotykovyRozmer(const QWidget* widget);
    // Makes this the application's style unless it already is.
    static void nainstalovat();

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    // A tap on a text field asks for the on-screen keyboard at once, also when the field already had the focus
    // (the platform's default waits for a second tap).
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

} // namespace rozpisky
