/*
 * Takes a text from an editable combo box, records it in the history and hands it first to the
 * location search, then to the identification mode. The button and Enter both end in
 * A_FindExecute. The combo box's own item list is the only store of the history: History reads it
 * out, callers change the copy, and SetHistory writes it back whole. UpdateControls decides when
 * searching is possible, and the configuration methods carry the list and the edit text between
 * sessions.
 */
#include "kernel/app/TbFind.h"

#include "kernel/base/IdentModeIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/CfgStorage.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace {

// The image of the bar and of its action.
constexpr int cFindImage = 150;
// The width of the edit box and the least width of its list.
constexpr int cEditWidth = 100;

// The modes that give way to the search when they are the active one.
const TOperatingModeTypes& ViewModes()
{
    static const TOperatingModeTypes modes{omGrfSelect, omZoom,     omMoveView, omRotateView, omScaleView,
                                           omSkewView,  omGeodetic, omVideo,    omStreetView};
    return modes;
}

// The construction modes during which only the identification searches.
const TOperatingModeTypes& ConstructionModes()
{
    static const TOperatingModeTypes modes{omIntersection, omInterpolation, omMonitoring};
    return modes;
}

// The stored keys are "Count", then "Text0", "Text1" and so on for the history, and "Text" without
// a number for the edit box.
const QString cCount = QStringLiteral("Count");
const QString cText = QStringLiteral("Text");

} // namespace

const QString TTbFind::EmptyTextWarning = QStringLiteral("Není zadán text pro vyhledávání!");
const QString TTbFind::NotFoundText = QStringLiteral("Hledaný text „%1“ nebyl v mapových vrstvách nalezen.");

TTbFind::TTbFind(QWidget* Owner) : TMapToolBar(Owner)
{
    A_Find = new QAction(QStringLiteral("Vyhledat"), TBActions);
    A_Find->setObjectName(QStringLiteral("A_Find"));
    A_Find->setToolTip(QStringLiteral("Vyhledat text v mapě"));
    A_Find->setStatusTip(QStringLiteral("Vyhledat text v mapě"));
    A_Find->setProperty("Category", QStringLiteral("Režimy\\Vyhledat text, číslo"));
    A_Find->setProperty("GroupIndex", 1);
    SetActionImage(A_Find, cFindImage);
    connect(A_Find, &QAction::triggered, this, [this] { A_FindExecute(); });

    TBXLabelItem1 = new QLabel(QStringLiteral(" Vyhledat "));
    TBXLabelItem1->setObjectName(QStringLiteral("TBXLabelItem1"));
    ToolBar()->addWidget(TBXLabelItem1);

    TextEdi = new TcrComboBox;
    TextEdi->setObjectName(QStringLiteral("TextEdi"));
    TextEdi->setEditable(true);
    // The history is kept here, not by the box's own insertion.
    TextEdi->setInsertPolicy(QComboBox::NoInsert);
    // The whole history fits into the opened list without scrolling.
    TextEdi->setMaxVisibleItems(MaxHistory);
    TextEdi->setFixedWidth(cEditWidth);
    TextEdi->view()->setMinimumWidth(cEditWidth);
    // Completing from the history keeps the letter case the user typed.
    if (QCompleter* completer = TextEdi->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    TextEdi->setAccessibleName(QStringLiteral("Vyhledat "));
    const QString hint = QStringLiteral("Vyhledat text nebo číslo ve všech mapových vrstvách.\n"
                                        "Pro omezení výběru oddělte jednotlivé parametry čárkou.");
    TextEdi->setToolTip(hint);
    TextEdi->setStatusTip(hint);
    // Enter is taken from the line edit, so merely choosing a text from the list does not start a
    // search.
    connect(TextEdi->lineEdit(), &QLineEdit::returnPressed, this, [this] { TextEdiAcceptText(); });
    ToolBar()->addWidget(TextEdi);

    ToolBar()->addAction(A_Find);
    // The tool bar makes the button while adding the action, so it can be asked for only after
    // addAction.
    BtnGeodetic2 = qobject_cast<QToolButton*>(ToolBar()->widgetForAction(A_Find));
    if (BtnGeodetic2)
        BtnGeodetic2->setObjectName(QStringLiteral("BtnGeodetic2"));
}

QStringList TTbFind::History() const
{
    QStringList result;
    for (int i = 0; i < TextEdi->count(); ++i)
        result << TextEdi->itemText(i);
    return result;
}

QString TTbFind::Text() const { return TextEdi->currentText(); }

void TTbFind::SetText(const QString& Value) { TextEdi->setEditText(Value); }

// Callers pass at most MaxHistory texts; the limit is not checked here. The box's signals are
// blocked so that the refill does not look like the user's choice.
void TTbFind::SetHistory(const QStringList& Texts)
{
    // Filling the list would put its first text into the edit box.
    const QString text = Text();
    const QSignalBlocker block(TextEdi);
    TextEdi->clear();
    TextEdi->addItems(Texts);
    // Selecting no item also empties the edit box, so the saved text has to be put back after
    // this.
    TextEdi->setCurrentIndex(-1);
    TextEdi->setEditText(text);
}

void TTbFind::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Vyhledat text, číslo"));
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
    FDockPos = 2;
    FDockRow = 1;
    ImageIndex = cFindImage;
    DefaultVisible = true;
    SetCfgFrame(QStringLiteral("Modes\\Localization"));
}

