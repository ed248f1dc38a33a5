/*
 * Lists the crossings of one street in the order they follow along it and lets the user look one
 * up or pick it. The street's number is put into the form before it is shown; showEvent then calls
 * FormShow, which reads the name and has fillList order the sections, derive the crossings and
 * write the lines. KrizList, CislaKrList and FInfo run in parallel, so a row number is valid in
 * all three and they must be filled together. Typed letters search the street names in the lines,
 * and a small hint window shows the arms of the selected crossing.
 */
#include "kernel/layers/streets/gui/CrossingStreetDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StartupChecks.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A fixed pitch keeps the right-aligned numbers and the names after them in straight columns.
const QString cListFont = QStringLiteral("Courier New");
// The arms' hint is never wider than this.
constexpr int cHintWidth = 300;
// The hint's distance right of the info button and below the list.
constexpr int cHintGapX = 5;
constexpr int cHintGapY = 20;

bool HasCrossing(const TStreetLap& Lap, int32_t Crossing)
{
    return Lap.Crossing1 == Crossing || Lap.Crossing2 == Crossing;
}

// Whether one of the pair's crossings occurs in no other remaining pair.
bool HasFreeEnd(const QList<TStreetLap>& Pairs, qsizetype Index)
{
    for (const int32_t end : {Pairs[Index].Crossing1, Pairs[Index].Crossing2}) {
        // With the pairs 1-2 and 2-3, crossing 1 occurs in the first pair alone, so that pair has
        // a free end. The pair itself is left out of the comparison, so a last remaining pair has
        // one too.
        bool other = false;
        for (qsizetype j = 0; j < Pairs.size() && !other; ++j)
            other = j != Index && HasCrossing(Pairs[j], end);
        if (!other)
            return true;
    }
    return false;
}

// Gives the index of the first pair touching the crossing, or -1 when none does, an empty list
// included.
qsizetype FirstWith(const QList<TStreetLap>& Pairs, int32_t Crossing)
{
    for (qsizetype i = 0; i < Pairs.size(); ++i)
        if (HasCrossing(Pairs[i], Crossing))
            return i;
    return -1;
}

void Turn(TStreetLap& Lap) { std::swap(Lap.Crossing1, Lap.Crossing2); }

} // namespace

TCrossingStreetDlg::TCrossingStreetDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("CrossingStreetDlg"));
    FormStorage.Section = objectName();
    FCaption = QStringLiteral("Křižovatky ulice :");
    setWindowTitle(FCaption);

    KrizList = new QListWidget(this);
    KrizList->setObjectName(QStringLiteral("KrizList"));
    // A missing fixed-pitch font is replaced for the run, never installed.
    InstallMissingFonts(cListFont);
    QFont font(cListFont);
    font.setStyleHint(QFont::TypeWriter);
    KrizList->setFont(font);
    // Long lines scroll sideways.
    KrizList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    KrizList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    KrizList->installEventFilter(this);
    KrizList->viewport()->installEventFilter(this);
    connect(KrizList, &QListWidget::currentRowChanged, this, [this] { KrizListClick(); });
    // A click on the row that is already current changes no row, so currentRowChanged alone would
    // miss it. A click on another row runs the handler twice.
    connect(KrizList, &QListWidget::clicked, this, [this] { KrizListClick(); });

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    // Without tracking, move events come only while a button is held, and the hint would not close
    // when the pointer merely passes over the panel.
    BottomPanel->setMouseTracking(true);
    BottomPanel->installEventFilter(this);
    NavratBtn = new QPushButton(QStringLiteral("Návrat"), BottomPanel);
    NavratBtn->setObjectName(QStringLiteral("NavratBtn"));
    OkBtn = new QPushButton(QStringLiteral("Vyhledat"), BottomPanel);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    InfoBtn = new QPushButton(BottomPanel);
    InfoBtn->setObjectName(QStringLiteral("InfoBtn"));
    InfoBtn->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    ShowBtn = new QPushButton(BottomPanel);
    ShowBtn->setObjectName(QStringLiteral("ShowBtn"));
    ShowBtn->setToolTip(QStringLiteral("Zobrazit záznam křižovatky"));
    SetButtonImage(ShowBtn, netnames::ShowImage);
    connect(NavratBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(InfoBtn, &QPushButton::clicked, this, [this] { InfoBtnClick(); });
    connect(ShowBtn, &QPushButton::clicked, this, [this] { ShowBtnClick(); });
    auto* buttons = new QHBoxLayout(BottomPanel);
    buttons->addWidget(InfoBtn);
    buttons->addWidget(ShowBtn);
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(NavratBtn);

    auto* main = new QVBoxLayout(this);
    main->addWidget(KrizList, 1);
    main->addWidget(BottomPanel);
    resize(520, 400);
}

