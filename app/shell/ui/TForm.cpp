// The base of every form of the application: created once, shown modelessly or modally, closed by key 45,
// with the two set-up services every form runs at creation (NastavitFormular, VytvoritMenu).
#include "shell/ui/TForm.h"

#include "platform/FormSize.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QChildEvent>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

namespace rozpisky {

TForm::TForm(TAplikace& app, const QString& objectName, const QString& caption, QSize designedSize)
    : QWidget(nullptr, Qt::Window), app_(app) {
    setObjectName(objectName);
    setWindowTitle(caption);
    resize(designedSize);
    setAttribute(Qt::WA_DeleteOnClose, false);
    installEventFilter(this);
}

TForm::~TForm() {
    app_.formularZavren(this);
    if (app_.AktivniOkno == this)
        app_.AktivniOkno = nullptr;
}

int TForm::virtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    default:
        return 0;
    }
}

void TForm::ZobrazitFormular() {
    setWindowState((windowState() | Qt::WindowMinimized));
    setWindowState((windowState() & ~Qt::WindowMinimized));
    show();
    raise();
    activateWindow();
    app_.formularVpredu(this);
}

void TForm::ZobrazitModalne() {
    QEventLoop loop;
    connect(this, &TForm::zavreno, &loop, &QEventLoop::quit);
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    setWindowModality(Qt::ApplicationModal);
    ZobrazitFormular();
    if (isVisible())
        loop.exec();
    hide();
    setWindowModality(Qt::NonModal);
}

void TForm::NastavitFormular() {
    // Qt fonts cover every script, so the configured character set (FontCharSet) needs no font change here.
    TDataModule1& dm = app_.dm;
    if (dm.SirkaFormulare != 0 && dm.VyskaFormulare != 0) {
        resize(dm.SirkaFormulare, dm.VyskaFormulare);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize s = screen->size();
            move((s.width() - dm.SirkaFormulare) / 3, (s.height() - dm.VyskaFormulare) / 3);
        }
        return;
    }
    // A handheld-sized screen: the form fills it, as the handheld's own system shows every form, whatever size
    // the form was designed at. The window system places nothing by itself there (a handheld has no window
    // manager).
    if (const QRect room = mistoNaObrazovce(dm, pasKlavesnice()); !room.isNull())
        setGeometry(room);
}

QRect TForm::mistoNaObrazovce(const TDataModule1& dm, const QRect& keyboard) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || dm.SirkaFormulare != 0 || dm.VyskaFormulare != 0)
        return {};
    QRect room = screen->availableGeometry();
    if (!(FormSize::forScreen(room.width(), room.height()) == FormSize{}))
        return {};
    // The keyboard stands at the bottom of the screen: the form keeps what is above it, never less than a
    // quarter of the screen (a band that would leave less is not a keyboard at the bottom).
    if (keyboard.isValid() && keyboard.intersects(room) && keyboard.top() > room.top() + room.height() / 4)
        room.setBottom(keyboard.top() - 1);
    return room;
}

QRect TForm::pasKlavesnice() {
    QInputMethod* im = QGuiApplication::inputMethod();
    if (!im || !im->isVisible())
        return {};
    QRect band = im->keyboardRectangle().toAlignedRect();
    // Reported in the coordinates of the window that has the input focus.
    if (const QWindow* window = QGuiApplication::focusWindow())
        band.translate(window->position());
    return band;
}

void TForm::VytvoritMenu(QAbstractButton* left, QAbstractButton* right) {
    delete menuBar_;
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    menuBar_->setObjectName("MainMenu1" + objectName());
    auto addEntry = [this](QAbstractButton* button, const QString& suffix) {
        QAction* entry = menuBar_->addAction(button ? button->text() : QStringLiteral(" "));
        entry->setObjectName(menuBar_->objectName() + suffix);
        if (button) {
            connect(entry, &QAction::triggered, button, &QAbstractButton::click);
            button->hide();
        }
    };
    addEntry(left, "Btn1");
    if (right)
        addEntry(right, "Btn2");
    umistitMenu();
}

void TForm::umistitMenu() {
    QLayout* l = layout();
    if (!menuBar_ || !l || l->indexOf(menuBar_) >= 0 || l->menuBar() == menuBar_)
        return;
    // The handheld's menu bar sits at the bottom of the screen.
    if (auto* box = qobject_cast<QBoxLayout*>(l))
        box->addWidget(menuBar_);
    else
        l->setMenuBar(menuBar_);
}

void TForm::posunFokus(bool next) {
    focusNextPrevChild(next);
}

bool TForm::FormKeyDown(int vk) {
    if (vk != VK_ESCAPE)
        return false;
    // A cell being edited in a grid takes Escape itself: it drops the edit.
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget()); view && w != view->viewport())
            return false;
    stisknoutZpet();
    return true;
}

void TForm::stisknoutZpet() {
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->text() == QString::fromUtf8("Zpět")) {
            if (button->isEnabled())
                button->click();
            return;
        }
    }
    close();
}

bool TForm::FormKeyUp(int vk) {
    if (vk == VK_INSERT) {
        close();
        return true;
    }
    return false;
}

void TForm::showEvent(QShowEvent* event) {
    umistitMenu(); // a bar made before the form had its layout joins it now
    QWidget::showEvent(event);
    if (event->spontaneous() || inShow_)
        return;
    inShow_ = true;
    app_.formularVpredu(this);
    FormShow();
    shownOnce_ = true;
    inShow_ = false;
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;                                            // minimised by the window system: still open
    const bool wasOnTop = app_.posledniOtevreny() == this; // this form no longer counts as visible here
    app_.formularZavren(this);
    if (!wasOnTop)
        return;
    auto* below = qobject_cast<TForm*>(app_.horniFormular());
    if (below && below != this && below->isVisible())
        below->vratitSeNahoru();
}

void TForm::vratitSeNahoru() {
    raise();
    activateWindow();
    QApplication::setActiveWindow(this); // at once: the keys go here without waiting for a window system
    if (shownOnce_ && !inShow_)
        FormActivate();
    QWidget* focus = focusWidget(); // the control that had the focus when this form was covered
    if (focus && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
    else
        focusNextChild();
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && shownOnce_ && !inShow_)
        FormActivate();
}

void TForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    emit zavreno();
}

void TForm::watchChildren(QObject* parent) {
    for (QObject* child : parent->children()) {
        if (child->isWidgetType()) {
            child->installEventFilter(this);
            watchChildren(child);
        }
    }
}

void TForm::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType()) {
        event->child()->installEventFilter(this);
        watchChildren(event->child());
    }
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = virtualKey(key->key());
        // A key travels from the focused control up to the form; the form looks at it once, at its first stop.
        QWidget* first = QApplication::focusWidget();
        if (!first || first->window() != this)
            first = this;
        if (vk != 0 && watched == first) {
            const bool swallow = event->type() == QEvent::KeyPress ? FormKeyDown(vk) : FormKeyUp(vk);
            if (swallow)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace rozpisky
