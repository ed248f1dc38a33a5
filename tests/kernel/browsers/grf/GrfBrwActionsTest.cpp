// The database actions of the browser of graphic objects over the real
// graphic-file layer and an application that records them: which actions
// are made and where they stand, their hints, what a run does to the copy
// of the selected-only mode, the double click, the images of the grid, the
// find in the map, the external databases' submenu and table names that
// hold a double quote.
#include "GrfBrwWorld.h"
#include "kernel/base/gui/HintMarkup.h"

#include <QMenu>
#include <QToolButton>

namespace grfbrwactionstest {

using namespace grfbrwtest;

namespace {

// The names of the actions made, in action order.
QStringList ActionNames(TGrfBrw& Form)
{
    QStringList out;
    // DbAction gives null for an action that the form did not make, so walking the whole range of
    // the enumeration leaves just the made ones, ordered by their values.
    for (unsigned v = 0; v < DBActionCount; ++v)
        if (QAction* a = Form.DbAction(TDBAction(v)))
            out << a->objectName();
    return out;
}

// An application's action offered in the browser.
TDbActionRec AppAction(const char* Name, TDbActionFileAcces Access, bool InBrowser, bool DblClick)
{
    // Builds the record that a test registers with SetDbActionRec before the form opens. Access
    // decides whether the action survives in a read-only browser, and DblClick marks it as a
    // candidate for the double click.
    TDbActionRec r;
    r.Name = QString::fromUtf8(Name);
    r.Caption = QStringLiteral("Akce ") + r.Name;
    r.Icon = 1;
    r.FileAcces = Access;
    // With InBrowser false the set stays without atBrowser. ActionsMade uses such a record to show
    // that an action meant for elsewhere gets no place in the form.
    if (InBrowser)
        r.AddTo.Include(TDbActionAddType::atBrowser);
    r.DefaultForDblClick = DblClick;
    return r;
}

// Adds an effect that really deletes to the common world. The recording application otherwise has
// no such effect, and the tests of the selected-only mode need the file to change during a run.
class GrfBrwActions : public GrfBrwWorld
{
protected:
    // Deletes the work's object from the work file, as the application's
    // delete does.
    void DeleteOnRun()
    {
        // The effect runs inside the form's own call of the application, so it takes the object
        // from the layer's work and not from the test. It therefore deletes whatever row the test
        // focused before the trigger; actions other than dbaDelete pass through without a change.
        AppIntf->Effect = [this](TDBAction Action) {
            if (Action == dbaDelete) {
                EXPECT_TRUE(File->ObjectDelete(Layers->Grf->WorkFirstIdt()));
            }
        };
    }
};

// --- which actions -----------------------------------------------------------------------------

struct TMadeCase
{
    const char* Name;
    bool CanEdit;
    // The full expected list in action order; a surplus, missing or misplaced name fails the case.
    QStringList Names;
};
void PrintTo(const TMadeCase& c, std::ostream* os) { *os << c.Name; }

class ActionsMade : public GrfBrwActions, public testing::WithParamInterface<TMadeCase>
{
};

TEST_P(ActionsMade, Case)
{
    // Three application actions tell the rules apart: one needs write access, one is read-only and
    // one is not offered in the browser. The first may appear only where editing is allowed, the
    // second in both cases, the third in neither.
    MakeFile(2);
    SetDbActionRec(dbaApp1, AppAction("A_AppEdit", dafReadWrite, true, false));
    SetDbActionRec(dbaApp2, AppAction("A_AppShow", dafReadOnly, true, false));
    SetDbActionRec(dbaApp3, AppAction("A_AppElsewhere", dafReadOnly, false, false));
    // The application does not have the archive.
    AppIntf->Missing.insert(dbaArchive);
    Browse(GetParam().CanEdit, false, [&](TGrfBrw& f) { EXPECT_EQ(ActionNames(f), GetParam().Names); });
}

// The edit case expects 22 names and the read-only case 12. The ten that drop out are the delete,
// the database and document edits, the lock and unlock, the four other edits and A_AppEdit.
// A_Archive is in neither list because the application reports it missing.
INSTANTIATE_TEST_SUITE_P(
    GrfBrw, ActionsMade,
    testing::Values(
        TMadeCase{"edit_allowed",
                  true,
                  {u("A_GrfDelete"), u("A_Lots"), u("A_ListLots"), u("A_Info"), u("A_DbShow"), u("A_DbHistory"),
                   u("A_DbEdit"), u("A_ExternalDbShow"), u("A_DocShow"), u("A_DocEdit"), u("A_Lock"), u("A_Unlock"),
                   u("A_ShowWCEWorking"), u("A_EditWCEWorking"), u("A_ShowWCECapital"), u("A_EditWCECapital"),
                   u("A_ShowPE"), u("A_EditPE"), u("A_ShowREM"), u("A_EditREM"), u("A_AppEdit"), u("A_AppShow")}},
        TMadeCase{"read_only",
                  false,
                  {u("A_Lots"), u("A_ListLots"), u("A_Info"), u("A_DbShow"), u("A_DbHistory"), u("A_ExternalDbShow"),
                   u("A_DocShow"), u("A_ShowWCEWorking"), u("A_ShowWCECapital"), u("A_ShowPE"), u("A_ShowREM"),
                   u("A_AppShow")}}),
    testing::PrintToStringParamName());

// The browser opens read-only here, which keeps the expected list short: the groups of dbaCut and
// dbaGroup start with a wide gap each, but the first has no button, so two Gap8 stand side by
// side.
TEST_F(GrfBrwActions, ButtonsStandInGroupsInFrontOfTheLastSeparator)
{
    MakeFile(1);
    SetDbActionRec(dbaApp1, AppAction("A_AppShow", dafReadOnly, true, false));
    Browse(false, false, [&](TGrfBrw& f) {
        const QStringList names = ToolbarNames(f);
        // The two names frame the part of the toolbar that the actions fill. indexOf gives -1 for
        // a name that is absent, so both positions are asserted before they are used to cut the
        // list.
        const int from = int(names.indexOf(u("ViewBtn")));
        const int to = int(names.indexOf(u("GrfNextSep")));
        ASSERT_GE(from, 0);
        ASSERT_GT(to, from);
        // The cut leaves out both framing names: with from 3 and to 6 it takes 2 names, those at 4
        // and 5. Each button is preceded by its own Gap2, also directly after a group's Gap8.
        EXPECT_EQ(names.mid(from + 1, to - from - 1),
                  (QStringList{u("Gap8"), // before dbaCut
                               u("Gap8"), // before dbaGroup
                               u("Gap2"), u("BtnA_Lots"), u("Gap2"), u("BtnA_ListLots"), u("Gap2"), u("BtnA_Archive"),
                               u("Gap8"), // before dbaInfo
                               u("Gap2"), u("BtnA_Info"), u("Gap2"), u("BtnA_DbShow"), u("Gap2"), u("BtnA_DbHistory"),
                               u("Gap2"), u("BtnA_ExternalDbShow"), u("Gap2"), u("BtnA_DocShow"),
                               u("Gap8"), // before dbaShowWCEWorking
                               u("Gap2"), u("BtnA_ShowWCEWorking"), u("Gap2"), u("BtnA_ShowWCECapital"), u("Gap2"),
                               u("BtnA_ShowPE"), u("Gap2"), u("BtnA_ShowREM"),
                               u("Gap8"), // before dbaApp1
                               u("Gap2"), u("BtnA_AppShow")}));
        // The buttons themselves carry the names, the submenu its menu.
        EXPECT_TRUE(f.Toolbar->findChild<QToolButton*>(u("BtnA_DbShow")));
        // The external databases' action is the one whose button must carry a menu; the test of
        // the plain button above asks only that it exists.
        auto* sub = f.Toolbar->findChild<QToolButton*>(u("BtnA_ExternalDbShow"));
        ASSERT_TRUE(sub);
        EXPECT_TRUE(sub->menu());
        EXPECT_EQ(f.DbAction(dbaDbShow)->shortcut(), QKeySequence(u("Shift+Ctrl+I")));
    });
}

TEST_F(GrfBrwActions, HintsNameTheReasonAndCaption)
{
    MakeFile(2);
    // The refusal is in place before the form opens, because the form asks for the state of its
    // actions while it shows. It is keyed by the action, so dbaInfo stays allowed and serves as
    // the counterpart.
    AppIntf->Refusals.insert(dbaDbShow, u("Musí být vybrán právě jeden objekt!"));
    Browse(true, false, [&](TGrfBrw& f) {
        QAction* show = f.DbAction(dbaDbShow);
        QAction* info = f.DbAction(dbaInfo);
        ASSERT_TRUE(show && info);
        EXPECT_FALSE(show->isEnabled());
        // The reason stands in front of the backslash and the caption behind it. An allowed action
        // keeps the backslash with nothing in front, as the hint of dbaInfo below shows.
        EXPECT_EQ(HintMarkup(*show), u("%LOGTEXT:Musí být vybrán právě jeden objekt!\\Prohlížení databáze"));
        EXPECT_TRUE(info->isEnabled());
        EXPECT_EQ(HintMarkup(*info), u("%LOGTEXT:\\Informace o grafice"));
    });
}

TEST_F(GrfBrwActions, SenderThatIsNoActionIsRefused)
{
    MakeFile(1);
    Browse(true, false, [&](TGrfBrw& f) {
        // A plain QObject cannot be cast to QAction, so the form has no action to look up. It must
        // report the error and leave the application untouched, which the empty list of runs
        // proves.
        QObject other;
        f.DbActionExecute(&other);
        EXPECT_TRUE(AppIntf->Runs.isEmpty());
    });
    // The whole list is compared, so the message must come exactly once and no other error may
    // accompany it.
    EXPECT_EQ(Texts(dtERR), QStringList{u("Chyba při volání akce")});
}

// --- runs ----------------------------------------------------------------------------------------

TEST_F(GrfBrwActions, ActionRunsOnTheFocusedObject)
{
    MakeFile(3);
    Browse(true, false, [&](TGrfBrw& f) {
        // Row 2 is neither the first nor the last of the three, so a run that took the object from
        // an end of the table would give a wrong identifier.
        Focus(f, P(2));
        f.DbAction(dbaInfo)->trigger();
        // The size is asserted before the element is read; an empty list would otherwise be
        // indexed out of range.
        ASSERT_EQ(AppIntf->Runs.size(), 1);
        EXPECT_EQ(AppIntf->Runs[0].Action, dbaInfo);
        EXPECT_EQ(AppIntf->Runs[0].Idt, P(2));
    });
}

// Starts with objects 1 and 3 selected out of three. Deleting 1 leaves the copy with row 3 and the
// mode stays; deleting 3 empties the copy, so the form goes back to the full table, where only
// object 2 is left.
TEST_F(GrfBrwActions, DeleteInTheModeRemovesTheRowAndTheLastReturns)
{
    MakeFile(3);
    DeleteOnRun();
    Sel()->Insert(P(1), 1);
    Sel()->Insert(P(3), 1);
    Browse(true, true, [&](TGrfBrw& f) {
        ASSERT_TRUE(f.SelectedOnly());
        // The focus is set again before each delete, since the effect removes the object that the
        // work holds at that moment.
        Focus(f, P(1));
        f.DbAction(dbaDelete)->trigger();
        EXPECT_TRUE(f.SelectedOnly());
        EXPECT_EQ(Rows(f), QList<TGrfIdt>{P(3)});
        Focus(f, P(3));
        f.DbAction(dbaDelete)->trigger();
        EXPECT_FALSE(f.SelectedOnly());
        EXPECT_EQ(Rows(f), QList<TGrfIdt>{P(2)});
    });
    // Errors are collected over the whole life of the form, so this also covers the closing. The
    // joined texts show in the failure what was reported.
    EXPECT_TRUE(Texts(dtERR).isEmpty()) << Texts(dtERR).join(u"|").toStdString();
}

TEST_F(GrfBrwActions, EditRefreshesTheCopiedRow)
{
    MakeFile(2);
    Sel()->Insert(P(1), 1);
    Sel()->Insert(P(2), 1);
    // The effect stands in for the application's edit dialog: it changes the stored row behind the
    // form's back. The form's copy can show the new value only if it reads the row again after the
    // run.
    AppIntf->Effect = [this](TDBAction Action) {
        if (Action != dbaDbEdit)
            return;
        const IidaTablePtr t = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource()->Duplicate());
        // An ASSERT here leaves only the lambda, not the test. The browser then goes on and the
        // checks of the copy below still run.
        ASSERT_TRUE(t);
        // The index must be active before the seek, because the four values given to SeekF are
        // matched against its key in the order kind, level, specification and number.
        t->SetActiveIndex(u("Idt"));
        const TGrfIdt idt = Layers->Grf->WorkFirstIdt();
        TidaRecordBuffer rec(t);
        ASSERT_TRUE(t->SeekF({int(idt.Kind), int(idt.Level), idt.Specif, idt.Number}, true));
        // The record is read whole before one field is changed, so that the write keeps the other
        // fields of the row as they were.
        ASSERT_TRUE(t->RecordRead(rec.Data(), true));
        rec.Set(u("Store1"), 42);
        ASSERT_TRUE(t->RecordModify(rec.Data(), true)) << t->GetLastErrorText().toStdString();
    };
    Browse(true, true, [&](TGrfBrw& f) {
        ASSERT_TRUE(f.SelectedOnly());
        Focus(f, P(2));
        f.DbAction(dbaDbEdit)->trigger();
        // A duplicate of the copy is searched, so that the test can switch the index without
        // touching the one the grid works with.
        const IidaDataSourcePtr copy = f.SelectTable()->Duplicate();
        copy->SetActiveIndex(u("Idt"));
        TidaRecordBuffer rec(copy);
        // The key is that of P(2): kind 1, level 1, specification 0, number 2.
        ASSERT_TRUE(copy->RecordFindF({1, 1, 0, 2}, rec.Data(), false));
        EXPECT_EQ(rec.Get(u("Store1")).toInt(), 42);
        // Both selected rows are still there once: the refresh replaced the row and neither added
        // a second one nor dropped the old one.
        EXPECT_EQ(copy->GetRecordCount(), 2);
    });
    EXPECT_TRUE(Texts(dtERR).isEmpty()) << Texts(dtERR).join(u"|").toStdString();
}

// A double click: the application's actions, what is refused, and the
// action that runs (dbaNone: none).
struct TDblClickCase
{
    const char* Name;
    bool CanEdit;
    // Action numbers whose run the application refuses; each becomes a refusal with the same text
    // before the form opens.
    QList<int> Refused;
    TDBAction Runs;
};
void PrintTo(const TDblClickCase& c, std::ostream* os) { *os << c.Name; }

class DoubleClick : public GrfBrwActions, public testing::WithParamInterface<TDblClickCase>
{
};

TEST_P(DoubleClick, Case)
{
    MakeFile(2);
    // dbaApp2 comes first in action order but is not marked for the double click, so it must be
    // passed over. dbaApp3 and dbaApp5 are both marked, which makes their order observable.
    SetDbActionRec(dbaApp2, AppAction("A_AppPlain", dafReadOnly, true, false));
    SetDbActionRec(dbaApp3, AppAction("A_AppFirst", dafReadOnly, true, true));
    SetDbActionRec(dbaApp5, AppAction("A_AppSecond", dafReadOnly, true, true));
    for (int v : GetParam().Refused)
        AppIntf->Refusals.insert(v, u("Nelze."));
    Browse(GetParam().CanEdit, false, [&](TGrfBrw& f) {
        Focus(f, P(1));
        // The signal is sent directly for the current row, so the case depends on neither the
        // pixel position of a cell nor the double-click interval.
        Q_EMIT f.IdaBrowser->doubleClicked(f.IdaBrowser->currentIndex());
        QList<TDBAction> runs;
        for (const auto& r : AppIntf->Runs)
            runs << r.Action;
        // The complete list of runs is compared, so falling through to a second action after a
        // successful one would fail too.
        EXPECT_EQ(runs, GetParam().Runs == dbaNone ? QList<TDBAction>{} : QList<TDBAction>{GetParam().Runs});
        // Outside a choice the double click must not close the form, whatever action it ran, and
        // not even when it ran none.
        EXPECT_TRUE(f.isVisible());
    });
}

// The cases walk down one chain: dbaApp3, dbaApp5, dbaDbEdit, dbaDbShow, nothing. Each refuses one
// more link than the case before it, except the read-only one, where dbaDbEdit needs no refusal
// because the action is not made at all.
INSTANTIATE_TEST_SUITE_P(
    GrfBrw, DoubleClick,
    testing::Values(TDblClickCase{"first_default_of_the_application", true, {}, dbaApp3},
                    TDblClickCase{"refused_default_gives_the_next", true, {dbaApp3}, dbaApp5},
                    TDblClickCase{"no_default_gives_the_edit", true, {dbaApp3, dbaApp5}, dbaDbEdit},
                    TDblClickCase{"refused_edit_gives_the_show", true, {dbaApp3, dbaApp5, dbaDbEdit}, dbaDbShow},
                    TDblClickCase{"read_only_gives_the_show", false, {dbaApp3, dbaApp5}, dbaDbShow},
                    TDblClickCase{"all_refused_runs_nothing", true, {dbaApp3, dbaApp5, dbaDbEdit, dbaDbShow},
                                  dbaNone}),
    testing::PrintToStringParamName());

// --- images, the find in the map ------------------------------------------------------------------

struct TKindImageCase
{
    const char* Name;
    TGrfIdt Idt;
    int Image;
    // Whether the button for finding in the map is enabled while the row is focused; each case
    // listed below expects it to be.
    bool Findable;
};
void PrintTo(const TKindImageCase& c, std::ostream* os) { *os << c.Name; }

class KindRow : public GrfBrwActions, public testing::WithParamInterface<TKindImageCase>
{
};

TEST_P(KindRow, Case)
{
    // The file starts without rows, so the row of the case is the only one and its kind alone
    // decides the result.
    MakeFile(0);
    PutRow(GetParam().Idt);
    Browse(true, false, [&](TGrfBrw& f) {
        // The position of the field in the data source also serves as the grid's column number.
        const int kindColumn = f.IdaBrowser->DataSource()->FieldIndex(u("Kind"));
        Focus(f, GetParam().Idt);
        EXPECT_EQ(f.IdaBrowserGetImageIndex(f.IdaBrowser->FocusedNode(), kindColumn), GetParam().Image);
        EXPECT_EQ(f.ViewBtn->isEnabled(), GetParam().Findable);
    });
}

// The images cannot be computed from the kind. For kinds 1 to 7 they equal 164 plus the kind, but
// kind 8 has 563, and kind 9 has 172 where the sum would give 173. The arc also carries the level
// 65535, the top of a 16-bit number.
INSTANTIATE_TEST_SUITE_P(GrfBrw, KindRow,
                         testing::Values(TKindImageCase{"point", TGrfIdt::Make(1, 1, 0, 1), 165, true},
                                         TKindImageCase{"line", TGrfIdt::Make(2, 1, 0, 1), 166, true},
                                         TKindImageCase{"area", TGrfIdt::Make(3, 1, 0, 1), 167, true},
                                         TKindImageCase{"text", TGrfIdt::Make(4, 1, 0, 1), 168, true},
                                         TKindImageCase{"ellipse", TGrfIdt::Make(5, 1, 0, 1), 169, true},
                                         TKindImageCase{"dimension", TGrfIdt::Make(6, 1, 0, 1), 170, true},
                                         TKindImageCase{"picture", TGrfIdt::Make(7, 1, 0, 1), 171, true},
                                         TKindImageCase{"group", TGrfIdt::Make(8, 1, 0, 1), 563, true},
                                         TKindImageCase{"arc", TGrfIdt::Make(9, 65535, 5, 1), 172, true}),
                         testing::PrintToStringParamName());

// The lock and documents columns of an attribute table whose cells hold the
// texts that the graphic file's columns show.
struct TCellImageCase
{
    const char* Name;
    // The text as the cell shows it, since the image is chosen from the text and not from a lock's
    // own data.
    const char* LockText;
    int Documents;
    int LockImage;
    int DocumentsImage;
};
void PrintTo(const TCellImageCase& c, std::ostream* os) { *os << c.Name; }

class CellImages : public GrfBrwActions, public testing::WithParamInterface<TCellImageCase>
{
};

TEST_P(CellImages, Case)
{
    MakeFile(1);
    // The fields' order matters: the test below asks for the images by position, 4 for LockText
    // and 5 for Docs. A field put in front of them would shift both numbers.
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("LockText", "", idaUniString, 40, fmData, "Zámek"),
        TidaField::Make("Docs", "", idaInt32, 0, fmData, "Dokumenty"),
    });
    static const TidaIndices indices =
        MakeIdaIndices({TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true, false, false)});
    IidaTablePtr t = Ida->TableOpen(Session, GrfDb, u("Marks"), QString(), fields, indices, TidaTableInfo(),
                                          {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(t) << Ida->GetLastErrorText().toStdString();
    {
        // The row gets the kind, level and number of P(1), so that Focus finds it under the
        // identifier of the object in the graphic file. The block ends the buffer's life before
        // the form opens.
        TidaRecordBuffer rec(t);
        rec.Set(u("Kind"), 1);
        rec.Set(u("Level"), 1);
        rec.Set(u("Number"), 1);
        rec.Set(u("LockText"), QString::fromUtf8(GetParam().LockText));
        rec.Set(u("Docs"), GetParam().Documents);
        ASSERT_TRUE(t->RecordAdd(rec.Data()));
    }
    const auto w = [](const char* Name, TWizardDataType Type) {
        TWizardField f;
        f.Name = QString::fromUtf8(Name);
        f.DataType = Type;
        f.Visible = wvShow;
        return f;
    };
    // The body has to be registered first, because Execute returns only after the form has closed.
    WhileOpen([&](TGrfBrw& f) {
        Focus(f, P(1));
        PVirtualNode node = f.IdaBrowser->FocusedNode();
        // The last argument is the image that the cell has so far. A lock cell with a blank text
        // hands that 7 back unchanged, while a documents cell with 0 documents gives 0 and not 7.
        EXPECT_EQ(f.IdaBrowserGetImageIndex(node, 4, 7), GetParam().LockImage);
        EXPECT_EQ(f.IdaBrowserGetImageIndex(node, 5, 7), GetParam().DocumentsImage);
    });
    TGrfBrw::Execute(t, {w("Kind", wtGrfKind), w("Level", wtUnchanged), w("Specif", wtUnchanged),
                         w("Number", wtUnchanged), w("LockText", wtLock), w("Docs", wtDocuments)},
                     u("Marks"), u("Značky"), true, false);
    // The table is closed after Execute has returned, when the form no longer reads it.
    CloseAndNil(t);
}

// A lock text that is neither blank nor one of the two known words counts as someone else's lock
// and gives 252. The number of documents does not matter beyond being zero or not: 3 and 1 both
// give 137.
INSTANTIATE_TEST_SUITE_P(GrfBrw, CellImages,
                         testing::Values(TCellImageCase{"unlocked_keeps_its_image", " ", 0, 7, 0},
                                         TCellImageCase{"temporary", "dočasný", 3, 253, 137},
                                         TCellImageCase{"own", "vlastní", 1, 254, 137},
                                         TCellImageCase{"someone_else", "Novák: oprava", 0, 252, 0}),
                         testing::PrintToStringParamName());

TEST_F(GrfBrwActions, FindInTheMapShowsTheObjectAndCloses)
{
    MakeFile(3);
    // Starts as false and is read after the form is gone, so the test also fails if the body never
    // ran or stopped at one of its asserts.
    bool closed = false;
    Browse(true, false, [&](TGrfBrw& f) {
        Focus(f, P(2));
        ASSERT_TRUE(f.ViewBtn->isEnabled());
        f.ViewBtn->trigger();
        closed = !f.isVisible();
    });
    EXPECT_TRUE(closed);
    // Exactly one object reaches the search, the focused one, although the file has three.
    EXPECT_EQ(Search->Shown, QList<TGrfIdt>{P(2)});
}

// --- the external databases' submenu ------------------------------------------------------------

TEST_F(GrfBrwActions, ExternalSubmenuOfAnObjectWithoutLinksIsEmpty)
{
    MakeFile(2);
    Browse(false, false, [&](TGrfBrw& f) {
        Focus(f, P(2));
        auto* menu = f.findChild<QMenu*>(u("MnuA_ExternalDbShow"));
        ASSERT_TRUE(menu);
        // An old item is planted so that the test can tell a menu that was cleared from one that
        // was merely never filled.
        menu->addAction(u("stará položka"));
        // The filling is called directly instead of opening the menu, which would wait for the
        // user.
        f.DbActionSubmenuPopup(f.DbAction(dbaExternalDbShow), menu);
        EXPECT_TRUE(menu->actions().isEmpty());
    });
}

TEST_F(GrfBrwActions, ExternalSubmenuOfAMissingObjectSaysWhy)
{
    MakeFile(2);
    Browse(false, false, [&](TGrfBrw& f) {
        Focus(f, P(2));
        // Another client deleted the object after the row was read.
        ASSERT_TRUE(File->ObjectDelete(P(2)));
        auto* menu = f.findChild<QMenu*>(u("MnuA_ExternalDbShow"));
        ASSERT_TRUE(menu);
        f.DbActionSubmenuPopup(f.DbAction(dbaExternalDbShow), menu);
        // The failure becomes the single item of the menu. Its size is asserted first because the
        // lines below read element 0. The text is only required not to be empty, so its wording
        // may change freely.
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->objectName(), u("ExternalDbError"));
        EXPECT_FALSE(menu->actions()[0]->text().isEmpty());
        EXPECT_FALSE(menu->actions()[0]->isCheckable());
    });
}

