/*
 * Builds the print mode's tool bar and keeps its controls in step with the running TOmPrint. A
 * command looks the mode up through Running at the moment of use and calls its setters;
 * UpdateControls then reads the state back from the mode, so the mode decides what the bar shows.
 * FScale and FRotation hold the values shown while no mode runs; they are loaded from the
 * configuration and overwritten from the mode when there is one. The constructor makes the items,
 * and Activate later ties three of them to the application's commands through FBound and adds two
 * menu entries.
 */
#include "kernel/print/area/TbPrint.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MenuEdit.h"
#include "kernel/display/TbCutOut.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/print/area/OmPrint.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QToolBar>
#include <QWidgetAction>
#include <cmath>
#include <numbers>

namespace {

const QString ScaleHint = QStringLiteral("Tisk mapy v měřítku");

// Modes that lie on top of others and end before the print mode switches.
const TOperatingModeTypes StopModes{omGrfSelect, omZoom,  omMoveView,      omRotateView, omScaleView, omSkewView,
                                    omMeasureDistance, omIdent, omFollowContour, omGeodetic, omVideo, omStreetView};

// While one of these runs the print mode cannot start.
TOperatingModeTypes BlockingModes()
{
    TOperatingModeTypes m;
    // Takes the whole run of editing modes by value, so a mode placed between omEditPoint and
    // omEditGroup in the enumeration is blocked without a change here.
    for (int k = omEditPoint; k <= omEditGroup; ++k)
        m.Include(TOperatingModeType(k));
    // omSelectArea is among them, so the print button is disabled while the clip area is being
    // drawn.
    for (TOperatingModeType k :
         {omEquidistantLine, omIntersection, omInterpolation, omDropper, omCutOut, omGrfTran, omGrfAlign, omStnConnect,
          omAdrConnect, omRdnConnect, omLgtConnect, omGrfLabel, omCreateByStn, omConnect, omJumper, omContent,
          omQxuLap, omCollision, omSelectArea, omDbUpdate})
        m.Include(k);
    return m;
}

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

ITemplateMgrPtr Templates()
{
    // Null as soon as the map, the database tools or the template manager is missing; callers test
    // the result.
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetTemplate() : nullptr;
}

} // namespace

const QString TtbPrint::Category = QStringLiteral("Režimy\\Tisk");

