// The administrator restricts the active access to his accident file on a
// fresh installation whose shared user information he has refreshed: "Nástroje → Aktivní soubor → Přístup k souboru ...",
// lets the program found the access table, switches the restriction on,
// focuses the tool "Paleta", selects himself among the users, grants it with
// the Insert key and confirms with "OK": the file's access table now lets
// him, and only the listed, use the palette.
#include "journeys/Journey.h"

#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/tools/ObjFileAccessDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace fileaccessjourney {

using journey::TJourney;
using journey::TScript;

const QString Caption = QStringLiteral("Nastavení aktivního přístupu");

IObjFileAccessPtr StoredTable()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(false) : nullptr;
    return file ? std::dynamic_pointer_cast<IObjFileAccess>(file->ObjectRead(TGrfIdt::Make(138, 0, 0, 0))) : nullptr;
}

TEST(FileAccessJourney, TheAdministratorAloneMayUseThePaletteOfHisFile)
{
    TJourney j;
    bool hadTable = true;
    uint32_t granted = 0;
    QString status;
    IObjFileAccessPtr stored;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto fileUp = J.UntilTrue(QStringLiteral("the accident file active"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return layer && layer->IsActiveFile();
        });
        co_await fileUp;
        hadTable = StoredTable() != nullptr;
        // The shared user information as the administration's refresh leaves
        // it: the installation's users and groups.
        if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
            admin->UploadInfo();
        if (TMultiProgressDlg* progress = journey::EndedProgressWindow())
            J.Click(progress->sbtClose);

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                      QStringLiteral("Přístup k souboru ...")});
        auto asked = J.Message(QStringLiteral("neobsahuje omezení práv"));
        QWidget* question = co_await asked;
        J.Click(question, QStringLiteral("Ano"));
        auto shown = J.Window(Caption);
        QWidget* dialog = co_await shown;
        J.Click(dialog, QStringLiteral("UseEdi"));
        auto* rights = dynamic_cast<TcrTreeView*>(TJourney::Control(dialog, QStringLiteral("RightsTree")));
        auto* users = dynamic_cast<TcrTreeView*>(TJourney::Control(dialog, QStringLiteral("UsersTree")));
        EXPECT_TRUE(rights && users);
        auto enabled = J.UntilTrue(QStringLiteral("the trees enabled by the switch"),
                                   [rights, users] { return rights && users && rights->isEnabled() && users->isEnabled(); });
        co_await enabled;
        if (rights && users) {
            // He picks the tool "Paleta" among the file's tools.
            for (PVirtualNode n = rights->GetFirst(); n; n = rights->GetNext(n))
                if (const auto* d = rights->GetNodeData<TObjFileAccessDlg::TRightNode>(n);
                    d && d->FileAccessType == fatTool && d->Number == fanPalette) {
                    rights->ScrollIntoView(n);
                    rights->SetFocusedNode(n);
                    rights->SetSelected(n, true);
                }
            auto focused = J.UntilTrue(QStringLiteral("\"Paleta\" focused"), [rights] {
                const auto* d = rights->GetNodeData<TObjFileAccessDlg::TRightNode>(rights->FocusedNode());
                return d && d->FileAccessType == fatTool && d->Number == fanPalette;
            });
            co_await focused;
            // The first user under the installation's owner is the
            // administrator of a fresh installation.
            PVirtualNode user = nullptr;
            for (PVirtualNode n = users->GetFirst(); n && !user; n = users->GetNext(n))
                if (const auto* rec = users->GetNodeData<TUserInfoRec>(n); rec && rec->Kind == uikUser) {
                    user = n;
                    granted = rec->ID;
                }
            EXPECT_TRUE(user);
            if (user) {
                users->SetFocusedNode(user);
                users->SetSelected(user, true);
                users->setFocus();
                J.Key(users, Qt::Key_Insert);
            }
        }
        // He sees the count of assigned rights grow to one.
        auto counted = J.UntilTrue(QStringLiteral("one right assigned"), [dialog, &status] {
            auto* bar = qobject_cast<QLabel*>(TJourney::Control(dialog, QStringLiteral("StatusBar")));
            status = bar ? bar->text() : QString();
            return status.endsWith(QStringLiteral(": 1"));
        });
        co_await counted;
        J.Click(dialog, QStringLiteral("OkBtn"));
        auto gone = J.Gone(Caption);
        co_await gone;
        stored = StoredTable();
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(hadTable);
    EXPECT_EQ(status, QStringLiteral("Počet přiřazených práv: 1"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->GetUse());
    EXPECT_NE(granted, 0u);
    EXPECT_TRUE(stored->ExistsUser(fatTool, fanPalette, granted));
}

} // namespace fileaccessjourney
