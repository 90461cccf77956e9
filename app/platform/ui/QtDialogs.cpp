// Dialogs on the screen: Qt message boxes owned by the form shown last, the wait cursor, repaint points and
// the soft input panel.
#include "platform/ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace rozpisky {

namespace {

// A message box that reads Czech whatever translations the machine has, and that on a narrow screen (a
// handheld's 240 pixels) takes the screen's width instead of wrapping its text one word per line.
class CeskyMessageBox : public QMessageBox {
public:
    CeskyMessageBox(Icon icon, const std::string& title, const std::string& text, StandardButtons buttons,
                    QWidget* parent)
        : QMessageBox(icon, QString::fromStdString(title), QString::fromStdString(text), buttons, parent) {
        // Texts come from anywhere (error texts, server replies): show them as they are, never as markup.
        setTextFormat(Qt::PlainText);
        const std::pair<StandardButton, const char*> texts[] = {
            {Yes, "Ano"}, {No, "Ne"}, {Ok, "OK"}, {Cancel, "Zrušit"}};
        for (const auto& [which, caption] : texts)
            if (QAbstractButton* b = button(which))
                b->setText(QString::fromUtf8(caption));
    }

protected:
    // Qt sizes the box for a desktop-sized screen when it is shown and again when its layout asks; on a narrow
    // screen the box then takes the screen's width (a bounded number of times per showing, so that the two sizings
    // can never take turns for ever).
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Show)
            upravy_ = 0;
        const bool handled = QMessageBox::event(e);
        const QEvent::Type t = e->type();
        if (isVisible() && (t == QEvent::Show || t == QEvent::LayoutRequest || t == QEvent::Resize) && upravy_ < 8)
            naSirkuObrazovky();
        return handled;
    }

private:
    static constexpr int kNarrowScreen = 480; // below this width the box spans the screen

    void naSirkuObrazovky() {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!s)
            return;
        const QRect room = s->availableGeometry();
        if (room.width() >= kNarrowScreen)
            return;
        const int w = room.width();
        const int h = std::clamp(layout() ? layout()->totalHeightForWidth(w) : height(), 1, room.height());
        if (size() == QSize(w, h))
            return;
        ++upravy_;
        setFixedSize(w, h);
        move(room.left(), room.top() + (room.height() - h) / 2);
    }

    int upravy_ = 0;
};

// Gives the keyboard focus back to the control that had it before a box, so that keys typed after the box reach
// the form without a tap (a handheld without a window manager activates nothing by itself).
class FocusReturn {
public:
    FocusReturn() : focus_(QApplication::focusWidget()) {}
    ~FocusReturn() {
        if (!focus_ || !focus_->isVisible())
            return;
        // At once, not when a window system reports the activation (a handheld without one never does).
        QApplication::setActiveWindow(focus_->window());
        focus_->setFocus(Qt::ActiveWindowFocusReason);
    }
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> focus_;
};

} // namespace

QtDialogs::QtDialogs(std::function<QWidget*()> owner) : owner_(std::move(owner)) {}

QWidget* QtDialogs::owner() const {
    QWidget* w = owner_ ? owner_() : nullptr;
    if (w && w->isVisible())
        return w;
    return QApplication::activeWindow();
}

void QtDialogs::message(BoxKind kind, const std::string& title, const std::string& text) {
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == BoxKind::Warning)
        icon = QMessageBox::Warning;
    else if (kind == BoxKind::Error)
        icon = QMessageBox::Critical;
    FocusReturn focus;
    CeskyMessageBox box(icon, title, text, QMessageBox::Ok, owner());
    box.setObjectName("MessageBox");
    // A box raised during a blocking operation must be readable with the normal cursor.
    const bool restore = hourglassOn_;
    if (restore)
        QGuiApplication::restoreOverrideCursor();
    box.exec();
    if (restore)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

bool QtDialogs::question(const std::string& title, const std::string& text) {
    FocusReturn focus;
    CeskyMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner());
    box.setObjectName("QuestionBox");
    const bool restore = hourglassOn_;
    if (restore)
        QGuiApplication::restoreOverrideCursor();
    const bool yes = box.exec() == QMessageBox::Yes;
    if (restore)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return yes;
}

void QtDialogs::hourglass(bool on) {
    if (on && !hourglassOn_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!on && hourglassOn_)
        QGuiApplication::restoreOverrideCursor();
    hourglassOn_ = on;
}

void QtDialogs::repaint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtDialogs::softKeyboard(bool show) {
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->setVisible(show);
}

} // namespace rozpisky
