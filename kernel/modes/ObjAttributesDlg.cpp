/*
 * Carries a list of graphic objects into the shared attribute frame and back. SetObjects must run
 * before the dialog is shown, because FormShow reads the stored list to fill the frame, and
 * sbtPerformClick later has the frame save into those same objects.
 */
#include "kernel/modes/ObjAttributesDlg.h"

#include "kernel/definitions/gui/GrfPreviewFrame.h"
#include "kernel/objects/GrfObject.h"

#include <QPushButton>
#include <QScopeGuard>

namespace {

// The highest object kind the frame distinguishes.
constexpr uint8_t MaxEditKind = 15;

} // namespace

TObjAttributesDlg::TObjAttributesDlg(QWidget* Owner)
    : TGrfAttributesForm(Owner, QStringLiteral("ObjAttributesDlg"), QStringLiteral("Nastavení grafických atributů"))
{
    sbtPerform = ActionButton(QStringLiteral("sbtPerform"), QStringLiteral("Provést"), [this] { sbtPerformClick(); });
    sbtPerform->setDefault(true);
}

TObjAttributesDlg::~TObjAttributesDlg() = default;

bool TObjAttributesDlg::Execute(const TIdaFullName& Table, const TGrfObjects& Objs)
{
    return ExecuteWith<TObjAttributesDlg>([&](TObjAttributesDlg& Dlg) { Dlg.SetObjects(Table, Objs); },
                                          [](TObjAttributesDlg&) {});
}

void TObjAttributesDlg::SetObjects(const TIdaFullName& Table, const TGrfObjects& Objs)
{
    GrfAttributesFrame->SetDatabaseName(Table.DatabaseName);
    GrfAttributesFrame->SetTableName(Table.TableName);
    GrfAttributesFrame->SetPassword(Table.Password);
    // Objects of a graphic file, not a style of the style file.
    GrfAttributesFrame->SetStyleDefinition(false);
    if (GrfAttributesFrame->Preview)
        GrfAttributesFrame->Preview->SetAllowShowLabel(false);
    // The list is copied but its pointers are shared, so a later save changes the caller's own
    // objects.
    FObjs = Objs;
}

void TObjAttributesDlg::FormShow()
{
    TGrfAttributesFrame* frame = GrfAttributesFrame;
    frame->BeginUpdate();
    // The guard calls UpdateStatus and then EndUpdate on every way out, so an error while loading
    // cannot leave the frame in its update state.
    const auto endUpdate = qScopeGuard([&] {
        UpdateStatus();
        frame->EndUpdate();
    });
    TDroKinds kinds;
    // The kinds of all objects are gathered before the first one is loaded; null entries and kinds
    // above 15 are left out of the set.
    for (const IGrfObjectPtr& obj : FObjs)
        if (obj && obj->GetKind() <= MaxEditKind)
            kinds.Include(obj->GetKind());
    frame->SetEditKinds(kinds);
    frame->SetMultiEditing(FObjs.size() > 1);
    for (const IGrfObjectPtr& obj : FObjs)
        if (obj)
            frame->LoadAttrFromObject(obj);
}

void TObjAttributesDlg::sbtPerformClick()
{
    for (const IGrfObjectPtr& obj : FObjs) {
        bool changed = false;
        if (obj)
            GrfAttributesFrame->SaveAttrToObject(obj, changed);
    }
    done(QDialog::Accepted);
}
