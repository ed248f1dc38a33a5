// The preset creation tool bar in the real GUI registry over the graphic-
// file layer and its active file ROADS of a real store, with the
// application's levels, a dispatcher that writes down what it is asked and
// the layer's creations written down: the items built from a template
// (groups, separators, modes the active file refuses, icons and kind
// images), the display options, the template submenu and the configuration,
// the clicks that start a creation and those that must not, and the editor
// run from the bar.
#include "PresetWorld.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/attributes/PresetItems.h"
#include "kernel/attributes/TbPresetCreate.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjectFactory.h"

#include <QBuffer>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tbpresetcreatetest {

using namespace presetworld;

// A 48 x 48 PNG icon.
IGdiPicturePtr BigIcon()
{
    // The side of 48 is larger than the 32 the bar draws, so the icon has to be scaled down. The
    // picture is loaded from encoded PNG bytes, not handed over as an image.
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    auto picture = std::make_shared<TGdiPicture>();
    picture->LoadFromBytes(png.data());
    return picture;
}

// The fixture keeps the bar and the lookups by caption. Tests fill the bar through UseSample,
// trigger an action and then read what Omd, Grf and the storage were asked to do.
class PresetBar : public PresetWorld
{
public:
    void SetUp() override
    {
        PresetWorld::SetUp();
        if (HasFatalFailure())
            return;
        // The editor is a static function object that tests replace, so the previous one is kept
        // here.
        FOldEditor = TTbPresetCreate::ExecuteEditor;
        TTbPresetCreate::Register();
        QVariantMap params;
        ASSERT_TRUE(RunClassCreator(u("TTbPresetCreate"), params, u("test")));
        // A second run has to succeed with the bar already registered.
        ASSERT_TRUE(RunClassCreator(u("TTbPresetCreate"), params, u("test")));
        Bar = qobject_cast<TTbPresetCreate*>(Gui->FindToolBar(TTbPresetCreate::staticMetaObject));
        ASSERT_TRUE(Bar);
        PutLevels({}, {{5, u("Silnice")}, {7, u("Zeleň")}});
        // Level 5 takes lines and areas; level 7 the application does not
        // describe (every kind).
        SectionsApp->Levels = {AppLevel(5, {2, 3}, {dbaCreate, dbaCreateByStn, dbaPresetCreate})};
    }
    void TearDown() override
    {
        // The replacements capture local variables of a test by reference, so they must not stay
        // in place after it.
        TTbPresetCreate::ExecuteEditor = FOldEditor;
        RegisterClassCreator(u("TTbPresetCreate"), nullptr);
        PresetWorld::TearDown();
    }
    // A group "Silnice" of a separator, "Dálnice" (a line of level 5,
    // colour 4) and "Chybí" (a line of level 9, missing in ROADS); "Bod" (a
    // point on level 5, which takes none); "Park" (an area of level 7 with a
    // 48 x 48 icon); "Podél ulic" (a text of level 7 along the streets);
    // "Prázdný" (a mode without object).
    static TPresetItems Sample()
    {
        // The arguments of Mode are the caption, the kind and the level. Each entry stands for one
        // outcome: allowed, level missing, kind refused, level not described, creation along the
        // streets, and nothing to create.
        TPresetItemPtr group = TPresetItem::NewGroup();
        group->Caption = u("Silnice");
        group->Children << TPresetItem::NewSeparator();
        TPresetItemPtr motorway = Mode("Dálnice", 2, 5);
        // Colour 4 is followed later into the object prepared for the creation, to show that
        // attributes of the template arrive there.
        motorway->GrfObject->SetAttributeByKind(akLineColor, 4);
        group->Children << motorway << Mode("Chybí", 2, 9);
        TPresetItemPtr park = Mode("Park", 3, 7);
        park->Glyph = BigIcon();
        return {group, Mode("Bod", 1, 5), park, Mode("Podél ulic", 4, 7, pctByStreetNetwork), Mode("Prázdný", 0, 0)};
    }
    // Puts the sample into a private template and builds the actions from it. Actions are looked
    // up after this call, since the rebuild makes the items anew.
    void UseSample(const QString& Name = QString())
    {
        TTemplateCfg t;
        t.Make(tacPrivate, Name, Data(Sample()));
        Bar->SetTemplate(t);
        Bar->RebuildPresetToolBar();
    }
    // Compares the whole caption and gives the first match, or null. The template submenu is among
    // the items, so its name can match as well.
    QAction* Top(const QString& Caption) const
    {
        for (QAction* a : Bar->TopItems())
            if (a->text() == Caption)
                return a;
        return nullptr;
    }
    // Searches the menu of the group "Silnice" and no other; null means that the group, its menu
    // or the caption was not found.
    QAction* InGroup(const QString& Caption) const
    {
        QAction* group = Top(u("Silnice"));
        if (!group || !group->menu())
            return nullptr;
        for (QAction* a : group->menu()->actions())
            if (a->text() == Caption)
                return a;
        return nullptr;
    }
    // The bar's top-level items: "|" a separator, else the caption.
    QStringList TopLines() const
    {
        // A trailing " >" marks an item with a submenu, so the group and the template submenu can
        // be told from plain modes.
        QStringList out;
        for (QAction* a : Bar->TopItems())
            out << (a->isSeparator() ? u("|") : a->text() + (a->menu() ? u(" >") : QString()));
        return out;
    }
    // The keys written under the creation attributes' section.
    QStringList CreationKeys() const
    {
        // Used to prove that a refused or a different kind of creation left no attributes behind;
        // names outside the section are passed over.
        QStringList out;
        for (int i = 0; i < Storage()->GetCount(); ++i)
            if (Storage()->GetNames(i).startsWith(u("GrfCreationAttribs")))
                out << Storage()->GetNames(i);
        return out;
    }
    // The caption is stored in an encoded form, so it is decoded before it can be compared with
    // text such as "Dálnice".
    QString LastPresetCaption() const
    {
        return DecodeTextToUniStr(Storage()->ReadString(u("GrfCreationAttribs\\Map"), u("LastPresetCaption"), QString()));
    }

