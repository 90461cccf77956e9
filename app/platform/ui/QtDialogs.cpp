// Dialogs on the screen: Qt message boxes owned by the form shown last, the wait cursor, repaint points and
// the soft input panel.
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMessageBox>
#include <QWidget>

namespace rozpisky {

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
    QMessageBox box(icon, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok, owner());
    box.setObjectName("MessageBox");
    // Texts come from anywhere (error texts, server replies): show them as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    // A box raised during a blocking operation must be readable with the normal cursor.
    const bool restore = hourglassOn_;
    if (restore)
        QGuiApplication::restoreOverrideCursor();
    box.exec();
    if (restore)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

bool QtDialogs::question(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, owner());
    box.setObjectName("QuestionBox");
    box.setTextFormat(Qt::PlainText);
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