// --- table names -------------------------------------------------------------------------------------

// The store refuses table names that hold a double quote; names with
// blanks and apostrophes reach the statements quoted as identifiers.
TEST_F(GrfBrwActions, TableNameIsQuotedInTheStatements)
{
    TIdaError error;
    // The double quote is the character that closes a quoted identifier. A name without it can be
    // put between quotes as it stands, so refusing it at the opening covers the statements built
    // later.
    EXPECT_FALSE(TGrfFile::Open(GrfDb, u("Ma\"pa"), QString(), true, error));
    const QString name = u("Mapa 'A' (x)");
    // An ASSERT inside MakeFile returns only from that helper. The wrapper passes the failure on
    // and ends the test before it works with a file that was not made.
    ASSERT_NO_FATAL_FAILURE(MakeFile(3, name));
    DeleteOnRun();
    Sel()->Insert(P(1), 1);
    Sel()->Insert(P(2), 1);
    // The body takes the name through creating the copy, unchecking a row, deleting an object and
    // returning to the full table, since each of these may build a statement of its own.
    Browse(true, true, [&](TGrfBrw& f) {
        ASSERT_TRUE(f.SelectedOnly());
        EXPECT_EQ(f.windowTitle(), u("Grafický soubor - výběr - ") + name);
        EXPECT_EQ(Rows(f), (QList<TGrfIdt>{P(1), P(2)}));
        ClickBox(f, P(1));
        // The row leaves the copy only after pending work has run, so the rows are compared behind
        // Settle.
        Settle();
        EXPECT_EQ(Rows(f), QList<TGrfIdt>{P(2)});
        Focus(f, P(2));
        f.DbAction(dbaDelete)->trigger();
        // Row 2 was the last one in the copy, so its deletion must also end the mode.
        EXPECT_FALSE(f.SelectedOnly());
    });
    EXPECT_TRUE(Texts(dtERR).isEmpty()) << Texts(dtERR).join(u"|").toStdString();
    // The table is still there under its full name, blanks, apostrophes and brackets included.
    EXPECT_TRUE(Ida->TableExists(Session, GrfDb, name));
}

} // namespace

} // namespace grfbrwactionstest