TCrossingStreetDlg::~TCrossingStreetDlg() = default;

// ---------------------------------------------------------------- class operations

void TCrossingStreetDlg::Execute(int32_t StrNum)
{
    // Without the network layer no form is built.
    if (!StnLayer())
        return;
    ExecuteWith<TCrossingStreetDlg>(
        [&](TCrossingStreetDlg& Form) {
            Form.FStrNum = StrNum;
            // Plain browsing has nothing to confirm, so the confirming button is hidden.
            Form.OkBtn->setVisible(false);
        },
        [](TCrossingStreetDlg&) {});
}

bool TCrossingStreetDlg::Select(int32_t StrNum, int32_t& Crossing)
{
    if (!StnLayer())
        return false;
    // The first function sets the street before the form is shown, because fillList depends on it;
    // the second takes the answer while the form still exists. Without the layer, Crossing is left
    // untouched.
    return ExecuteWith<TCrossingStreetDlg>([&](TCrossingStreetDlg& Form) { Form.FStrNum = StrNum; },
                                           [&](TCrossingStreetDlg& Form) { Crossing = Form.selectedCrossing(); });
}

bool TCrossingStreetDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TCrossingStreetDlg::showEvent(QShowEvent* e)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps the list and the selected row as they are.
    if (!e->spontaneous())
        FormShow();
    TxForm::showEvent(e);
}

// ---------------------------------------------------------------- order along the street

void TCrossingStreetDlg::OrderLaps(TStreetLapsInfo& Laps)
{
    // Two sections are neighbours in either order, so sorting starts at three. The sections 3-4,
    // 1-2, 2-3 show the way: 3-4 has the free end 4 and starts, 2-3 shares crossing 3 with it, 1-2
    // shares crossing 2, and the result is 3-4, 2-3, 1-2.
    if (Laps.size() > 2) {
        QList<TStreetLap> pairs;
        for (const TStreetLapInfo& lap : Laps)
            pairs << lap.StreetLap;
        QList<TStreetLap> result;
        while (!pairs.isEmpty()) {
            // Starting at a free end lets one run take in a whole unbranched chain; a start in the
            // middle would follow one side and leave the other for a later run. Sections that do
            // not connect form further runs, appended one after another.
            qsizetype start = 0;
            while (start < pairs.size() && !HasFreeEnd(pairs, start))
                ++start;
            // A ring has no free end: its run starts at its first section.
            if (start == pairs.size())
                start = 0;
            result << pairs.takeAt(start);
            for (;;) {
                // This reference points into result, so it must not be used after the append at
                // the end of the loop, which may move the elements.
                const TStreetLap& last = result.constLast();
                // Both ends are tried, since the sections are not turned yet and either end may be
                // the one that continues.
                qsizetype next = FirstWith(pairs, last.Crossing1);
                if (next < 0)
                    next = FirstWith(pairs, last.Crossing2);
                if (next < 0)
                    break;
                result << pairs.takeAt(next);
            }
        }
        if (result.size() == Laps.size())
            for (qsizetype i = 0; i < Laps.size(); ++i)
                Laps[i].StreetLap = result[i];
    }
    if (Laps.size() >= 2) {
        // The first section must end where the second one touches it, as its first crossing heads
        // the list. With 3-4 followed by 2-3, crossing 4 is not in the second section, so the
        // first becomes 4-3.
        if (!HasCrossing(Laps[1].StreetLap, Laps[0].StreetLap.Crossing2))
            Turn(Laps[0].StreetLap);
        for (qsizetype i = 2; i < Laps.size(); ++i)
            if (Laps[i].StreetLap.Crossing1 != Laps[i - 1].StreetLap.Crossing2)
                Turn(Laps[i].StreetLap);
    }
}

// Neighbouring sections share a crossing, which is kept at its first occurrence: 4-3 and 2-3 give
// 4, 3, 2. On a ring the closing crossing is likewise listed once.
QList<int32_t> TCrossingStreetDlg::CrossingsInOrder(const TStreetLapsInfo& Laps)
{
    QList<int32_t> crossings;
    for (const TStreetLapInfo& lap : Laps)
        for (const int32_t crossing : {lap.StreetLap.Crossing1, lap.StreetLap.Crossing2})
            if (!crossings.contains(crossing))
                crossings << crossing;
    return crossings;
}

