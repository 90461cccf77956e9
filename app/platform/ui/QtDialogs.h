// Dialogs on the screen: Qt message boxes owned by the form shown last, the wait cursor, repaint points and
// the soft input panel.
#pragma once

#include "platform/Dialogs.h"

#include <functional>

class QWidget;

namespace rozpisky {

class QtDialogs : public Dialogs {
public:
    // owner: returns the window that owns the next box (the form shown last); may return null.
    explicit QtDialogs(std::function<QWidget*()> owner = {});

    void setOwner(std::function<QWidget*()> owner) { owner_ = std::move(owner); }

    void message(BoxKind kind, const std::string& title, const std::string& text) override;
    bool question(const std::string& title, const std::string& text) override;
    void hourglass(bool on) override;
    void repaint() override;
    void softKeyboard(bool show) override;

private:
    QWidget* owner() const;

    std::function<QWidget*()> owner_;
    bool hourglassOn_ = false;
};

} // namespace rozpisky
