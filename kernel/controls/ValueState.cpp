#include "kernel/controls/ValueState.h"

#include "kernel/controls/Resources.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// The glyphs with their magenta corners made transparent, loaded once.
const QPixmap& glyph(const QString& Name)
{
    static QHash<QString, QPixmap> glyphs;
    auto it = glyphs.find(Name);
    if (it == glyphs.end()) {
        QImage image;
        QPixmap pixmap;
        if (LoadResourceBitmap(Name, image)) {
            image = image.convertToFormat(QImage::Format_ARGB32);
            const QRgb transparent = qRgb(255, 0, 255);
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == (transparent & 0xFFFFFF))
                        line[x] = 0;
            }
            pixmap = QPixmap::fromImage(image);
        }
        it = glyphs.insert(Name, pixmap);
    }
    return *it;
}

} // namespace

TValueState::TValueState(QWidget* Parent) : QWidget(Parent)
{
    resize(16, 16);
}

void TValueState::SetVisible(bool Value)
{
    FVisible = Value;
    repaint();
}

void TValueState::SetEnabled(bool Value)
{
    FEnabled = Value;
    repaint();
}

void TValueState::SetChanged(bool Value)
{
    FChanged = Value;
    repaint();
}

void TValueState::SetEquivalent(bool Value)
{
    FEquivalent = Value;
    repaint();
}

TValueButtonState TValueState::ButtonState() const
{
    if (!FEnabled)
        return TValueButtonState::bsDisabled;
    if (FChanged)
        return TValueButtonState::bsChanged;
    if (FEquivalent)
        return TValueButtonState::bsEquivalent;
    return TValueButtonState::bsDifferent;
}

QString TValueState::GlyphName(TValueButtonState State)
{
    switch (State) {
    case TValueButtonState::bsDisabled:
        return QStringLiteral("DISABLED");
    case TValueButtonState::bsDifferent:
        return QStringLiteral("DIFFERENT");
    case TValueButtonState::bsEquivalent:
        return QStringLiteral("EQUIVALENT");
    case TValueButtonState::bsChanged:
        break;
    }
    return QStringLiteral("CHANGED");
}

void TValueState::paintEvent(QPaintEvent*)
{
    if (!FVisible)
        return;
    const QPixmap& picture = glyph(GlyphName(ButtonState()));
    if (picture.isNull())
        return;
    QPainter p(this);
    p.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}

void TValueState::toggle(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !FVisible || !FEnabled)
        return;
    FChanged = !FChanged;
    if (OnClick)
        OnClick(this);
    repaint();
}

// The toggle comes with the press. Qt reports a double click as press,
// release, double click, release: the double click is the second toggle.
void TValueState::mousePressEvent(QMouseEvent* e)
{
    toggle(e);
}

void TValueState::mouseDoubleClickEvent(QMouseEvent* e)
{
    toggle(e);
}
