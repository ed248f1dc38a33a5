// A user logs in on a fresh installation and opens the video managers from
// the tools menu ("Nástroje → Videopasport → Správa videopasportu"). The
// empty list allows creating: the name dialog makes the manager OSTRAVA,
// which the list then shows with no records, and the user makes it active.
// After the browser closes, the item of the sections with video is enabled
// exactly when its browser is in the program and a network layer is there,
// with the reason in its hint otherwise; when enabled it opens the browser
// of the sections with video. The program ends through its window.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/video/BrVidMgr.h"
#include "kernel/layers/video/LayerVID.h"

#include <QAction>
#include <QToolBar>
#include <gtest/gtest.h>

namespace videomanagerjourney {

using journey::TJourney;
using journey::TScript;

const QStringList ManagersPath{QStringLiteral("Nástroje"), QStringLiteral("Videopasport"),
                               QStringLiteral("Správa videopasportu")};
const QStringList SectionsPath{QStringLiteral("Nástroje"), QStringLiteral("Videopasport"),
                               QStringLiteral("Úseky s videopasportem")};

std::shared_ptr<TLayerVID> VideoLayer()
{
    const ILayerMgrPtr m = Map ? Map->GetLayers() : nullptr;
    return m ? std::dynamic_pointer_cast<TLayerVID>(m->GetLayer(ltVid)) : nullptr;
}

bool NetworkThere()
{
    const ILayerMgrPtr m = Map ? Map->GetLayers() : nullptr;
    return m && (m->GetLayer(ltStn) || m->GetLayer(ltRdn));
}

TfrmBrVidMgr* Browser()
{
    return qobject_cast<TfrmBrVidMgr*>(TJourney::ShownWindow(TfrmBrVidMgr::Caption));
}

// The names the list shows, in its order.
QStringList Listed(TfrmBrVidMgr* Form)
{
    QStringList names;
    const IidaTablePtr list = Form ? Form->ListTable() : nullptr;
    if (!list)
        return names;
    TidaRecordBuffer rec(list);
    for (bool more = list->First(); more; more = list->Next())
        if (list->RecordRead(rec.Data(), false))
            names << list->GetTrueValue(rec.Data(), QStringLiteral("VidMgrName")).toString() + u':' +
                         QString::number(list->GetTrueValue(rec.Data(), QStringLiteral("RecordCount")).toInt());
    return names;
}

QWidget* Button(TfrmBrVidMgr* Form, QAction* Action)
{
    return Form ? Form->Toolbar->widgetForAction(Action) : nullptr;
}

TEST(VideoManagerJourney, AManagerIsCreatedInTheBrowserAndTheSectionItemFollowsItsPiece)
{
    TJourney j;
    bool opened = false, emptyAtFirst = false, dialogShown = false, made = false, active = false;
    bool sectionsEnabled = false, sectionsOpened = false, sectionPiece = false, network = false;
    QString sectionsHint;
    QStringList listed, importDialogs;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layer = J.UntilTrue(QStringLiteral("the video passport layer"), [] { return VideoLayer() != nullptr; });
        co_await layer;
        auto item = J.UntilTrue(QStringLiteral("the video managers' menu item"),
                                [] { return TJourney::MenuItem(ManagersPath) != nullptr; });
        co_await item;

        J.ChooseMenu(ManagersPath);
        auto window = J.Window(TfrmBrVidMgr::Caption);
        co_await window;
        opened = Browser() != nullptr;
        emptyAtFirst = Listed(Browser()).isEmpty();
        auto ready = J.UntilTrue(QStringLiteral("creating allowed"),
                                 [] { return Browser() && Browser()->sbtAdd->isEnabled(); });
        co_await ready;
        J.Click(Button(Browser(), Browser()->sbtAdd));
        auto dialog = J.Window(QStringLiteral("Správce videopasportu"));
        co_await dialog;
        QWidget* names = TJourney::FrontWindow();
        dialogShown = names && names->windowTitle() == QStringLiteral("Správce videopasportu");
        J.Type(names, QStringLiteral("edtName"), QStringLiteral("ostrava"));
        J.Type(names, QStringLiteral("edtDesc"), QStringLiteral("Videa Ostravy"));
        J.Click(names, QStringLiteral("OK"));
        auto listedNew = J.UntilTrue(QStringLiteral("the new manager in the list"), [] {
            return Listed(Browser()).contains(QStringLiteral("OSTRAVA:0"));
        });
        co_await listedNew;
        listed = Listed(Browser());
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        const QString database = Map->GetAsc()->GetDbProxy(ltVid);
        made = ida->TableExists(ida->GetDefaultSession(), database, QStringLiteral("OSTRAVA")) &&
               ida->TableExists(ida->GetDefaultSession(), database, QStringLiteral("OSTRAVA_OBJ"));
        // The grid stands on the new row: the activation button makes it active.
        J.Click(Button(Browser(), Browser()->sbtAct));
        auto activated = J.UntilTrue(QStringLiteral("the new manager active"), [] {
            return VideoLayer() && VideoLayer()->GetVidCfg()->GetActVidMgrName() == QStringLiteral("OSTRAVA");
        });
        co_await activated;
        active = true;
        // Filling the manager from a folder and importing into it: both
        // dialogs open from the browser for the active manager and close
        // again with their own button.
        for (const auto& [action, title] :
             {std::pair{Browser()->sbtFill, QStringLiteral("Naplnění správce videopasportu:    OSTRAVA")},
              std::pair{Browser()->sbtImport, QStringLiteral("Import do správce videopasportu : OSTRAVA")}}) {
            auto enabled = J.UntilTrue(QStringLiteral("the button for ") + title,
                                       [action] { return action->isEnabled(); });
            co_await enabled;
            J.Click(Button(Browser(), action));
            auto shown = J.Window(title);
            co_await shown;
            importDialogs << title;
            J.Click(TJourney::ShownWindow(title), QStringLiteral("Konec"));
            auto closed = J.Gone(title);
            co_await closed;
        }
        J.Key(Browser(), Qt::Key_Escape);
        auto gone = J.Gone(TfrmBrVidMgr::Caption);
        co_await gone;

        // The idle update has run once the browser is gone.
        auto settled = J.Pause(500);
        co_await settled;
        sectionPiece = IsClassRegistered(TLayerVID::LapBrowserClass);
        network = NetworkThere();
        QAction* sections = TJourney::MenuItem(SectionsPath);
        sectionsEnabled = sections && sections->isEnabled();
        sectionsHint = sections ? sections->toolTip() + u'|' + sections->statusTip() : QString();
        if (sectionsEnabled) {
            J.ChooseMenu(SectionsPath);
            auto lap = J.Window(TLayerVID::LapCaption);
            co_await lap;
            sectionsOpened = true;
            J.Key(TJourney::FrontWindow(), Qt::Key_Escape);
            auto lapGone = J.Gone(TLayerVID::LapCaption);
            co_await lapGone;
        }
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(emptyAtFirst) << "a fresh installation has no video manager";
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(listed, QStringList{QStringLiteral("OSTRAVA:0")}) << "typed in lower case, kept in upper case";
    EXPECT_TRUE(made) << "the manager's table and its track file";
    EXPECT_TRUE(active);
    EXPECT_EQ(importDialogs.size(), 2) << importDialogs.join(u',').toStdString();
    // Until the section browser is in the program its item says why it is off.
    EXPECT_EQ(sectionsEnabled, sectionPiece && network);
    if (!sectionPiece) {
        EXPECT_TRUE(sectionsHint.contains(MissingClassReason(TLayerVID::LapBrowserClass))) << sectionsHint.toStdString();
    }
    EXPECT_EQ(sectionsOpened, sectionsEnabled);
}

} // namespace videomanagerjourney