// A number of up to ten digits fills ten places and three blanks follow, so the street name starts
// at index 13; crossing 42 gets eight blanks before it. KrizListKeyPress reads the name from
// NameColumn on, so a change of this layout must be matched there.
QString TCrossingStreetDlg::ListLine(int32_t Crossing, const QString& StreetName, const QString& CrossingName)
{
    return QString::number(Crossing).rightJustified(10, u' ') + QStringLiteral("   ") + StreetName +
           QStringLiteral("   (") + CrossingName + u')';
}

// ---------------------------------------------------------------- showing

void TCrossingStreetDlg::FormShow()
{
    {
        // The block ends the wait cursor as soon as the reading is done.
        TScreenCursorScope wait(crHourGlass);
        const std::shared_ptr<ILayerStn> stn = StnLayer();
        // FMkn has to be set before fillList, which uses it for crossings where no other street
        // meets this one.
        FMkn = stn ? stn->StreetName(FStrNum, QString()).trimmed() : QString();
        setWindowTitle(FCaption + u' ' + FMkn);
        fillList();
    }
    if (KrizList->count() > 0) {
        OkBtn->setEnabled(true);
        KrizList->setCurrentRow(0);
        // Called outright, so the info button's state does not depend on whether setCurrentRow has
        // sent its signal.
        KrizListClick();
    } else {
        OkBtn->setEnabled(false);
        NavratBtn->setFocus();
    }
}

void TCrossingStreetDlg::fillList()
{
    // Clearing and adding rows could signal a change of row while the parallel lists are only
    // partly filled, and KrizListClick would then read them.
    const QSignalBlocker block(KrizList);
    KrizList->clear();
    CislaKrList.clear();
    FInfo.clear();
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    if (!stn)
        return;
    TStreetLapsInfo laps;
    stn->StreetLaps(FStrNum, laps);
    OrderLaps(laps);
    CislaKrList = CrossingsInOrder(laps);
    for (const int32_t crossing : CislaKrList) {
        TStreetLapsInfo arms;
        stn->CrossingShoulder(crossing, arms);
        QString street;
        bool info = false;
        // A crossing with a single arm shows that arm's street and offers no hint. Otherwise the
        // first arm belonging to another street names the line, and the browsed street's own name
        // stays when there is none.
        if (arms.size() == 1) {
            street = stn->StreetName(arms[0].StreetNumber, QString());
        } else {
            street = FMkn;
            for (const TStreetLapInfo& arm : arms)
                if (arm.StreetNumber != FStrNum) {
                    street = stn->StreetName(arm.StreetNumber, QString());
                    break;
                }
            info = true;
        }
        FInfo << info;
        QString name;
        stn->CrossingName(crossing, cncBoth, name);
        KrizList->addItem(ListLine(crossing, street, name));
    }
}

// Answers 0 when no row is current or the row lies outside the list of numbers.
int32_t TCrossingStreetDlg::selectedCrossing() const
{
    const int row = KrizList->currentRow();
    return row >= 0 && row < CislaKrList.size() ? CislaKrList[row] : 0;
}

// ---------------------------------------------------------------- the list

void TCrossingStreetDlg::KrizListClick()
{
    const int row = KrizList->currentRow();
    InfoBtn->setEnabled(row >= 0 && row < FInfo.size() && FInfo[row]);
    CloseInfoHint();
    // ClearSeek works for one call: the letter search sets it to false before it moves the row, so
    // the typed text survives that move, and the flag is raised again here. Moves from other
    // sources drop the text.
    if (ClearSeek)
        FSeek.clear();
    else
        ClearSeek = true;
}

// Moving by keys starts a new search, so the text typed so far is dropped.
void TCrossingStreetDlg::KrizListKeyDown(int Key)
{
    switch (Key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        FSeek.clear();
        break;
    default:
        break;
    }
}