TtbPrint::TtbPrint(QWidget* Owner) : TMapToolBar(Owner)
{
    // Makes a registered action, filed under Category in TBActions. TemplateBtn and the three mode
    // commands below are made with NewItem on the bar instead.
    const auto action = [this](const char* Name, const QString& Caption, const QString& Hint, int Img) {
        QAction* a = NewItem(TBActions, Name, Caption, Hint, Img);
        a->setProperty("Category", Category);
        return a;
    };
    A_Print = action("A_Print", QStringLiteral("Tisk"), QStringLiteral("Režim tiskového výstupu mapy"), Image);
    A_Print->setCheckable(true);
    // The check mark follows the mode, never the click.
    connect(A_Print, &QAction::triggered, this, [this] {
        // Qt has already flipped the check mark when this runs. If the mode change is refused,
        // UpdateControls sets the mark back to the real state.
        A_PrintExecute();
        UpdateControls();
    });
    A_PrintClipArea = action("A_PrintClipArea", QStringLiteral("Výřez z tiskové oblasti"),
                             QStringLiteral("Výřez z tiskové oblasti"), 116);
    A_PrintClipArea->setCheckable(true);
    connect(A_PrintClipArea, &QAction::triggered, this, [this] {
        A_PrintClipAreaExecute();
        UpdateControls();
    });
    A_PrintStretch = action("A_PrintStretch", QStringLiteral("Přizpůsobit měřítko tiskové oblasti"),
                            QStringLiteral("Přizpůsobit měřítko tiskové oblasti"), -1);
    A_PrintFloat = action("A_PrintFloat", QStringLiteral("Plovoucí stránka"),
                          QStringLiteral("Jedna (plovoucí) stránka v měřítku"), -1);
    A_PrintTiles = action("A_PrintTiles", QStringLiteral("Tisk více stránek"),
                          QStringLiteral("Více stránek jako dlaždice v měřítku"), -1);
    // The three are not in an exclusive group; UpdateControls sets each mark by comparing with the
    // mode's cut mode, so one at most is checked.
    for (QAction* a : {A_PrintStretch, A_PrintFloat, A_PrintTiles})
        a->setCheckable(true);
    connect(A_PrintStretch, &QAction::triggered, this, [this] {
        if (const auto mode = Running()) {
            mode->SetCutMode(pcmStretch);
            mode->RefreshTemplate();
        }
        UpdateControls();
    });
    connect(A_PrintFloat, &QAction::triggered, this, [this] {
        if (const auto mode = Running())
            mode->SetCutMode(pcmFloat);
        UpdateControls();
    });
    connect(A_PrintTiles, &QAction::triggered, this, [this] {
        if (const auto mode = Running())
            mode->SetCutMode(pcmTiles);
        UpdateControls();
    });

    A_PrintScale = action("A_PrintScale", QStringLiteral("Měřítko tisku"), QStringLiteral("Měřítko tisku"), -1);
    mnScale = new QMenu(ToolBar());
    mnScale->setObjectName(QStringLiteral("mnScale"));
    AddScaleItems(this, mnScale, ScaleItems, [this](int Scale) {
        // Stored also without a running mode, so the bar shows the choice; with a mode, the next
        // UpdateControls reads the value back from it.
        FScale = Scale;
        if (const auto mode = Running())
            mode->SetScale(Scale);
    });
    TBEditItem1 = AddMenuEdit(mnScale, "TBEditItem1", ScaleHint, ScaleEdit);
    // The text last placed in the box; it is handed to AcceptScaleEdit together with the edit, so
    // it starts equal to what the edit shows.
    FScaleText = QStringLiteral("0");
    ScaleEdit->setText(FScaleText);
    connect(ScaleEdit, &QLineEdit::editingFinished, this, [this] { ScaleEditAccept(); });

    A_PrintRotation =
        action("A_PrintRotation", QStringLiteral("Natočení tisku"), QStringLiteral("Natočení tisku"), -1);
    mnRotation = new QMenu(ToolBar());
    mnRotation->setObjectName(QStringLiteral("mnRotation"));
    AddTurnItems(this, mnRotation, R, [this](double Turn) {
        // Narrowed to float before it goes to the mode, so the bar and the mode hold the same
        // value.
        FRotation = float(Turn);
        if (const auto mode = Running())
            mode->SetRotation(FRotation);
    });
    TBEditItem2 =
        AddMenuEdit(mnRotation, "TBEditItem2", QStringLiteral("Natočit mapu podle zadaného úhlu"), RotationEdit);
    FRotationText = QStringLiteral("0");
    RotationEdit->setText(FRotationText);
    connect(RotationEdit, &QLineEdit::editingFinished, this, [this] { RotationEditAccept(); });

    TemplateBtn = NewItem(this, "TemplateBtn", QStringLiteral("Předloha"), QStringLiteral("Tisková předloha"), -1);
    mnTemplate = new QMenu(ToolBar());
    mnTemplate->setObjectName(QStringLiteral("mnTemplate"));
    // Filled at each opening, because the list of templates and the mode's own template can change
    // between two openings.
    connect(mnTemplate, &QMenu::aboutToShow, this, [this] { FillTemplateMenu(); });

    A_PrintPreview =
        action("A_PrintPreview", QStringLiteral("Tiskový náhled"), QStringLiteral("Tiskový náhled"), -1);
    connect(A_PrintPreview, &QAction::triggered, this, [] {
        if (const auto mode = Running())
            mode->Preview();
    });
    A_PrinterSetup =
        action("A_PrinterSetup", QStringLiteral("Nastavení tiskárny"), QStringLiteral("Nastavení tiskárny"), -1);
    connect(A_PrinterSetup, &QAction::triggered, this, [this] { A_PrinterSetupExecute(); });

    // Items, not registered actions: the application's commands take them
    // over when the bar activates.
    ClearBtn = NewItem(this, "ClearBtn", QStringLiteral("Nastavení tiskového výřezu podle pohledu"),
                       QStringLiteral("Nastavení tiskového výřezu podle pohledu"), 39);
    AcceptBtn = NewItem(this, "AcceptBtn", QStringLiteral("Tisk"), QStringLiteral("Tisk"), 1);
    CancelBtn = NewItem(this, "CancelBtn", QStringLiteral("Zrušit"), QStringLiteral("Zrušit tisk"), -1);
    // The order clear, accept, cancel matters: Activate fills FBound and UpdateControls reads it
    // by the same positions.
    ConnectModeCommandItems(this, {ClearBtn, AcceptBtn, CancelBtn}, FBound, omPrint);

    QToolBar* bar = ToolBar();
    bar->addAction(A_Print);
    bar->addSeparator();
    bar->addAction(A_PrintStretch);
    bar->addAction(A_PrintFloat);
    bar->addAction(A_PrintTiles);
    bar->addSeparator();
    bar->addAction(A_PrintScale);
    // Follows addAction, because the bar has no button for an action that has not been added yet.
    DropDownMenu(bar, A_PrintScale, mnScale);
    bar->addAction(A_PrintRotation);
    DropDownMenu(bar, A_PrintRotation, mnRotation);
    bar->addSeparator();
    bar->addAction(A_PrintClipArea);
    bar->addAction(ClearBtn);
    bar->addSeparator();
    bar->addAction(TemplateBtn);
    DropDownMenu(bar, TemplateBtn, mnTemplate);
    bar->addAction(A_PrintPreview);
    bar->addAction(A_PrinterSetup);
    bar->addSeparator();
    bar->addAction(AcceptBtn);
    bar->addAction(CancelBtn);
}

