#pragma once
// The tips window of the main window: after a time without input it shows a
// random tip of the tips manager ("Rady a tipy: " with the tip's group and
// title in bold above its text) at the place the user chose, and goes at
// the next input. Main thread only.
#include "kernel/base/ToolHintsIntf.h"

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;

// The heading of a tip: its parts before the text, joined with " - ".
QString ToolHintHeading(const QString& Tip);
// The text of a tip: its last part.
QString ToolHintText(const QString& Tip);
// The top-left corner of a tips window of Size in a main window of Frame
// (both in screen coordinates).
QPoint ToolHintPlace(TToolHintsPlace Place, const QRect& Frame, const QSize& Size);

class TToolHintWindow : public QFrame
{
    Q_OBJECT

public:
    // Shows Tip in the font of the tips' settings, placed in Owner.
    TToolHintWindow(QWidget* Owner, const QString& Tip, TToolHintsPlace Place, const QString& FontName,
                    int FontSize);

    QLabel* Heading() const { return FHeading; }
    QLabel* Text() const { return FText; }

private:
    QLabel* FHeading;
    QLabel* FText;
};
