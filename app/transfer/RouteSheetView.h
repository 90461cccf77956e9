// What the route-sheet download form shows while a download and import run: the status label, the progress
// bar, the start button, and what happens to the forms after a successful download.
#pragma once

#include <cstdint>
#include <string>

namespace rozpisky {

// The form implements it with its controls (Label3, ProgressBar1, Button1); tests record the calls. Repaint
// points go through Dialogs::repaint, the hourglass through Dialogs::hourglass.
class RouteSheetView {
public:
    virtual ~RouteSheetView() = default;

    virtual void setStatus(const std::string& text) = 0; // Label3 caption (UTF-8)
    virtual void showStatus(bool visible) = 0;           // Label3 visibility
    virtual void setProgressMax(std::int64_t maximum) = 0;
    virtual void setProgressPosition(std::int64_t position) = 0;
    virtual void showProgress(bool visible) = 0;
    virtual void enableStart(bool enabled) = 0; // Button1
    // A successful download closes the transfers menu (its "Zpět") ...
    virtual void closeTransfersMenu() = 0;
    // ... and then opens the document list ("Přehled dokladů"); the form closes once the driver leaves it.
    virtual void openDocumentList() = 0;
};

// A view that shows nothing (the command-line tool, benchmarks).
class NullRouteSheetView : public RouteSheetView {
public:
    void setStatus(const std::string&) override {}
    void showStatus(bool) override {}
    void setProgressMax(std::int64_t) override {}
    void setProgressPosition(std::int64_t) override {}
    void showProgress(bool) override {}
    void enableStart(bool) override {}
    void closeTransfersMenu() override {}
    void openDocumentList() override {}
};

} // namespace rozpisky
