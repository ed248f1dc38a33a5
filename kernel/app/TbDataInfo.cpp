/*
 * Builds a tool bar from a label and an info button, and reads the text behind the button from
 * disk on each click. Register only stores a start-up piece; the bar itself is made when that
 * piece runs. Three measures keep the bar on screen: no close button, a hidden toggle action and
 * an event filter that swallows close events.
 */
#include "kernel/app/TbDataInfo.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/gui/MapGUI.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QToolBar>

std::function<QString()> TtbDataInfo::TermsFile;
const QString TtbDataInfo::TermsFileName = QStringLiteral("DataProviderTerms.txt");

namespace {

constexpr int cInfoImage = 40;
const QString cProvider = QStringLiteral("Podkladová data © ČÚZK");

// Refuses every close of the bar it watches: docked or floating, the bar
// stays.
class TRefuseClose : public QObject
{
public:
    using QObject::QObject;

protected:
    // Ignoring the event tells its sender that the close was refused; returning true keeps it from
    // the bar's own handler, which could still accept it. Other events pass through.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Close) {
            Event->ignore();
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

TtbDataInfo::TtbDataInfo(QWidget* Owner) : TMapToolBar(Owner)
{
    lblProvider = new QLabel(QStringLiteral("  ") + cProvider + QStringLiteral("  "));
    lblProvider->setObjectName(QStringLiteral("lblProvider"));
    ToolBar()->addWidget(lblProvider);
    tbxInfo = NewItem(TBActions, "tbxInfo", cProvider, cProvider, cInfoImage);
    connect(tbxInfo, &QAction::triggered, this, &TtbDataInfo::tbxInfoClick);
    ToolBar()->addAction(tbxInfo);
    // The filter is a child of this object and is freed with it.
    ToolBar()->installEventFilter(new TRefuseClose(this));
}

void TtbDataInfo::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Poskytovatel vektorových dat"));
    SetDockPlaces(Qt::AllToolBarAreas);
    SetCurrentDock(0);
    FDockPos = 4;
    FDockRow = 2;
    CloseButton = false;
    // Qt's main window offers the toggle actions of its tool bars in its context menu; hidden and
    // disabled, this one gives no way to put the bar away.
    ToolBar()->toggleViewAction()->setVisible(false);
    ToolBar()->toggleViewAction()->setEnabled(false);
    ImageIndex = cInfoImage;
    DefaultVisible = true;
    DependentModes = {};
    SetShrinkable(true);
}

// An unset function, an empty name and a file that cannot be opened all give an empty string.
// Nothing is cached, so a changed file shows at the next click.
QString TtbDataInfo::Terms()
{
    const QString name = TermsFile ? TermsFile() : QString();
    if (name.isEmpty())
        return QString();
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void TtbDataInfo::tbxInfoClick()
{
    // The memo opens even when the terms are empty.
    QString terms = Terms();
    TInputEditDlg::ExecuteMemo(QStringLiteral("Poskytovatel podkladových dat"), QString(), 450, 100, terms,
                               ipReadOnly);
}

void TtbDataInfo::Register()
{
    RegisterLoginGuiPiece(QStringLiteral("TtbDataInfo"), [] {
        // The GUI is looked up when the piece runs, not when it is registered. The search by class
        // keeps a repeated run from adding a second bar.
        TMapGUI* gui = MapGUI();
        if (gui && !gui->FindToolBar(TtbDataInfo::staticMetaObject))
            gui->RegisterToolBar<TtbDataInfo>();
    });
}
