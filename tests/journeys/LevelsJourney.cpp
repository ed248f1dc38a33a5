// A user gives a graphic file of his own a level: the file created and made
// active as a person does it, "Nástroje → Aktivní soubor → Grafické vrstvy
// ..." opens the levels manager, a level is added through its input dialog
// and the manager confirmed; the level is then in the file, and the menu
// "Nástroje → Aktivní soubor → Aktivní vrstva" offers it and makes it the
// active level.
#include "journeys/Journey.h"

#include "kernel/app/MapMainForm.h"

#include "kernel/attributes/ObjStylesDlg.h"
#include "kernel/attributes/ObjThemesDlg.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace levelsjourney {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

struct TSeen
{
    QString Status;
    bool Stored = false;
    int ActiveLevel = -1;
    int Number = 0;
    // The main window's width before the levels dialog, while it is open
    // and after it has closed.
    QList<int> MainWidths;
};

int MainWidth()
{
    const TMapMainForm* main = TJourney::MainWindow();
    return main ? main->frameGeometry().width() : -1;
}

int ActiveLevel()
{
    const ILayerGRFPtr layer = GrfLayer();
    const auto cfg = layer ? std::dynamic_pointer_cast<ILayerGrfCfg>(layer->GetCfg()) : nullptr;
    return cfg ? cfg->GetActiveLevel() : -1;
}