void TCrossingStreetDlg::KrizListKeyPress(const QString& Text)
{
    if (KrizList->count() == 0)
        return;
    // The letters add up, and the search runs from the current row down without wrapping. Starting
    // at the current row lets it stay there while the longer text still fits.
    FSeek += Text;
    for (int row = std::max(KrizList->currentRow(), 0); row < KrizList->count(); ++row) {
        // The name from its first character on, the blanks before it dropped.
        const QString line = KrizList->item(row)->text();
        qsizetype lead = NameColumn;
        while (lead < line.size() && line.at(lead).isSpace())
            ++lead;
        const QStringView tail = QStringView(line).mid(lead);
        if (AnsiSameText(tail.left(FSeek.size()), FSeek)) {
            // This must come before setCurrentRow, whose signal calls KrizListClick at once.
            ClearSeek = false;
            KrizList->setCurrentRow(row);
            return;
        }
    }
    // Text that matches no row is taken back: if No was found and Nov is not, the search goes on
    // from No.
    FSeek.chop(Text.size());
}

bool TCrossingStreetDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == KrizList && Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        const QString text = key->text();
        // Keys with Ctrl, Alt or Meta are left to the list, as are keys without printable text
        // such as the arrows.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // The list's own search by the line's beginning would find numbers.
            KrizListKeyPress(text);
            return true;
        }
        KrizListKeyDown(key->key());
    } else if (Watched == BottomPanel && Event->type() == QEvent::MouseMove) {
        CloseInfoHint();
    } else if (Watched == KrizList->viewport() && Event->type() == QEvent::MouseButtonPress) {
        CloseInfoHint();
    }
    return TxForm::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- buttons

QString TCrossingStreetDlg::ArmsText(int32_t Crossing) const
{
    QString text = QStringLiteral("Ramena křižovatky:");
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    if (!stn)
        return text;
    TStreetLapsInfo arms;
    stn->CrossingShoulder(Crossing, arms);
    for (const TStreetLapInfo& arm : arms)
        text += u'\n' + stn->StreetName(arm.StreetNumber, QString()) + QStringLiteral(" (") +
                QString::number(arm.StreetLap.Crossing1) + QStringLiteral(" - ") +
                QString::number(arm.StreetLap.Crossing2) + u')';
    return text;
}

void TCrossingStreetDlg::InfoBtnClick()
{
    // One hint at a time: while it is open, further clicks do nothing.
    if (KrizList->currentRow() < 0 || FInfoHint)
        return;
    // The ToolTip flag makes the label a window of its own, placed in screen coordinates, while
    // the form stays its owner and deletes it in the end.
    auto* hint = new QLabel(ArmsText(selectedCrossing()), this, Qt::ToolTip);
    hint->setObjectName(QStringLiteral("InfoHint"));
    hint->setMaximumWidth(cHintWidth);
    hint->setWordWrap(true);
    hint->setMargin(3);
    hint->setFrameShape(QFrame::Box);
    hint->adjustSize();
    const QRect form = frameGeometry();
    const QRect button = InfoBtn->geometry();
    // The button's position is relative to the bottom panel, so the list's height is added to
    // reach it. With the form at 100, 50, a list 300 high and a button of 30 by 24 at 9, 9, the
    // hint goes to x = 100+9+30+5 = 144 and y = 50+300+9+24+20 = 403.
    hint->move(form.left() + button.left() + button.width() + cHintGapX,
               form.top() + KrizList->height() + button.top() + button.height() + cHintGapY);
    hint->show();
    FInfoHint = hint;
}

QLabel* TCrossingStreetDlg::InfoHint() const { return FInfoHint; }

void TCrossingStreetDlg::CloseInfoHint()
{
    if (FInfoHint) {
        FInfoHint->hide();
        // The hint vanishes at once but is deleted later from the event loop, as this also runs
        // inside event handlers. Clearing the pointer allows a new hint and makes a repeated call
        // harmless.
        FInfoHint->deleteLater();
        FInfoHint = nullptr;
    }
}

void TCrossingStreetDlg::ShowBtnClick()
{
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    if (stn && KrizList->currentRow() >= 0)
        stn->EditCrossing(selectedCrossing(), false);
}

void TCrossingStreetDlg::OkBtnClick()
{
    if (KrizList->currentRow() >= 0) {
        CloseInfoHint();
        accept();
        return;
    }
    // A lone crossing needs no selecting: its row is made current before accept, so that
    // selectedCrossing finds it. With several rows and none current, or with no rows, the form
    // stays open and warns.
    if (KrizList->count() == 1) {
        KrizList->setCurrentRow(0);
        CloseInfoHint();
        accept();
        return;
    }
    MessageWarning(QStringLiteral("Křižovatka nebyla vybrána !"));
}
