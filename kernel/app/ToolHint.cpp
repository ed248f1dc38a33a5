/*
 * Splits a tip at its backslashes into a heading and a text, and shows both in a frameless window
 * placed inside its owner. The last part is the text and the parts before it form the heading. The
 * constructor fills and sizes the window first, because the placement is computed from the final
 * size.
 */
#include "kernel/app/ToolHint.h"

#include "kernel/controls/Resources.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace {

// Splitting yields at least one part even for an empty tip, so removeLast and constLast have
// something to work on.
QStringList PartsOf(const QString& Tip) { return Tip.split(QLatin1Char('\\')); }

} // namespace

QString ToolHintHeading(const QString& Tip)
{
    // "A\B\Text" gives "A - B"; a tip without a backslash gives an empty heading.
    QStringList parts = PartsOf(Tip);
    parts.removeLast();
    return parts.join(QStringLiteral(" - "));
}

QString ToolHintText(const QString& Tip) { return PartsOf(Tip).constLast(); }

QPoint ToolHintPlace(TToolHintsPlace Place, const QRect& Frame, const QSize& Size)
{
    switch (Place) {
    case thpCenter:
        // A 500 x 100 window in an 1000 x 800 frame at (0, 0) lands at (250, 350); at the bottom
        // right it would be (480, 650).
        return {Frame.left() + (Frame.width() - Size.width()) / 2, Frame.top() + (Frame.height() - Size.height()) / 2};
    case thpTopLeft:
        return {Frame.left() + 25, Frame.top() + 60};
    case thpTopRight:
        return {Frame.left() + Frame.width() - Size.width() - 20, Frame.top() + 60};
    case thpBottomLeft:
        return {Frame.left() + 25, Frame.top() + Frame.height() - Size.height() - 50};
    case thpBottomRight:
    default:
        return {Frame.left() + Frame.width() - Size.width() - 20, Frame.top() + Frame.height() - Size.height() - 50};
    }
}

TToolHintWindow::TToolHintWindow(QWidget* Owner, const QString& Tip, TToolHintsPlace Place,
                                 const QString& FontName, int FontSize)
    : QFrame(Owner, Qt::ToolTip | Qt::FramelessWindowHint), FHeading(new QLabel(this)), FText(new QLabel(this))
{
    setObjectName(QStringLiteral("ToolHint"));
    // The window must not take the focus from the one the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    QFont font(InstalledFontFamily(FontName));
    // Qt accepts only positive point sizes; with zero or less the font keeps its default size.
    if (FontSize > 0)
        font.setPointSize(FontSize);
    setFont(font);
    // The heading is plain text in bold; the tip's own text carries the
    // marks of the program's texts (<b>, <i>).
    FHeading->setTextFormat(Qt::PlainText);
    FHeading->setText(QStringLiteral("Rady a tipy: ") + ToolHintHeading(Tip));
    QFont bold = font;
    bold.setBold(true);
    FHeading->setFont(bold);
    FText->setTextFormat(Qt::RichText);
    FText->setWordWrap(true);
    FText->setMaximumWidth(495);
    FText->setText(ToolHintText(Tip));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 3, 3, 5);
    layout->addWidget(FHeading);
    layout->addWidget(FText);
    adjustSize();
    // Without an owner the window's own size serves as the frame, so the centred place comes out
    // at (0, 0).
    const QRect frame = Owner ? Owner->frameGeometry() : QRect(QPoint(0, 0), size());
    move(ToolHintPlace(Place, frame, size()));
}