    TTbPresetCreate* Bar = nullptr;

private:
    std::function<bool(TTemplateCfg&)> FOldEditor;
};

TEST_F(PresetBar, ItemsOfATemplateWithTheHintsOfModesTheActiveFileRefuses)
{
    Start();
    UseSample(u("Silnice a parky"));
    // The template's order is kept; the separator and the submenu with the template's name are
    // added behind the five items.
    EXPECT_EQ(TopLines(), (QStringList{u("Silnice >"), u("Bod"), u("Park"), u("Podél ulic"), u("Prázdný"), u("|"),
                                       u("Silnice a parky >")}));
    QAction* group = Top(u("Silnice"));
    ASSERT_TRUE(group && group->menu());
    ASSERT_EQ(group->menu()->actions().size(), 3);
    EXPECT_TRUE(group->menu()->actions()[0]->isSeparator());
    EXPECT_EQ(group->property("ImageIndex").toInt(), 461);

    QAction* motorway = InGroup(u("Dálnice"));
    ASSERT_TRUE(motorway);
    EXPECT_TRUE(motorway->isEnabled());
    EXPECT_TRUE(motorway->isCheckable());
    // An enabled mode has a plain hint with its lines parted by a carriage return. The refused
    // modes below carry markup instead, with the reason in front.
    EXPECT_EQ(motorway->toolTip(), u("Název: Dálnice\rDruh: Linie\rVrstva: 5"));
    EXPECT_EQ(motorway->property("ImageIndex").toInt(), 166);
    // The index counts the separator too: it has 0 in the group, so "Dálnice" has 1.
    EXPECT_EQ(motorway->property("Tag").toInt(), 1);
    QAction* missing = InGroup(u("Chybí"));
    ASSERT_TRUE(missing);
    // ROADS has levels 5 and 7, so a mode on level 9 is refused before its kind matters.
    EXPECT_FALSE(missing->isEnabled());
    EXPECT_EQ(HintMarkup(*missing), u("%LOGTEXT:Vrstva č. 9 neexistuje ve vybraném aktivním souboru!\\"
                                    "Název: Chybí<BR>Druh: Linie<BR>Vrstva: 9"));
    QAction* point = Top(u("Bod"));
    // Level 5 exists but takes the kinds 2 and 3, and a point is kind 1, so the reason names the
    // kind.
    EXPECT_FALSE(point->isEnabled());
    EXPECT_EQ(HintMarkup(*point), u("%LOGTEXT:Vrstva č. 5 nedovoluje tvorbu objektu druhu Bod!\\"
                                  "Název: Bod<BR>Druh: Bod<BR>Vrstva: 5"));
    // A text is kind 4. The application does not describe level 7, so nothing there speaks against
    // it.
    EXPECT_TRUE(Top(u("Podél ulic"))->isEnabled());
    // A mode without object has nothing to create.
    EXPECT_FALSE(Top(u("Prázdný"))->isEnabled());
    // The 48 x 48 icon is drawn at 32 x 32; the document holds it so.
    QAction* park = Top(u("Park"));
    EXPECT_TRUE(park->isEnabled());
    EXPECT_EQ(park->icon().availableSizes(), QList<QSize>{QSize(32, 32)});
    // The node belongs to the bar's own document, whose glyph is Base64 text; decoding it shows
    // that the smaller picture was written back.
    const IXmlNodePtr parkNode = Bar->FindPresetNode(park);
    ASSERT_TRUE(parkNode);
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(parkNode->ReadStr(u("glyph"), 0, QString()).toLatin1())).size(),
              QSize(32, 32));
    // FindPresetNode follows the indexes down into the group.
    EXPECT_EQ(Bar->FindPresetNode(missing)->ReadStr(u("caption"), 0, QString()), u("Chybí"));
}