void TtbPrint::SetProperties()
{
    // The base class goes first, so the values set below are the ones that remain.
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Tiskový výstup mapy"));
    FDockPos = 0;
    FDockRow = 2;
    ImageIndex = Image;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omPrint};
    SetCfgFrame(QStringLiteral("Modes\\Print"));
}

void TtbPrint::Activate()
{
    TMapToolBar::Activate();
    IMapMainMenu* menu = MapMainMenu();
    // An entry is added just when the menu has none of that name, so a repeated activation does
    // not add it twice. A missing menu is passed over.
    if (const IMapMenuItemPtr system = menu ? menu->GetItem(QStringLiteral("SystemMnu")) : nullptr)
        if (!system->GetItem(QStringLiteral("PrinterSetup")))
            system->Add(mikItem, QStringLiteral("PrinterSetup"))->SetAction(A_PrinterSetup);
    if (const IMapMenuItemPtr modes = menu ? menu->GetItem(QStringLiteral("OperatingModesMnu")) : nullptr)
        if (!modes->GetItem(QStringLiteral("Print")))
            modes->Add(mikItem, QStringLiteral("Print"))->SetAction(A_Print);
    // The three arrays are parallel: item k takes command names[k] and text hints[k].
    const std::array<QAction*, 3> items = {ClearBtn, AcceptBtn, CancelBtn};
    const std::array<QString, 3> names = {QStringLiteral("A_ClearMode"), QStringLiteral("A_AcceptMode"),
                                          QStringLiteral("A_CancelMode")};
    const std::array<QString, 3> hints = {QStringLiteral("Nastavení tiskového výřezu podle pohledu"),
                                          QStringLiteral("Tisk"), QStringLiteral("Zrušit tisk")};
    for (size_t k = 0; k < items.size(); ++k) {
        // The application may not have the command. The entry is then null, the item keeps its own
        // icon, and UpdateControls lets the print mode alone decide whether it is enabled.
        FBound[k] = AppAction(names[k]);
        if (FBound[k])
            items[k]->setIcon(FBound[k]->icon());
        // Just the icon comes from the shared command; the texts stay those of printing, such as
        // "Tisk" for the general accept command.
        items[k]->setToolTip(hints[k]);
        items[k]->setStatusTip(hints[k]);
    }
}