// An active map window is the first condition; without a mode manager it is the only one. The
// product of the two sets is their intersection: with omMonitoring running the search is off, and
// it comes on again once omIdent runs too.
void TTbFind::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    bool enabled = windows && windows->GetActiveWindow();
    if (enabled)
        if (const IMapOMDPtr omd = Map->GetOMD()) {
            const bool constructing = !(omd->RunningModes() * ConstructionModes()).IsEmpty();
            enabled = !constructing || omd->GetIsRunning(omIdent);
        }
    TextEdi->setEnabled(enabled);
    A_Find->setEnabled(enabled);
    A_Find->setVisible(true);
}

void TTbFind::A_FindExecute()
{
    // Only the searched and recorded text is trimmed; the edit box keeps what was typed.
    const QString text = Text().trimmed();
    if (text.isEmpty()) {
        MessageWarning(EmptyTextWarning);
        return;
    }
    // An earlier entry that differs only in case is removed before the new one goes to the front,
    // so "k1" gives way to "K1" and the latest spelling stays. At most one text is added, so one
    // removal restores the limit: 20 texts and a new one make 21, and index 20, the oldest, goes.
    QStringList history = History();
    const auto same = std::find_if(history.begin(), history.end(), [&](const QString& s) {
        return s.compare(text, Qt::CaseInsensitive) == 0;
    });
    if (same != history.end())
        history.erase(same);
    history.prepend(text);
    if (history.size() > MaxHistory)
        history.removeAt(MaxHistory);
    SetHistory(history);

    // A point of the national grid or of WGS84 is shown at once; the view
    // modes may stay.
    if (const ILocalizationMgrPtr localization = Map ? Map->GetLocalization() : nullptr)
        if (localization->LocateText(text))
            return;
    // Without a mode manager, or when a view mode refuses to end, the search stops here with no
    // message of its own.
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd || !omd->ModesDeactivate(ViewModes()))
        return;
    // Activated also when the identification already runs beneath another mode, since the test is
    // for the active mode, not for a running one.
    if (omd->ActiveMode() != omIdent)
        omd->ModeActivate(omIdent, dbaNone);
    auto* ident = dynamic_cast<IOMIdent*>(omd->GetRunningMode(omIdent).get());
    // Null when the mode did not start or does not offer the search interface; nothing has been
    // searched then, so no "not found" message is shown.
    if (!ident)
        return;
    ident->FindText(text);
    // An empty list alone would look like a search that did not run.
    if (ident->ObjCount() == 0)
        MessageInfo(NotFoundText.arg(text));
}

void TTbFind::TextEdiAcceptText() { A_FindExecute(); }

// The stored texts go behind those already in the box, and the joined list is cut to MaxHistory: 5
// present and 20 stored make 25, of which the last 5 stored ones drop out. A stored count of -3 is
// read as 0 and one of 500 as 20.
void TTbFind::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    // A damaged count builds no more texts than the history keeps.
    const int count = std::clamp(Cfg->ReadInteger(Section, cCount, 0), 0, MaxHistory);
    QStringList history = History();
    for (int i = 0; i < count; ++i)
        history << Cfg->ReadString(Section, cText + QString::number(i), QString());
    SetHistory(history.mid(0, MaxHistory));
    SetText(Cfg->ReadString(Section, cText, QString()));
}

void TTbFind::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    const QStringList history = History();
    // Loading reads only the numbers below this count, so it has to match the texts written after
    // it.
    Cfg->WriteInteger(Section, cCount, int(history.size()));
    for (int i = 0; i < history.size(); ++i)
        Cfg->WriteString(Section, cText + QString::number(i), history.at(i));
    // The edit text is stored apart from the history, so a text typed but not yet searched also
    // comes back.
    Cfg->WriteString(Section, cText, Text());
}