TEST_F(PresetBar, ModeCaptionsShowOnAllTopLevelItemsAtOnce)
{
    Start();
    UseSample();
    // The widget is looked up anew for each question. An item without a tool button gives a style
    // that none of the checks expects, so it fails visibly.
    const auto style = [this](const QString& Caption) {
        auto* b = qobject_cast<QToolButton*>(Bar->ToolBar()->widgetForAction(Top(Caption)));
        return b ? b->toolButtonStyle() : Qt::ToolButtonFollowStyle;
    };
    EXPECT_EQ(style(u("Bod")), Qt::ToolButtonIconOnly);
    EXPECT_EQ(style(u("Silnice")), Qt::ToolButtonIconOnly);
    // The option takes effect at once on modes and groups alike, without a rebuild.
    Bar->mniVisibleModeCaption->setChecked(true);
    EXPECT_EQ(style(u("Bod")), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(style(u("Silnice")), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(style(u("Park")), Qt::ToolButtonTextBesideIcon);
    // This option hides the template submenu at the end of the bar and not the modes.
    Bar->mniVisibleSettingItem->setChecked(false);
    EXPECT_FALSE(Bar->TemplateItem()->isVisible());
}

TEST_F(PresetBar, AnEmptyTemplateStillShowsTheSeparatorAndTheUnnamedSubmenu)
{
    Start();
    Bar->SetTemplate(TTemplateCfg());
    Bar->RebuildPresetToolBar();
    // With no items there are just the two closing entries, and a template without a name gets a
    // substitute caption.
    EXPECT_EQ(TopLines(), (QStringList{u("|"), u("Bez názvu >")}));
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Přednastavená tvorba"));
    EXPECT_EQ(Bar->ImageIndex, 244);
}

TEST_F(PresetBar, TheTemplateSubmenuListsCommonAndPrivateTemplatesAndOneIsChosen)
{
    // One common and one private template go into the service. The bar itself holds "Vzor", which
    // is not stored there, so it appears in the edit line but not in the list.
    PresetTools->Templates->Write(tmPresetCreate, QString(), tacCommon, u("Silnice"), Data({Mode("Okresní", 2, 5)}),
                                  false);
    PresetTools->Templates->Write(tmPresetCreate, QString(), tacPrivate, u("Moje"), Data({Mode("Louka", 3, 7)}), false);
    Start();
    UseSample(u("Vzor"));
    QMenu menu;
    Bar->TemplateMenuPopup(&menu);
    QStringList lines;
    for (QAction* a : menu.actions())
        lines << (a->isSeparator() ? u("-") : a->text() + QStringLiteral(" ") + a->property("ImageIndex").toString());
    // Common templates come first, then private ones, each part closed by a separator. The edit
    // line has no image, which leaves the space at its end.
    EXPECT_EQ(lines, (QStringList{u("Silnice 127"), u("-"), u("Moje 126"), u("-"), u("Upravit šablonu Vzor ... ")}));
    // Index 1 is the separator, so index 2 is the private "Moje". Choosing it loads the template
    // and rebuilds the bar.
    menu.actions()[2]->trigger();
    EXPECT_EQ(Bar->Template().Name, u("Moje"));
    EXPECT_EQ(Bar->Template().Access, tacPrivate);
    EXPECT_EQ(TopLines(), (QStringList{u("Louka"), u("|"), u("Moje >")}));
    // A template the service cannot read leaves everything as it was.
    QAction gone(u("Nikde"));
    gone.setProperty("Tag", int(tacCommon));
    Bar->TemplateClick(&gone);
    EXPECT_EQ(Bar->Template().Name, u("Moje"));
    EXPECT_EQ(TopLines(), (QStringList{u("Louka"), u("|"), u("Moje >")}));
}

TEST_F(PresetBar, TheConfigurationKeepsTheOptionsAndReadsACommonTemplateAnew)
{
    PresetTools->Templates->Write(tmPresetCreate, QString(), tacCommon, u("Silnice"), Data({Mode("Okresní", 2, 5)}),
                                  false);
    Start();
    TTemplateCfg common;
    common.Make(tacCommon, u("Silnice"), Data({Mode("Okresní", 2, 5)}));
    // The template held by the bar equals the stored one at first, so the difference below comes
    // from the later write alone.
    Bar->SetTemplate(common);
    Bar->mniVisibleModeCaption->setChecked(true);
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    Bar->SaveConfiguration(cfg, u("Bar"));
    EXPECT_TRUE(cfg->ReadBoolean(u("Bar"), u("VisibleModeCaption"), false));
    EXPECT_TRUE(cfg->ReadBoolean(u("Bar"), u("VisibleSettingItem"), false));
    // The common template changes in the service meanwhile.
    PresetTools->Templates->Write(tmPresetCreate, QString(), tacCommon, u("Silnice"), Data({Mode("Krajská", 2, 5)}),
                                  false);
    // Turned off so that the load has something to restore.
    Bar->mniVisibleModeCaption->setChecked(false);
    Bar->LoadConfiguration(cfg, u("Bar"));
    EXPECT_TRUE(Bar->mniVisibleModeCaption->isChecked());
    EXPECT_EQ(Bar->Template().Name, u("Silnice"));
    EXPECT_EQ(Bar->Template().Access, tacCommon);
    // The items are built explicitly after the load, before they are compared.
    Bar->RebuildPresetToolBar();
    EXPECT_EQ(TopLines(), (QStringList{u("Krajská"), u("|"), u("Silnice >")}));
}

TEST_F(PresetBar, ALineModeEndsTheViewModesWritesTheKeysAndStartsThePresetCreation)
{
    Start();
    UseSample();
    // A view mode is under way, so the click has to end it before anything is started; the log
    // shows a single request for that.
    Omd->Running = {omZoom};
    Omd->Active = omZoom;
    QAction* motorway = InGroup(u("Dálnice"));
    motorway->trigger();
    EXPECT_EQ(Omd->Log, QStringList{u("ModesDeactivate")});
    EXPECT_TRUE(motorway->isChecked());
    // The layer only notes the call, so the test sees which creation was asked for without a real
    // mode starting.
    EXPECT_EQ(Grf->Calls, QStringList{u("layer GrfCreation ") + QString::number(int(dbaPresetCreate))});
    EXPECT_EQ(Cfg->GetActiveKind(), 2);
    EXPECT_EQ(Cfg->GetActiveLevel(), 5);
    EXPECT_EQ(LastPresetCaption(), u("Dálnice"));
    // The fallback of -1 is not a kind of the sample, so reading 2 proves that the key was
    // written.
    EXPECT_EQ(Storage()->ReadInteger(u("GrfCreationAttribs\\Map"), u("LastKind"), -1), 2);
    // The application's preparation of the new object finds them.
    const auto app = std::make_shared<TGrfAppInterface>();
    const IGrfObjectPtr created = app->ObjectForCreation(dbaPresetCreate, 2, 5);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetAttributeByKind(akLineColor).toInt(), 4);
    EXPECT_EQ(created->GetAppData(u("PresetCreation")), u("Dálnice"));
}

// The bar starts another command for this mode and leaves the object's attributes out; the active
// kind and level are still set, to 4 and 7.
TEST_F(PresetBar, CreationAlongTheStreetsWritesOnlyTheCaption)
{
    Start();
    UseSample();
    Top(u("Podél ulic"))->trigger();
    EXPECT_EQ(Grf->Calls, QStringList{u("layer CreationByStn")});
    EXPECT_EQ(LastPresetCaption(), u("Podél ulic"));
    // Getting the fallback back shows that no kind was stored, and the loop below allows no key
    // besides the caption.
    EXPECT_EQ(Storage()->ReadInteger(u("GrfCreationAttribs\\Map"), u("LastKind"), -1), -1);
    for (const QString& key : CreationKeys())
        EXPECT_TRUE(key.contains(u("LastPresetCaption"))) << key.toStdString();
    EXPECT_EQ(Cfg->GetActiveKind(), 4);
    EXPECT_EQ(Cfg->GetActiveLevel(), 7);
}

TEST_F(PresetBar, ACheckedButtonClickedAgainEndsTheCreationAndStartsNothing)
{
    Start();
    UseSample();
    QAction* park = Top(u("Park"));
    park->trigger();
    ASSERT_EQ(Grf->Calls.size(), 1);
    ASSERT_TRUE(park->isChecked());
    // The creation runs as the area editing.
    Omd->Running = {omEditArea};
    Omd->Active = omEditArea;
    // The check has to survive this pass while the mode of the creation runs.
    Idle();
    EXPECT_TRUE(park->isChecked());
    // The button was checked, so this click means the end: the area editing is switched off and
    // the number of calls to the layer stays at one.
    park->trigger();
    EXPECT_TRUE(Omd->Log.contains(u("ModeDeactivate ") + QString::number(int(omEditArea))));
    EXPECT_FALSE(park->isChecked());
    EXPECT_EQ(Grf->Calls.size(), 1);
}

TEST_F(PresetBar, ARefusedEndOfTheRunningModesChangesNothing)
{
    Start();
    UseSample();
    // The dispatcher now refuses to end the view modes. Qt checks the action on the click, so the
    // bar has to take the check back when it gives up.
    Omd->RefuseViews = true;
    QAction* motorway = InGroup(u("Dálnice"));
    motorway->trigger();
    EXPECT_FALSE(motorway->isChecked());
    EXPECT_TRUE(Grf->Calls.isEmpty());
    // The keys are not written before the modes have ended, so a refusal leaves the storage
    // untouched.
    EXPECT_TRUE(CreationKeys().isEmpty());
    // An editing mode that will not end stops it too.
    Omd->RefuseViews = false;
    // The views can now be ended but the text editing stays active, which must stop the creation
    // in the same way.
    Omd->KeepActive = true;
    Omd->Running = {omEditText};
    Omd->Active = omEditText;
    motorway->trigger();
    EXPECT_FALSE(motorway->isChecked());
    EXPECT_TRUE(Grf->Calls.isEmpty());
}

TEST_F(PresetBar, AModeInsideAGroupIsUncheckedOnceItsCreationEnds)
{
    Start();
    UseSample();
    QAction* motorway = InGroup(u("Dálnice"));
    motorway->trigger();
    Omd->Running = {omEditLine};
    Omd->Active = omEditLine;
    // While the line editing runs the check stays, although the action sits in a group's menu and
    // not on the bar itself.
    Idle();
    EXPECT_TRUE(motorway->isChecked());
    Omd->Running = {};
    Omd->Active = omNone;
    // With no mode left the check is removed in the group as well. If it stayed, the next click
    // would be taken as the end of a creation.
    Idle();
    EXPECT_FALSE(motorway->isChecked());
    // Its next click starts the creation again.
    motorway->trigger();
    EXPECT_TRUE(motorway->isChecked());
    // Two calls, one for each click, show that the second click really began anew.
    EXPECT_EQ(Grf->Calls.size(), 2);
}

TEST_F(PresetBar, AModeThatKeepsTheKindAndLevelStartsNoCreationOfAnotherKind)
{
    Start();
    UseSample();
    Cfg->SetActiveLevel(7);
    Cfg->SetActiveKind(1);
    // A text is placed beneath another mode: the configuration keeps its values.
    Omd->Running = {omEditLine};
    Omd->Active = omNone;
    QAction* motorway = InGroup(u("Dálnice"));
    motorway->trigger();
    // The kind stays at 1 instead of the line's 2. The creation must not start with values other
    // than those of the mode, so the click ends with the message, without a check, a call or a
    // key.
    EXPECT_EQ(Cfg->GetActiveKind(), 1);
    EXPECT_TRUE(Messages.contains(u("Aktivní druh nelze měnit během režimu Editace linie!")))
        << Messages.join(u("|")).toStdString();
    EXPECT_FALSE(motorway->isChecked());
    EXPECT_TRUE(Grf->Calls.isEmpty());
    EXPECT_TRUE(CreationKeys().isEmpty());
}

TEST_F(PresetBar, TheEditActionRunsTheEditorAndRebuildsAfterOk)
{
    Start();
    UseSample(u("Vzor"));
    int runs = 0;
    // The replacement gets the template in and out by reference. It refuses any other than "Vzor",
    // so the bar has to pass its current one; true stands for OK and makes the bar take over the
    // changed template.
    TTbPresetCreate::ExecuteEditor = [&runs](TTemplateCfg& T) {
        ++runs;
        if (T.Name != u("Vzor"))
            return false;
        T.Make(tacCommon, u("Nová"), Data({Mode("Chodník", 2, 5)}));
        return true;
    };
    // The action is enabled through this pass, and it has to be enabled before it is triggered.
    Idle();
    ASSERT_TRUE(Bar->actPresetCreateSetting->isEnabled());
    Bar->actPresetCreateSetting->trigger();
    EXPECT_EQ(runs, 1);
    // The running modes are asked to end for the editor as they are for a creation.
    EXPECT_TRUE(Omd->Log.contains(u("ModesDeactivate")));
    EXPECT_EQ(TopLines(), (QStringList{u("Chodník"), u("|"), u("Nová >")}));
    // Cancelled: nothing changes.
    TTbPresetCreate::ExecuteEditor = [&runs](TTemplateCfg&) {
        ++runs;
        // The template is left alone and false is returned, so the bar has to keep "Nová".
        return false;
    };
    Bar->actPresetCreateSetting->trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Bar->Template().Name, u("Nová"));
    // The command sits in the settings menu.
    const IMapMenuItemPtr item = MapMainMenu()->GetItem(u("SettingsMnu"))->GetItem(u("PresetCreationSetting"));
    ASSERT_TRUE(item);
    // The menu uses the bar's own action, so its enabling and visibility hold in both places.
    EXPECT_EQ(item->Action(), Bar->actPresetCreateSetting);
}

