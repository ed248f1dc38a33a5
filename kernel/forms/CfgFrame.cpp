/*
 * Gives a configuration page its heading bar and keeps the bar as wide as the page.
 */
#include "kernel/forms/CfgFrame.h"

#include <QLabel>
#include <QResizeEvent>

namespace {
// The heading panel's height; the universal page lays its first row out
// just below it.
constexpr int HeadPanelHeight = 22;
} // namespace

TCfgFrame::TCfgFrame(QWidget* Owner) : TxFrame(Owner)
{
    HeadPnl = new QLabel(QStringLiteral("Název konfiguračního rámu"), this);
    HeadPnl->setObjectName(QStringLiteral("HeadPnl"));
    HeadPnl->setFrameShape(QFrame::Panel);
    HeadPnl->setFrameShadow(QFrame::Raised);
    HeadPnl->setAlignment(Qt::AlignCenter);
    QFont font = HeadPnl->font();
    font.setBold(true);
    HeadPnl->setFont(font);
    HeadPnl->setGeometry(0, 0, width(), HeadPanelHeight);
    Actions = new QObject(this);
    Actions->setObjectName(QStringLiteral("Actions"));
}

void TCfgFrame::Activate()
{
    // The handler runs before the heading is set, so a caption it sets is the one shown.
    if (FOnActivate)
        FOnActivate(*this);
    HeadPnl->setText(FCaption);
}

void TCfgFrame::DoOnDestroy()
{
    // TFramed's destructor calls this while the page is still whole, so the page's own Deactivate
    // override is reached.
    Deactivate();
    TxFrame::DoOnDestroy();
}

void TCfgFrame::resizeEvent(QResizeEvent* e)
{
    TxFrame::resizeEvent(e);
    HeadPnl->setGeometry(0, 0, width(), HeadPanelHeight);
}
