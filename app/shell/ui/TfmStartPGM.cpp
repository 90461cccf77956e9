// The splash shown while the main menu rebuilds the table indexes at program start.
#include "shell/ui/TfmStartPGM.h"

#include "shell/TDataModule1.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace rozpisky {

// Builds a fixed 220x250 form with the picture, the title and the message stacked from the top.
// The stretch added last takes the spare height, so the three widgets stay together at the top.
TfmStartPGM::TfmStartPGM(TAplikace& app)
    : TForm(app, "fmStartPGM", QString::fromUtf8("Start programu"), QSize(220, 250)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setAlignment(Qt::AlignCenter);
    // The fixed height equals the 184-pixel height of the pixmap drawn for it, so the picture is
    // never scaled and the layout never changes around it.
    Image1->setFixedHeight(184);
    Image1->setPixmap(obrazek(QSize(200, 184)));
    layout->addWidget(Image1);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setPixelSize(19);
    Label1->setFont(big);
    QPalette highlight = Label1->palette();
    // Copying the palette's Highlight colour into WindowText makes the title text use the
    // highlight colour of the current style.
    highlight.setColor(QPalette::WindowText, highlight.color(QPalette::Highlight));
    Label1->setPalette(highlight);
    layout->addWidget(Label1);

    Label2 = new QLabel(QString::fromUtf8("Obnova indexů, čekejte prosím…"), this);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    QFont small = Label2->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    Label2->setFont(small);
    layout->addWidget(Label2);
    layout->addStretch(1);

    // FormCreate
    NastavitFormular();
    Label1->setText(QString::fromUtf8("Rozpisky ") + TDataModule1::kVerze);
}

// Every coordinate is a fraction of the requested width and height, so the van scales with size.
// The transparent fill leaves the form background visible around the shapes. At 200x184 the road
// starts at y 150.88 and is 7.36 pixels tall.
QPixmap TfmStartPGM::obrazek(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    // Road.
    p.fillRect(QRectF(0, h * 0.82, w, h * 0.04), QColor(0x60, 0x60, 0x60));
    // Cargo box with crates painted on it.
    const QRectF box(w * 0.05, h * 0.30, w * 0.58, h * 0.44);
    p.setPen(QPen(QColor(0x1f, 0x3b, 0x73), 2));
    p.setBrush(QColor(0x3a, 0x6e, 0xc9));
    p.drawRoundedRect(box, 4, 4);
    p.setBrush(QColor(0xe0, 0xa0, 0x30));
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x10), 1.5));
    // At 200x184 the box is 116 by 80.96, so a crate is about 29.1 pixels. Columns step 1.15
    // crates (about 33.5), so the third crate ends about 105.5 pixels into the 116-pixel box. The
    // two rows are stacked up from 6% above the box bottom.
    const double crate = box.height() * 0.36;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const QRectF c(box.left() + box.width() * 0.08 + col * crate * 1.15,
                           box.bottom() - crate * (row + 1) * 1.1 - box.height() * 0.06, crate, crate);
            p.drawRect(c);
            p.drawLine(c.topLeft() + QPointF(0, crate / 2), c.topRight() + QPointF(0, crate / 2));
        }
    // Cab.
    QPainterPath cab;
    // The cab's bottom at 0.74h lines up with the bottom of the cargo box (0.30h + 0.44h). The
    // edge from (0.82w, 0.42h) to (0.95w, 0.58h) forms the sloped front.
    cab.moveTo(w * 0.65, h * 0.74);
    cab.lineTo(w * 0.65, h * 0.42);
    cab.lineTo(w * 0.82, h * 0.42);
    cab.lineTo(w * 0.95, h * 0.58);
    cab.lineTo(w * 0.95, h * 0.74);
    cab.closeSubpath();
    // The pen and brush are set again because the crate loop left them in crate colours.
    p.setPen(QPen(QColor(0x1f, 0x3b, 0x73), 2));
    p.setBrush(QColor(0x3a, 0x6e, 0xc9));
    p.drawPath(cab);
    p.setBrush(QColor(0xcf, 0xe8, 0xff));
    QPainterPath window;
    window.moveTo(w * 0.70, h * 0.55);
    window.lineTo(w * 0.70, h * 0.46);
    window.lineTo(w * 0.80, h * 0.46);
    window.lineTo(w * 0.88, h * 0.55);
    window.closeSubpath();
    p.drawPath(window);
    // Wheels.
    p.setBrush(QColor(0x22, 0x22, 0x22));
    // Tyres have no outline. At a height of 184 they are centred at y 139.84 with radius 11.96, so
    // they reach y 151.8 and overlap the road top at 150.88 by about one pixel.
    p.setPen(Qt::NoPen);
    for (double x : {w * 0.20, w * 0.50, w * 0.82})
        p.drawEllipse(QPointF(x, h * 0.76), h * 0.065, h * 0.065);
    p.setBrush(QColor(0xbb, 0xbb, 0xbb));
    // The hubs use the same centres and are drawn after the tyres, so the grey discs lie on top of
    // them.
    for (double x : {w * 0.20, w * 0.50, w * 0.82})
        p.drawEllipse(QPointF(x, h * 0.76), h * 0.025, h * 0.025);
    return pixmap;
}

} // namespace rozpisky
