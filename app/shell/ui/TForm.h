// The base of every form of the application: created once, shown modelessly or modally, closed by key 45,
// with the two set-up services every form runs at creation (NastavitFormular, VytvoritMenu).
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QMenuBar;

namespace rozpisky {

class TDataModule1;

class TAplikace;

// Key codes of the handheld's keyboard that the forms react to (virtual key numbers).
enum VirtualKey : int {
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
};

// A top-level window owned by TAplikace for the whole run. The form sees every key of its controls before
// they do ("keyboard preview"): FormKeyDown/FormKeyUp receive the virtual key number and return true to
// swallow the key. The default FormKeyUp closes the form on key 45.
class TForm : public QWidget {
    Q_OBJECT
public:
    // objectName: the form's class name without the leading T ("FrmMainRozp"); designedSize: the size the form
    // has on a handheld screen.
    TForm(TAplikace& app, const QString& objectName, const QString& caption, QSize designedSize);
    ~TForm() override;

    TAplikace& app() const { return app_; }

    // Modeless show: the window state goes to minimised and back to normal, then the form is shown and raised.
    // The form becomes the top of the open forms (TAplikace::formularVpredu). When it closes or is hidden, the
    // open form below it comes back to the front, refreshed and with its focus.
    void ZobrazitFormular();
    // Modal show: returns when the form has closed.
    void ZobrazitModalne();

    // The menu bar VytvoritMenu made; null when menus are off.
    QMenuBar* menuBar() const { return menuBar_; }

    // The virtual key number of a Qt key event; 0 for keys the forms do not use.
    static int virtualKey(int qtKey);

    // Where a form stands on a handheld-sized screen (one that gets no large-screen size): the screen's free
    // area above the on-screen keyboard's band. keyboard: that band in screen coordinates, empty while no
    // keyboard is shown. A null rectangle on a screen with the large-screen size, where forms keep
    // SirkaFormulare x VyskaFormulare.
    static QRect mistoNaObrazovce(const TDataModule1& dm, const QRect& keyboard);
    // The band of the on-screen keyboard in screen coordinates while it is shown; empty otherwise.
    static QRect pasKlavesnice();

signals:
    // After the form closed (also after a modal show returns).
    void zavreno();

protected:
    // Character set and size: on a large screen SirkaFormulare x VyskaFormulare, placed at a third of the free
    // space; on a handheld-sized screen (no large-screen size) mistoNaObrazovce: the whole screen, less the
    // on-screen keyboard while it is shown.
    void NastavitFormular();
    // The two-entry menu bar: entries take the buttons' captions and click handlers, the buttons are hidden.
    // The bar is named "MainMenu1" + objectName, its entries + "Btn1" / "Btn2". Either button may be null.
    // The bar goes to the bottom of the form's box layout; a form without a layout yet gets it there when shown.
    void VytvoritMenu(QAbstractButton* left, QAbstractButton* right);
    // Moves the focus to the previous/next control in tab order.
    void posunFokus(bool next);

    virtual void FormShow() {}
    // Each time the form becomes the active window again after its first show.
    virtual void FormActivate() {}
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}
    // The default: Escape is "Zpět" (stisknoutZpet) on every form, except in a grid cell being edited.
    virtual bool FormKeyDown(int vk);
    // "Zpět": clicks the form's button captioned "Zpět" (also when the menu bar hid it); a form without one closes.
    void stisknoutZpet();
    virtual bool FormKeyUp(int vk);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void watchChildren(QObject* parent);
    // Puts the menu bar into the form's layout (at the bottom of a box layout) once there is one.
    void umistitMenu();
    // The form above this one has closed: this form comes to the front, refreshes what it shows (FormActivate)
    // and gives the focus back to the control that had it. Runs at the close itself, so it does not wait for
    // the window system to report an activation (a handheld without a window manager sends none).
    void vratitSeNahoru();

    TAplikace& app_;
    QMenuBar* menuBar_ = nullptr;
    bool shownOnce_ = false;
    bool inShow_ = false;
};

} // namespace rozpisky