TScript AddLevel(TJourney& J, TSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto created = CreateGraphicFile(J, QStringLiteral("VRSTVY"));
    co_await created;
    S.MainWidths << MainWidth();

    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Grafické vrstvy ...")});
    auto shown = J.Window(QStringLiteral("Správce grafických vrstev – VRSTVY"));
    QWidget* manager = co_await shown;
    QPointer<QWidget> guard(manager);
    auto laidOut = J.Pause(300);
    co_await laidOut;
    S.MainWidths << MainWidth();
    J.Click(manager, QStringLiteral("InsertLevelBtn"));
    auto asked = J.Window(QStringLiteral("Přidej grafickou vrstvu"));
    QWidget* ask = co_await asked;
    // The proposed number is taken as it stands.
    if (auto* number = qobject_cast<QLineEdit*>(TJourney::Control(ask, QStringLiteral("Edi0"))))
        S.Number = number->text().toInt();
    J.Type(ask, QStringLiteral("Edi1"), QStringLiteral("Moje vrstva"));
    J.Click(ask, QStringLiteral("OkBtn"));
    auto answered = J.Gone(QStringLiteral("Přidej grafickou vrstvu"));
    co_await answered;
    if (guard)
        if (auto* status = guard->findChild<TcrStatusBar*>(QStringLiteral("stbObjLevels")))
            S.Status = status->Panels().Items(0)->Text();
    J.Click(manager, QStringLiteral("OkBtn"));
    auto closed = J.Gone(QStringLiteral("Správce grafických vrstev – VRSTVY"));
    co_await closed;
    auto relaidOut = J.Pause(300);
    co_await relaidOut;
    S.MainWidths << MainWidth();
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const IObjLevelsPtr levels = layer->ActiveLevelObj())
        {
            S.Stored = S.Number > 0 && levels->GetLevelName(uint16_t(S.Number)) == QStringLiteral("Moje vrstva");
        }

    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Aktivní vrstva"),
                  QString::number(S.Number) + QStringLiteral(" Moje vrstva")});
    auto chosen = J.UntilTrue(QStringLiteral("the new level active"), [&S] { return ActiveLevel() == S.Number; }, 5000);
    co_await chosen;
    S.ActiveLevel = ActiveLevel();

    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(LevelsJourney, AUserAddsALevelToHisFileAndMakesItActive)
{
    TJourney journey;
    TSeen seen;
    const int code = journey.Run([&](TJourney& J) { return AddLevel(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.Status.startsWith(QStringLiteral(" Počet vrstev: "))) << seen.Status.toStdString();
    EXPECT_GT(seen.Number, 0);
    EXPECT_TRUE(seen.Stored);
    // The dialog and the level it added leave the main window as wide as it was.
    ASSERT_EQ(seen.MainWidths.size(), 3);
    EXPECT_GT(seen.MainWidths[0], 0);
    EXPECT_EQ(seen.MainWidths[1], seen.MainWidths[0]);
    EXPECT_EQ(seen.MainWidths[2], seen.MainWidths[0]);
    EXPECT_EQ(seen.ActiveLevel, seen.Number);
}

struct TThemeSeen
{
    QString Status;
    int Number = 0;
    bool Stored = false;
    QStringList Seen;
    QString LayerName;
};

TScript AddTheme(TJourney& J, TThemeSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Styly"), QStringLiteral("Témata stylů ...")});
    auto shown = J.Window(QStringLiteral("Správce témat stylů"));
    QWidget* manager = co_await shown;
    J.Click(manager, QStringLiteral("InsertBtn"));
    auto asked = J.Window(QStringLiteral("Přidej téma"));
    QWidget* ask = co_await asked;
    if (auto* number = qobject_cast<QLineEdit*>(TJourney::Control(ask, QStringLiteral("Edi0"))))
        S.Number = number->text().toInt();
    J.Type(ask, QStringLiteral("Edi1"), QStringLiteral("Zima"));
    J.Click(ask, QStringLiteral("OkBtn"));
    auto answered = J.Gone(QStringLiteral("Přidej téma"));
    co_await answered;
    if (auto* status = manager->findChild<TcrStatusBar*>(QStringLiteral("stbObjLevels")))
        S.Status = status->Panels().Items(0)->Text();
    J.Click(manager, QStringLiteral("OkBtn"));
    auto closed = J.Gone(QStringLiteral("Správce témat stylů"));
    co_await closed;
    // The layer, and so the theme tool bar, knows the new theme at once.
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const std::shared_ptr<IObjStyleThemes> themes = layer->StyleThemeObj())
            S.LayerName = themes->GetThemeName(S.Number);
    // Opened again, the manager lists the new theme.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Styly"), QStringLiteral("Témata stylů ...")});
    auto again = J.Window(QStringLiteral("Správce témat stylů"));
    QWidget* reopened = co_await again;
    if (auto* dialog = qobject_cast<TObjThemesDlg*>(reopened))
        for (PVirtualNode n = dialog->Tree->GetFirstNoInit(); n; n = dialog->Tree->GetNextNoInit(n))
            if (const TObjThemesDlg::TNodeData* d = dialog->Data(n))
                S.Seen << QString::number(d->Number) + u' ' + d->Name;
    S.Stored = S.Seen.contains(QString::number(S.Number) + QStringLiteral(" Zima"));
    J.Click(reopened, QStringLiteral("CancelBtn"));
    auto cancelled = J.Gone(QStringLiteral("Správce témat stylů"));
    co_await cancelled;
    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(LevelsJourney, AUserAddsAStyleTheme)
{
    TJourney journey;
    TThemeSeen seen;
    const int code = journey.Run([&](TJourney& J) { return AddTheme(J, seen); });
    EXPECT_EQ(code, 0);
    EXPECT_GT(seen.Number, 0);
    EXPECT_TRUE(seen.Status.startsWith(QStringLiteral(" Počet témat: "))) << seen.Status.toStdString();
    EXPECT_TRUE(seen.Stored) << seen.Number << " in " << seen.Seen.join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(seen.LayerName, QStringLiteral("Zima"));
}

// A user defines a style of his own: "Nástroje → Styly → Definice stylů ..."
// opens the styles editor of the active theme (none here), Ins adds the
// style through its input dialog, OK stores it in his private styles, and
// the editor opened again shows it there.
struct TStyleSeen
{
    int Before = -1;
    int After = -1;
    QString Status;
    bool Added = false;
    bool Stored = false;
};

constexpr const char* StylesCaption = "Editor stylů - bez tématu";

TScript DefineStyle(TJourney& J, TStyleSeen& S)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    const QString caption = QString::fromUtf8(StylesCaption);
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Styly"), QStringLiteral("Definice stylů ...")});
    auto shown = J.Window(caption);
    QWidget* editor = co_await shown;
    QPointer<QWidget> guard(editor);
    auto* styles = qobject_cast<TfrmObjStyles*>(editor);
    if (!styles) {
        ADD_FAILURE() << "no styles editor";
        co_return;
    }
    S.Before = styles->StyleCount();
    J.Key(styles->trvStyles, Qt::Key_Insert);
    auto asked = J.Window(QStringLiteral("Přidat styl"));
    QWidget* ask = co_await asked;
    J.Type(ask, QStringLiteral("Edi0"), QStringLiteral("Moje silnice"));
    J.Click(ask, QStringLiteral("OkBtn"));
    auto answered = J.Gone(QStringLiteral("Přidat styl"));
    co_await answered;
    if (guard) {
        S.After = styles->StyleCount();
        S.Status = styles->StatusText(0);
        for (PVirtualNode n = styles->trvStyles->GetFirstNoInit(); n; n = styles->trvStyles->GetNextNoInit(n))
            if (const TStyleNode* d = styles->Data(n); d && d->Name == QStringLiteral("Moje silnice"))
                S.Added = d->Marked && d->Origin == soPrivate;
        J.Click(editor, QStringLiteral("sbtOK"));
    }
    auto closed = J.Gone(caption);
    co_await closed;
    // Opened again, the editor reads the style from the private table.
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Styly"), QStringLiteral("Definice stylů ...")});
    auto again = J.Window(caption);
    QWidget* reopened = co_await again;
    if (auto* dialog = qobject_cast<TfrmObjStyles*>(reopened)) {
        for (PVirtualNode n = dialog->trvStyles->GetFirstNoInit(); n; n = dialog->trvStyles->GetNextNoInit(n))
            if (const TStyleNode* d = dialog->Data(n); d && d->Name == QStringLiteral("Moje silnice"))
                S.Stored = d->Origin == soPrivate && !d->Marked;
    }
    J.Click(reopened, QStringLiteral("sbtCancel"));
    auto cancelled = J.Gone(caption);
    co_await cancelled;
    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(LevelsJourney, AUserDefinesAStyleOfHisOwn)
{
    TJourney journey;
    TStyleSeen seen;
    const int code = journey.Run([&](TJourney& J) { return DefineStyle(J, seen); });
    EXPECT_EQ(code, 0);
    // The application's registered styles are there beside the new one.
    EXPECT_GE(seen.Before, 0);
    EXPECT_EQ(seen.After, seen.Before + 1);
    EXPECT_EQ(seen.Status, QStringLiteral(" Počet definovaných stylů: ") + QString::number(seen.After));
    EXPECT_TRUE(seen.Added);
    EXPECT_TRUE(seen.Stored);
}

} // namespace levelsjourney
