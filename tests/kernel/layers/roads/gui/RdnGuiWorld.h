#pragma once
// The road network's browsers and record dialogs offscreen over the real
// road-network layer and store of the layer tests: the browsers and dialogs
// registered by their class names, so that the layer's operations open
// them; the user's rights granted by name; modal runs answered through the
// program's seam of dialogs.
#include "../layer/RdnOpsFixture.h"
#include "../../../browsers/gui/BrowserFormSupport.h"

#include "kernel/controls/Resources.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/roads/RdnDialogClasses.h"
#include "kernel/layers/roads/gui/RdnBrowsers.h"
#include "kernel/layers/roads/gui/RdnRecordDlgs.h"
#include "support/SysAdminDouble.h"

#include <QApplication>
#include <QSet>
#include <QTimer>

namespace rdnguitest {

using namespace rdnlayertest;

class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override
    {
        for (const QString& r : Granted)
            if (r.compare(RightName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return ++Time; }
    QSet<QString> Granted;
    TDateTime Time = 1;
};

class RdnGui : public RdnOps
{
protected:
    void SetUp() override
    {
        RdnOps::SetUp();
        if (HasFatalFailure())
            return;
        FExec = TAplikRes::ExecDialog;
        FAdmin = Map->GetSysAdmin();
        Admin->UserRights = Rights;
        Admin->UserNames = {{7, u("user7")}};
        Map->SetSysAdmin(Admin);
        RegisterRdnBrowsers();
        RegisterRdnRecordDialogs();
    }
    void TearDown() override
    {
        for (const QString& c : {RoadBrwClass, RoadLapBrwClass, JunctionBrwClass, RoadDlgClass, RoadLapDlgClass,
                                 JunctionDlgClass})
            RegisterClassCreator(c, nullptr);
        TAplikRes::ExecDialog = FExec;
        if (Map)
            Map->SetSysAdmin(FAdmin);
        RdnOps::TearDown();
    }
    void Grant(std::initializer_list<const char*> Names)
    {
        for (const char* n : Names)
            Rights->Granted << u("Tools\\Rdn\\") + u(n);
    }

    // Answers each modal run of a dialog of class T with Body; the dialog
    // is cancelled afterwards when Body left it open. Others are cancelled.
    template <class T>
    void Answer(std::function<void(T&)> Body)
    {
        TAplikRes::ExecDialog = [this, Body](QDialog& d) {
            auto* form = dynamic_cast<T*>(&d);
            if (!form)
                return int(QDialog::Rejected);
            ++Runs;
            form->show();
            QApplication::processEvents();
            Body(*form);
            if (form->isVisible())
                form->reject();
            return form->result();
        };
    }

    // The grid's row whose Field is Value; null without one.
    static PVirtualNode Row(TRdnBrowserDlg& F, const QString& Field, const QVariant& Value)
    {
        for (const auto& node : F.IdaBrowser->RootNode()->Children)
            if (F.IdaBrowser->DataSource()->GetTrueValue(F.IdaBrowser->Row(node.get())->Record.data(), Field) == Value)
                return node.get();
        ADD_FAILURE() << "no row of " << Field.toStdString() << " " << Value.toString().toStdString();
        return nullptr;
    }
    static void Focus(TRdnBrowserDlg& F, PVirtualNode Node)
    {
        F.IdaBrowser->SetFocusedNode(Node);
        QApplication::processEvents();
    }

    std::shared_ptr<karbo::test::TSysAdminDouble> Admin = std::make_shared<karbo::test::TSysAdminDouble>(7);
    std::shared_ptr<TGranted> Rights = std::make_shared<TGranted>();
    int Runs = 0;

private:
    std::function<int(QDialog&)> FExec;
    ISysAdminMgrPtr FAdmin;
};

} // namespace rdnguitest