TEST_F(PresetBar, WithoutTheRightTheEditActionIsHidden)
{
    Start();
    // The right is withdrawn after Start; RefreshRights hands the new state over, and the checks
    // follow after an Idle.
    Rights->All = false;
    Bar->RefreshRights(Rights);
    Idle();
    EXPECT_FALSE(Bar->actPresetCreateSetting->isVisible());
    EXPECT_FALSE(Bar->actPresetCreateSetting->isEnabled());
    // The path must be the one the bar asks for; the same path appears in the line it registers
    // below.
    Rights->Granted.insert(u("Settings\\PresetCreate"));
    Bar->RefreshRights(Rights);
    Idle();
    EXPECT_TRUE(Bar->actPresetCreateSetting->isVisible());
    EXPECT_TRUE(Bar->actPresetCreateSetting->isEnabled());
    auto recorder = std::make_shared<grfactions_world::TRightsRecorder>();
    // The recorder keeps each registered right as a line, here the path, the number and the
    // caption shown to the user, parted by semicolons.
    Bar->RegisterRights(recorder);
    EXPECT_TRUE(recorder->Lines.contains(u("Settings\\PresetCreate;1;Nastavení\\Přednastavená tvorba")))
        << recorder->Lines.join(u("|")).toStdString();
}

} // namespace tbpresetcreatetest