void TtbPrint::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
    // Without a storage the scale and rotation keep their present values.
    if (!Cfg)
        return;
    // A missing entry gives 1 : 1000, and the next line a rotation of 0.
    FScale = Cfg->ReadFloat(Section, QStringLiteral("Scale"), 1000);
    FRotation = float(Cfg->ReadFloat(Section, QStringLiteral("Rotation"), 0));
}

// Null when the print mode is not running. Callers ask anew for each command instead of keeping
// the pointer, because the mode can end in between.
std::shared_ptr<TOmPrint> TtbPrint::Running()
{
    const IMapOMDPtr omd = Omd();
    return omd ? std::dynamic_pointer_cast<TOmPrint>(omd->GetRunningMode(omPrint)) : nullptr;
}

void TtbPrint::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapOMDPtr omd = Omd();
    // No printing without a map window or while the application is busy with a process.
    const bool usable = HasActiveMapWindow() && !IsAppState(asProcess);
    // True just while the print mode is the active one. With another mode lying over it the print
    // mode still runs, and the print button stays checked, but its settings are disabled.
    const bool printOnTop = omd && omd->ActiveMode() == omPrint;
    const std::array<QAction*, 3> items = {ClearBtn, AcceptBtn, CancelBtn};
    // A command without a bound application action counts as enabled.
    for (size_t k = 0; k < items.size(); ++k)
        items[k]->setEnabled(printOnTop && (!FBound[k] || FBound[k]->isEnabled()));
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    A_Print->setVisible(!gui || gui->GUIKind() == 0);
    // Walks the mode values 0 to 255 and stops at the first blocking mode that runs; one is
    // enough.
    bool blocked = false;
    if (omd)
        for (int k = 0; k < 256; ++k)
            if (BlockingModes().Contains(TOperatingModeType(k)) && omd->GetIsRunning(TOperatingModeType(k))) {
                blocked = true;
                break;
            }
    const bool running = omd && omd->GetIsRunning(omPrint);
    A_Print->setEnabled(usable && !blocked);
    A_Print->setChecked(running);
    SetItemImage(A_Print, running ? CheckedImage : Image);
    const std::shared_ptr<TOmPrint> mode = Running();
    // Includes the test for a mode, so the later use of mode behind "controls &&" is not reached
    // with a null pointer.
    const bool controls = usable && printOnTop && mode;
    for (QAction* a : {A_PrintStretch, A_PrintFloat, A_PrintTiles})
        a->setEnabled(controls);
    A_PrintStretch->setChecked(mode && mode->GetCutMode() == pcmStretch);
    A_PrintFloat->setChecked(mode && mode->GetCutMode() == pcmFloat);
    A_PrintTiles->setChecked(mode && mode->GetCutMode() == pcmTiles);
    // While the clip area is drawn, that mode is on top and controls is false. The button still
    // has to be enabled, because a second click is what ends the drawing.
    if (omd && omd->GetIsRunning(omSelectArea)) {
        A_PrintClipArea->setEnabled(true);
        A_PrintClipArea->setChecked(true);
        SetItemImage(A_PrintClipArea, 476);
    } else {
        A_PrintClipArea->setEnabled(controls);
        A_PrintClipArea->setChecked(false);
        SetItemImage(A_PrintClipArea, 116);
    }
    // Done before the captions below are made from the two fields. After the mode has ended they
    // keep its last values.
    if (mode) {
        FScale = mode->GetScale();
        FRotation = mode->GetRotation();
    }
    // In stretch mode the scale follows from the area and the page, so there is nothing to choose.
    A_PrintScale->setEnabled(controls && mode->GetCutMode() != pcmStretch);
    const QString scale = ScaleToStr(FScale);
    A_PrintScale->setText(scale);
    A_PrintScale->setToolTip(QStringLiteral("Tisknout v měřítku ") + scale);
    A_PrintScale->setStatusTip(A_PrintScale->toolTip());
    A_PrintRotation->setEnabled(controls);
    const QString rotation = FormatAngle(AngleFormat(), TtbCutOut::AngleDecimals(AngleFormat()), true,
                                         NormalizeAngle(FRotation));
    A_PrintRotation->setText(rotation);
    A_PrintRotation->setToolTip(QStringLiteral("Natočit tisk o ") + rotation);
    A_PrintRotation->setStatusTip(A_PrintRotation->toolTip());
    // A template with a name shows the name. Without one, an empty template reads as none and one
    // with content as modified. With no mode running the caption stays empty.
    QString caption;
    if (mode) {
        const TTemplateCfg t = mode->Template();
        caption = !t.Name.isEmpty()           ? t.Name
                  : mode->IsTemplateEmpty() ? QStringLiteral("Bez předlohy")
                                            : QStringLiteral("Upravená předloha");
    }
    TemplateBtn->setText(caption);
    TemplateBtn->setEnabled(controls);
    // Does not depend on the print mode, because the same action also serves the system menu.
    A_PrinterSetup->setEnabled(!IsAppState(asProcess));
    A_PrintPreview->setEnabled(controls);
}

