#include "kernel/app/TbMain.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/MapInterface.h"

#include <QToolBar>

namespace {

// The bar's image in the tools' menus.
constexpr int cMainImage = 23;

} // namespace

TTbMain::TTbMain(QWidget* Owner) : TMapToolBar(Owner) {}

void TTbMain::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Hlavní nástroje"));
    SetCurrentDock(2);
    FDockPos = 0;
    FDockRow = 0;
    SetCfgFrame(QStringLiteral("Modes"));
    ImageIndex = cMainImage;
    DefaultVisible = true;
}

void TTbMain::Activate()
{
    TMapToolBar::Activate();
    for (const char* name : {"A_GrfSelectMode", "A_Ident", "A_Zoom", "A_Move", "A_MeasureDistance", "A_Print"})
        AddActionItem(QLatin1String(name));
    AddSeparator();
    BtnGeodetic = AddActionItem(QStringLiteral("A_Geodetic1"));
    BtnFollowContour = AddActionItem(QStringLiteral("A_FollowGoFar"));
    AddActionItem(QStringLiteral("A_ShiftMode"));
    AddSeparator();
    if (!LayerExists(ltGrf))
        return;
    // The groups are kept apart even when none of their actions is marked
    // for this bar: the separators then stand in a row.
    for (unsigned i = 0; i < DBActionCount; ++i) {
        const auto action = TDBAction(i);
        if (DbActionStartsGroup(action))
            AddSeparator();
        const TDbActionRec& rec = DbActionRec(action);
        if (rec.AddTo.Contains(TDbActionAddType::atMain))
            AddActionItem(rec.Name);
    }
}
