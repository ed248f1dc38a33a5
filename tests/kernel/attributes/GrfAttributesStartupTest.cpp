// The batch attribute editing in the running program, reached as a user
// reaches it: logged in as the administrator, a graphic file of three lines
// attached and active, the tools menu's "Aktivní soubor" holds "Editace
// grafických atributů ...", enabled by the idle update; a click opens the
// batch attribute dialog on the active file, and "Provést" with the line
// width changed writes the new width into every line of the file.
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/attributes/GrfAttributesDlg.h"
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Variants.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "support/ProgramRun.h"

#include "StartupWorld.h"

#include <QAction>
#include <QPushButton>

namespace grfattributesstartuptest {

using namespace attributes_startup;

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

constexpr int LineCount = 3;

TGrfIdt LineIdt(int32_t Number) { return TGrfIdt::Make(2, 1, 0, Number); }

// Level 1 and the lines 1 to 3 on it, each 0.5 m wide.
void FillLines(IGrfFile& File)
{
    auto levels = NewMapObject<TObjLevels>();
    levels->SetLayerType(ltGrf);
    levels->SectionAdd(u("Mapa"));
    levels->AddLevel(1, u("Osy"));
    EXPECT_TRUE(File.ObjectWrite(levels, false));
    for (int32_t n = 1; n <= LineCount; ++n) {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(LineIdt(n));
        line->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 1000 + 10 * n), TMapCoordF(1050, 1000 + 10 * n)});
        line->SetAttributeByKind(akLineWidth, u("0.5 m"));
        EXPECT_TRUE(File.ObjectInsert(line, false));
    }
}

// The item of the tools menu's "Aktivní soubor" submenu that holds the
// action named Name; null when there is none.
IMapMenuItemPtr ActiveFileItemOf(const QString& Name, QString& SubmenuCaption)
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr tools = menu ? menu->GetItem(QStringLiteral("ToolsMnu")) : nullptr;
    const IMapMenuItemPtr active = tools ? tools->GetItem(QStringLiteral("GrfActiveFile")) : nullptr;
    if (!active)
        return nullptr;
    SubmenuCaption = active->Caption();
    for (int i = 0; i < active->ItemCount(); ++i)
        if (const IMapMenuItemPtr item = active->GetItem(i))
            if (item->Action() && item->Action()->objectName() == Name)
                return item;
    return nullptr;
}

// What the running program showed.
struct TSeen
{
    bool Placed = false;
    QString Submenu;
    QString Caption;
    bool Enabled = false;
    bool DialogRan = false;
    QString DialogTable;
    bool Performed = false;
    QStringList WidthsBefore;
    QStringList WidthsAfter;
    // The action's hint, which carries the reason of a refusal.
    QString Hint;
};

QStringList Widths(const ILayerGRFPtr& Layer)
{
    QStringList out;
    const IGrfFilePtr file = Layer ? Layer->ActiveFile(false) : nullptr;
    for (int32_t n = 1; n <= LineCount; ++n) {
        const IGrfObjectPtr line = file ? file->ObjectReadGrf(LineIdt(n)) : nullptr;
        out << (line ? VarToStr(line->GetAttributeByKind(akLineWidth)) : u("(chybí)"));
    }
    return out;
}

class GrfAttributesStartup : public StartupWorld
{
protected:
    void SetUp() override
    {
        StartupWorld::SetUp();
        RegisterGrfObjectClasses();
    }
};

} // namespace

TEST_F(GrfAttributesStartup, TheToolsMenuOpensTheBatchDialogOnTheActiveFileAndPerformWritesTheLines)
{
    TSeen seen;
    TProgramRun run;
    run.Dialog = DialogAnswer<TfrmGrfAttributes>([&seen](TfrmGrfAttributes& dlg) {
        seen.DialogRan = true;
        seen.DialogTable = dlg.windowTitle();
        TGrfAttributesFrame& f = *dlg.GrfAttributesFrame;
        f.StoreEditedValue(f.FindAttrNode(2, akLineWidth), u("2 m"));
        dlg.sbtPerform->click();
        seen.Performed = dlg.result() == QDialog::Accepted;
        return dlg.result();
    });
    run.WhenUp = [&seen](TMapMainForm&) {
        const ILayerGRFPtr grf = AttachNewFile(FillLines);
        // The user picks the new file as the active one.
        if (const auto cfg = std::dynamic_pointer_cast<ILayerGrfCfg>(grf ? grf->GetCfg() : nullptr))
            cfg->SetActiveFileIndex(cfg->GetFileIndex(u("MAPA")));
        seen.WidthsBefore = Widths(grf);
        const IMapMenuItemPtr item = ActiveFileItemOf(u("A_EditGrfAttributes"), seen.Submenu);
        seen.Placed = item != nullptr;
        QAction* action = item ? item->Action() : nullptr;
        if (!action)
            return;
        seen.Caption = action->text();
        // The idle update enables the editing once a file is active.
        MapGUI()->UpdateControls();
        seen.Enabled = action->isEnabled();
        seen.Hint = action->statusTip();
        // What a click on the menu item does.
        action->trigger();
        seen.WidthsAfter = Widths(grf);
    };
    EXPECT_EQ(Run(run), 0);
    ASSERT_TRUE(run.Up);
    ASSERT_TRUE(seen.Placed);
    EXPECT_EQ(seen.Submenu, u("Aktivní soubor"));
    EXPECT_EQ(seen.Caption, u("Editace grafických atributů ..."));
    EXPECT_TRUE(seen.Enabled) << Messages.join(u'|').toStdString() << seen.Hint.toStdString();
    ASSERT_TRUE(seen.DialogRan) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(seen.DialogTable.contains(u("MAPA"))) << seen.DialogTable.toStdString();
    // The question counts the file's three lines; Yes reads them.
    EXPECT_TRUE(Messages.contains(u("Chcete načíst atributy existujících objektů (3)?")))
        << Messages.join(u'|').toStdString();
    EXPECT_TRUE(seen.Performed);
    EXPECT_EQ(seen.WidthsBefore, QStringList(LineCount, u("0.5 m")));
    EXPECT_EQ(seen.WidthsAfter, QStringList(LineCount, u("2 m")));
}

} // namespace grfattributesstartuptest