// The angle itself is untouched; just its written form and the turn items change. FRotationText
// and the edit get the same new text, so the remembered text still matches what the box shows.
void TtbPrint::AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New)
{
    (void)Old;
    ShowTurnItems(R, New);
    FRotationText = FormatAngle(New, TtbCutOut::AngleDecimals(New), false, NormalizeAngle(FRotation));
    RotationEdit->setText(FRotationText);
}

void TtbPrint::A_PrintExecute()
{
    const IMapOMDPtr omd = Omd();
    // The modes lying on top are ended first, since ActiveMode below would otherwise report one of
    // them. If one refuses to end, nothing is switched.
    if (!omd || !omd->ModesDeactivate(StopModes))
        return;
    // Active, not merely running, decides: a print mode lying under another mode is asked to
    // activate again and is not ended.
    if (omd->ActiveMode() == omPrint)
        omd->ModeDeactivate(omPrint);
    else
        omd->ModeActivate(omPrint, dbaNone);
}

void TtbPrint::A_PrintClipAreaExecute()
{
    const IMapOMDPtr omd = Omd();
    if (!omd)
        return;
    // The second click on the button: it ends the drawing and starts nothing new.
    if (omd->GetIsRunning(omSelectArea)) {
        omd->ModeDeactivate(omSelectArea);
        return;
    }
    // Held weakly, because the callback stays with the editor and must not keep a print mode alive
    // that has ended meanwhile.
    const std::weak_ptr<TOmPrint> print = Running();
    if (print.expired())
        return;
    omd->ModeActivate(omSelectArea, dbaNone);
    // If the activation was refused there is no running mode, both casts give null, and the method
    // ends below.
    const IOperatingModePtr editor = omd->GetRunningMode(omSelectArea);
    const auto area = std::dynamic_pointer_cast<IOMEditArea>(editor);
    const auto edit = std::dynamic_pointer_cast<IOMEdit>(editor);
    if (!area || !edit)
        return;
    // A cancelled drawing, or a print mode gone in the meantime, changes nothing, so the earlier
    // clip area stays. An accepted polygon without elements removes the clip.
    edit->SetCallBack([print](TDBAction, bool Ok, const std::shared_ptr<IGrfObject>& Obj) {
        const std::shared_ptr<TOmPrint> mode = print.lock();
        if (!Ok || !mode)
            return;
        const auto polygon = std::dynamic_pointer_cast<IObjArea>(Obj);
        if (polygon && polygon->GetElementCount() > 0)
            mode->SetClipArea(std::dynamic_pointer_cast<IObjArea>(polygon->Duplicate()));
        else
            mode->SetClipArea(nullptr);
    });
    // One closed polygon handed back on accept, also when it was emptied.
    edit->SetAllowAcceptObject(true);
    edit->SetAllowEmpty(true);
    // The drawing starts from the present clip area, if there is one, so that it can be adjusted
    // instead of drawn again.
    if (const auto mode = print.lock(); mode && mode->GetClipArea())
        edit->SetGrfObject(mode->GetClipArea());
    if (const IMapWindowsPtr windows = Map && Map->GetGUI() ? Map->GetGUI()->GetMapWindows() : nullptr)
        windows->RedrawModes();
}

