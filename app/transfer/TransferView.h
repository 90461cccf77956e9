// What a transfer form shows while its core operation runs: the status label, the progress bar, the caption
// label and the Start button. The Qt forms, rozpisky-tool and the tests each implement it.
#pragma once

#include <cstdint>
#include <string>

namespace rozpisky {

// Every call changes one control at once; the operation asks Dialogs::repaint() where the screen may show
// the change. Controls a form lacks (the upload form has no connection fields, the settings form no
// caption label) ignore their calls.
class TransferView {
public:
    virtual ~TransferView() = default;

    // The status label (Label3 of the upload form, Label6 of the settings form): shown with this text.
    virtual void showStatus(const std::string& text) = 0;
    // The status label emptied and hidden.
    virtual void hideStatus() = 0;
    // Label2 of the upload form ("Odesílání rozpisky:", then the file being sent).
    virtual void setCaption(const std::string& text) = 0;
    // ProgressBar1.
    virtual void showProgress(bool visible) = 0;
    virtual void setProgressRange(std::int64_t maximum) = 0;
    virtual void setProgressPosition(std::int64_t position) = 0;
    // Advances the progress bar by one (the bar stops at its maximum).
    virtual void stepProgress() = 0;
    // Button1 ("Start").
    virtual void setStartEnabled(bool enabled) = 0;
    // Edit3 to Edit5 and their labels on the settings form (the service lock).
    virtual void setConnectionFieldsEnabled(bool enabled) = 0;
};

// A view that only keeps the state of its controls; for work without a screen and as a base for recorders.
class TransferViewState : public TransferView {
public:
    void showStatus(const std::string& text) override {
        status = text;
        statusVisible = true;
    }
    void hideStatus() override {
        status.clear();
        statusVisible = false;
    }
    void setCaption(const std::string& text) override { caption = text; }
    void showProgress(bool visible) override { progressVisible = visible; }
    void setProgressRange(std::int64_t maximum) override { progressMaximum = maximum; }
    void setProgressPosition(std::int64_t position) override { progressPosition = position; }
    void stepProgress() override {
        if (progressPosition < progressMaximum)
            ++progressPosition;
    }
    void setStartEnabled(bool enabled) override { startEnabled = enabled; }
    void setConnectionFieldsEnabled(bool enabled) override { connectionFieldsEnabled = enabled; }

    std::string status;
    bool statusVisible = false;
    std::string caption = "Odesílání rozpisky:";
    bool progressVisible = false;
    std::int64_t progressMaximum = 100;
    std::int64_t progressPosition = 0;
    bool startEnabled = true;
    bool connectionFieldsEnabled = false;
};

} // namespace rozpisky
