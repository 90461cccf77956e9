// One unattended run of the application on a program directory that saves a picture of every form.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <ostream>

class QTimer;
class QWidget;

namespace rozpisky {
class TAplikace;
class TForm;
} // namespace rozpisky

namespace rozpisky::screenshots {

// Starts the data module on programDir with dialogs that never wait, creates every form and shows each in
// turn at 240x320, saving QWidget::grab() as outDir/<objectName>.png; a few states worth seeing are saved as
// <objectName>-<state>.png. A form that raises an error while shown is reported and skipped. Any modal window
// that opens on its own (a form's automatic question or settings) is saved as <objectName>-modal.png once it
// has settled (a box takes its final size after a few events) and closed, so the run never waits.
class ScreenshotSession : public QObject {
    Q_OBJECT
public:
    ScreenshotSession(std::filesystem::path programDir, std::filesystem::path outDir, std::ostream& log);

    // Returns the number of pictures saved; throws std::runtime_error when the output cannot be written.
    int run();

private:
    void showAndSave(TForm* form, const QString& name, const std::function<void()>& prepare = {});
    bool save(QWidget* widget, const QString& name);
    void closeModalWindows();
    void settle();

    std::filesystem::path programDir_;
    std::filesystem::path outDir_;
    std::ostream& log_;
    TAplikace* app_ = nullptr;
    int saved_ = 0;
    QPointer<QWidget> modal_; // the modal window being waited on
    int modalTicks_ = 0;      // guard rounds it has been on top
};

} // namespace rozpisky::screenshots