void TtbPrint::A_PrinterSetupExecute()
{
    TAplikRes* res = AplikRes();
    // A cancelled dialog ends here, before the template is refreshed.
    if (!res || TAplikRes::ExecDialog(*res->PrinterSetupDialog()) != QDialog::Accepted)
        return;
    // The page size comes from the printer's paper when the template has no map component, so a
    // new paper format can change the print area.
    if (const auto mode = Running())
        mode->RefreshTemplate();
}

void TtbPrint::ScaleEditAccept()
{
    // Runs on Enter and also when the box loses focus, as editingFinished does. Text that is not
    // accepted leaves the scale and the mode as they were.
    double value = 0;
    if (!AcceptScaleEdit(ScaleEdit, FScaleText, false, value))
        return;
    FScale = value;
    if (const auto mode = Running())
        mode->SetScale(value);
}

void TtbPrint::RotationEditAccept()
{
    double angle = 0;
    // The text is read in the application's present angle format, with the number of decimals that
    // the cut-out bar uses for it.
    if (!AcceptAngleEdit(RotationEdit, FRotationText, AngleFormat(), TtbCutOut::AngleDecimals(AngleFormat()), angle))
        return;
    FRotation = float(angle);
    if (const auto mode = Running())
        mode->SetRotation(FRotation);
}

void TtbPrint::FillTemplateMenu()
{
    // Deletes the entries of the last opening together with their connections, so templates do not
    // pile up in the menu.
    mnTemplate->clear();
    const std::shared_ptr<TOmPrint> mode = Running();
    const ITemplateMgrPtr templates = Templates();
    if (templates) {
        // Factory templates come first, then common, then private ones, with a separator after
        // each group, also an empty one. A name may occur in more than one group; the group
        // captured with it tells them apart.
        for (const TTemplateAccess access : {tacFactory, tacCommon, tacPrivate}) {
            QStringList names;
            templates->ListNames(tmPrintReport, QString(), access, names);
            const int image = access == tacFactory ? -1 : access == tacCommon ? 127 : 126;
            for (const QString& name : names) {
                QAction* a = mnTemplate->addAction(name);
                a->setProperty("Tag", int(access));
                SetItemImage(a, image);
                // Access and name are captured by value, because the loop variables are gone when
                // the entry is clicked.
                connect(a, &QAction::triggered, this, [access, name] {
                    // Manager and mode are looked up again at the click; the ones found while
                    // filling may no longer be there.
                    const ITemplateMgrPtr mgr = Templates();
                    const std::shared_ptr<TOmPrint> m = Running();
                    QString data;
                    // Read before the mode is tested, so a template that cannot be read is
                    // reported even when no mode runs.
                    if (!mgr || !mgr->Read(tmPrintReport, QString(), access, name, data)) {
                        // The name is escaped because the message is shown as rich text.
                        MessageError(QStringLiteral("Chyba při čtení šablony ") + name.toHtmlEscaped());
                        return;
                    }
                    if (m) {
                        TTemplateCfg t;
                        t.Make(access, name, data);
                        m->SetTemplate(t);
                    }
                });
            }
            mnTemplate->addSeparator();
        }
    }
    // Offered just when the running mode has a template to remove.
    if (mode && !mode->IsTemplateEmpty()) {
        QAction* a = mnTemplate->addAction(QStringLiteral("Bez předlohy"));
        SetItemImage(a, 39);
        connect(a, &QAction::triggered, this, [] {
            if (const auto m = Running()) {
                TTemplateCfg t;
                // The counterpart of the empty template: no name and no data, after which
                // UpdateControls shows the caption for none.
                t.Make(TTemplateAccess(0), QString(), QString());
                m->SetTemplate(t);
            }
        });
    }
    // Designing needs the user's right to print report templates, so without the right, or without
    // a template manager, the entry is left out.
    if (templates && templates->HasRight(tmPrintReport)) {
        QAction* a = mnTemplate->addAction(QStringLiteral("Úprava předlohy ..."));
        SetItemImage(a, 133);
        connect(a, &QAction::triggered, this, [] {
            if (const auto m = Running())
                m->DesignTemplate();
        });
    }
}
