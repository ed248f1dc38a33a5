/*
 * Fills the labels of the status bar from the current hint, the configuration and the state of the
 * map. Update does the work: it takes the text HintText chooses, resolves its % prefix into
 * readable text or coordinates, gathers the other values, hands the labels out in order to the
 * texts that are switched on and lets FitToScreen set their minimum widths. A timed message stands
 * in for the hint until its validity ends. Update may be asked for while it is running, so
 * FUpdating and FUpdatePending turn such a request into a later one.
 */
#include "kernel/display/StatusBarMgr.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/PictureHint.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QFontMetrics>
#include <QScopeGuard>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QStatusBar>
#include <cmath>
#include <malloc.h>

namespace {

// Both the fallbacks for absent keys and the defaults on the configuration page come from this one
// object, so the two cannot drift apart.
const TStatusBarCfg cDefault;

// Keys, captions of the page and the panels' hints.
const QString kVisible = QStringLiteral("Visible");
const QString kHints = QStringLiteral("Hints");
const QString kCoord = QStringLiteral("Coord");
const QString kRelCoord = QStringLiteral("RelCoord");
const QString kCylRelCoord = QStringLiteral("CylRelCoord");
const QString kMeridian = QStringLiteral("MeridianConvergency");
const QString kScale = QStringLiteral("Scale");
const QString kRotation = QStringLiteral("Rotation");
const QString kAngleFormat = QStringLiteral("AngleFormat");
const QString kProject = QStringLiteral("Project");
const QString kUser = QStringLiteral("ActiveUserName");
const QString kTable = QStringLiteral("ActiveTableName");
const QString kModes = QStringLiteral("Modes");
const QString kMemory = QStringLiteral("UsedMemory");
const QString kInterval = QStringLiteral("MessageInterval");

// A number of the hint; 0 when unreadable. Either decimal separator.
double HintNumber(QString Text)
{
    Text = Text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = Text.toDouble(&ok);
    return ok ? value : 0.0;
}

TMapAngleFormat AngleFormatOf(TSettingMapAngleFormat Setting)
{
    // The bar's own setting may refer to the common format of the program. Without a map or its
    // configuration that common format is taken to be degrees.
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return SettingToMapAngleFormat(Setting, cfg ? cfg->GetAngleFormat() : afDeg);
}

IMapWindowPtr ActiveMapWindow()
{
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            if (const std::shared_ptr<IMapWindows> windows = gui->GetMapWindows())
                return windows->GetActiveWindow();
    return nullptr;
}

// The saved-views tool bar registered in the GUI registry; null when the
// program has none.
ISavedViews* SavedViews()
{
    if (!TStatusBarMgr::ViewManagerClass || !Map)
        return nullptr;
    const IMapGUIPtr gui = Map->GetGUI();
    // The cast accepts a null tool bar and answers null for one that is no ISavedViews, so callers
    // need a single null test.
    return gui ? dynamic_cast<ISavedViews*>(gui->FindToolBar(*TStatusBarMgr::ViewManagerClass)) : nullptr;
}

// "%CODEBOOK:" + name + ":" + code as the code book names the code.
QString CodeBookText(const QString& Rest)
{
    // The last colon separates the code, so a name may contain colons itself: "A:B:12" gives the
    // name "A:B" and the code 12. Without a colon the whole text is the name and the code is 0.
    const qsizetype colon = Rest.lastIndexOf(QLatin1Char(':'));
    const QString name = colon >= 0 ? Rest.left(colon) : Rest;
    const int64_t code = colon >= 0 ? Rest.mid(colon + 1).trimmed().toLongLong() : 0;
    QString caption, text;
    if (const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr)
        if (const std::shared_ptr<ICodeBookMgr> books = tools->GetCodeBook()) {
            caption = books->GetCodeBookCaption(name);
            text = books->GetText(name, code);
        }
    // Without code books the caption and the text stay empty, but the code is still shown.
    return caption + QStringLiteral(": ") + text + QStringLiteral(", kód: ") + QString::number(code);
}

// Digits in groups of three separated by blanks.
QString Grouped(quint64 Value)
{
    // Works from the right end, so an inserted blank never shifts a position still to come:
    // 1234567 becomes "1234 567" and then "1 234 567". Up to three digits stay as they are.
    QString digits = QString::number(Value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

} // namespace

// Replaceable source of the time by which messages expire. It must hold a callable, since calling
// an empty std::function throws. UTC keeps a change to or from summer time from stretching or
// cutting a message.
std::function<QDateTime()> TStatusBarMgr::Now = [] { return QDateTime::currentDateTimeUtc(); };
const QMetaObject* TStatusBarMgr::ViewManagerClass = nullptr;

QString UsedMemoryText()
{
    // Adds the bytes in use in the allocator's arenas to those of blocks it mapped separately.
    // Code, stacks and mappings made without malloc are not counted.
    const struct mallinfo2 info = mallinfo2();
    return Grouped(quint64(info.uordblks) + quint64(info.hblkhd)) + QStringLiteral(" B");
}

TStatusBarMgr::TStatusBarMgr(QStatusBar* Bar, const QList<QLabel*>& Panels) : FBar(Bar)
{
    // The labels are held through QPointer, so one deleted elsewhere reads as null. Their order
    // here is the order in which Update fills them.
    for (QLabel* panel : Panels)
        FPanels << panel;
}

void TStatusBarMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // Only FCfg changes here; the bar itself follows at the next Update.
    const TStatusBarCfg& d = cDefault;
    FCfg.Visible = Cfg->ReadBoolean(Section, kVisible, d.Visible);
    FCfg.Hints = Cfg->ReadBoolean(Section, kHints, d.Hints);
    FCfg.Coord = Cfg->ReadBoolean(Section, kCoord, d.Coord);
    FCfg.RelCoord = Cfg->ReadBoolean(Section, kRelCoord, d.RelCoord);
    FCfg.CylRelCoord = Cfg->ReadBoolean(Section, kCylRelCoord, d.CylRelCoord);
    FCfg.MeridianConvergency = Cfg->ReadBoolean(Section, kMeridian, d.MeridianConvergency);
    FCfg.Scale = Cfg->ReadBoolean(Section, kScale, d.Scale);
    FCfg.Rotation = Cfg->ReadBoolean(Section, kRotation, d.Rotation);
    FCfg.AngleFormat = Cfg->ReadMapAngleFormat(Section, kAngleFormat, d.AngleFormat);
    FCfg.Project = Cfg->ReadBoolean(Section, kProject, d.Project);
    FCfg.ActiveUserName = Cfg->ReadBoolean(Section, kUser, d.ActiveUserName);
    FCfg.ActiveTableName = Cfg->ReadBoolean(Section, kTable, d.ActiveTableName);
    FCfg.Modes = Cfg->ReadBoolean(Section, kModes, d.Modes);
    FCfg.UsedMemory = Cfg->ReadBoolean(Section, kMemory, d.UsedMemory);
    FCfg.MessageInterval = Cfg->ReadFloat(Section, kInterval, d.MessageInterval);
}

void TStatusBarMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // Keys and value types have to match those in LoadConfiguration, otherwise a saved setting is
    // not found again and falls back to its default.
    Cfg->WriteBoolean(Section, kVisible, FCfg.Visible);
    Cfg->WriteBoolean(Section, kHints, FCfg.Hints);
    Cfg->WriteBoolean(Section, kCoord, FCfg.Coord);
    Cfg->WriteBoolean(Section, kRelCoord, FCfg.RelCoord);
    Cfg->WriteBoolean(Section, kCylRelCoord, FCfg.CylRelCoord);
    Cfg->WriteBoolean(Section, kMeridian, FCfg.MeridianConvergency);
    Cfg->WriteBoolean(Section, kScale, FCfg.Scale);
    Cfg->WriteBoolean(Section, kRotation, FCfg.Rotation);
    Cfg->WriteMapAngleFormat(Section, kAngleFormat, FCfg.AngleFormat);
    Cfg->WriteBoolean(Section, kProject, FCfg.Project);
    Cfg->WriteBoolean(Section, kUser, FCfg.ActiveUserName);
    Cfg->WriteBoolean(Section, kTable, FCfg.ActiveTableName);
    Cfg->WriteBoolean(Section, kModes, FCfg.Modes);
    Cfg->WriteBoolean(Section, kMemory, FCfg.UsedMemory);
    Cfg->WriteFloat(Section, kInterval, FCfg.MessageInterval);
}

void TStatusBarMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                          const QString& Description)
{
    if (!Reg)
        return;
    // The lambda captures nothing, so the registered page does not depend on this manager staying
    // alive.
    Reg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame([](ICfgUniFrame& F) {
                           const TStatusBarCfg& d = cDefault;
                           F.Check(0, 0, kVisible, QStringLiteral("Zobrazovat stavový řádek"), QString(), d.Visible);
                           F.Check(1, 0, kHints, QStringLiteral("Rychlá nápověda"), QString(), d.Hints);
                           F.Check(2, 0, kCoord, QStringLiteral("Souřadnice kurzoru"), QString(), d.Coord);
                           F.Check(3, 0, kRelCoord, QStringLiteral("Relativní souřadnice kurzoru"), QString(),
                                   d.RelCoord);
                           F.Check(4, 0, kCylRelCoord, QStringLiteral("Cylindrické relativní souřadnice kurzoru"),
                                   QString(), d.CylRelCoord);
                           F.Check(5, 0, kMeridian, QStringLiteral("Meridiánová konvergence"), QString(),
                                   d.MeridianConvergency);
                           F.Check(6, 0, kScale, QStringLiteral("Měřítko aktivního mapového okna"), QString(), d.Scale);
                           F.Check(1, 1, kRotation, QStringLiteral("Natočení aktivního mapového okna"), QString(),
                                   d.Rotation);
                           F.Check(2, 1, kUser, QStringLiteral("Jméno aktivního uživatele"), QString(),
                                   d.ActiveUserName);
                           F.Check(3, 1, kTable, QStringLiteral("Jméno aktivního aplikačního souboru"), QString(),
                                   d.ActiveTableName);
                           F.Check(4, 1, kMemory, QStringLiteral("Použitá paměť"), QString(), d.UsedMemory);
                           F.Check(5, 1, kModes, QStringLiteral("Řetězení režimů"), QString(), d.Modes);
                           F.Combo(7, 0, kAngleFormat, QStringLiteral("Formát úhlů"), QString(),
                                   {QStringLiteral("společný"), QStringLiteral("ve stupních"),
                                    QStringLiteral("v radiánech"), QStringLiteral("v gradech")},
                                   100, d.AngleFormat);
                           F.Float(8, 0, kInterval, QStringLiteral("Trvání zprávy"), QString(), 0.5, 10, 1, 1, 60,
                                   QStringLiteral("s"), d.MessageInterval);
                       }),
                       QStringLiteral("Stavový řádek"));
}

void TStatusBarMgr::RefreshCfg()
{
    // The control size is a percentage of an 8 point font and a bar 20 pixels high: 150 gives 12
    // points and 30 pixels. Panel widths are measured with the font, so they follow at the next
    // Update.
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    const int size = cfg ? cfg->GetControlSize() : 100;
    for (const QPointer<QLabel>& panel : FPanels)
        if (panel) {
            QFont font = panel->font();
            font.setPointSize(int(std::lrint(size * 8 / 100.0)));
            panel->setFont(font);
        }
    if (FBar)
        FBar->setFixedHeight(int(std::lrint(size * 20 / 100.0)));
}

void TStatusBarMgr::ShowMessage(const QString& Text)
{
    // The text is not erased when its time is over; HintText merely stops choosing it. An empty
    // text ends a running message at once.
    FMessage = Text;
    // The interval is in seconds, so 2.5 gives 2500 ms. The timer below fires 50 ms after that,
    // when the message has surely expired.
    const int ms = int(std::lrint(FCfg.MessageInterval * 1000));
    FMessageValidity = Now().addMSecs(ms);
    Update();
    // The hint that came while the message showed takes the panel back when
    // the message is over, without waiting for the pointer to move.
    if (FBar)
        QTimer::singleShot(ms + 50, FBar, [this, alive = std::weak_ptr<int>(FAlive)] {
            // The timer dies with the bar, its context object, but the manager may go first; the
            // weak pointer shows that. If a newer message has come meanwhile, this update simply
            // shows that one again.
            if (!alive.expired())
                Update();
        });
}

void TStatusBarMgr::SetScaleNote(const QString& Text)
{
    // An unchanged note returns early and spares the bar a new layout.
    if (Text == FScaleNote)
        return;
    FScaleNote = Text;
    Update();
}

QString TStatusBarMgr::HintText() const
{
    // A message is returned as it is; joining lines and cutting at the bar character apply to
    // hints only. Its prefix, if it has one, is still resolved by Update.
    if (!FMessage.isEmpty() && Now() < FMessageValidity)
        return FMessage;
    QString hint = FHint;
    // The pair goes first, so that a Windows line end becomes one blank and leaves no carriage
    // return behind.
    hint.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A hint may carry a short and a long text, and the bar shows the long one: "Save|Saves the
    // map" gives "Saves the map". Only the first bar character separates.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar >= 0 ? hint.mid(bar + 1) : hint;
}

void TStatusBarMgr::Update()
{
    // An update inside an update (a status tip sent while panels are laid
    // out) does not recurse: it is made once the running one is over, from
    // the event loop, so that what it was asked for (a note set meanwhile)
    // still reaches the bar.
    if (!FBar)
        return;
    if (FUpdating) {
        // However many requests arrive during one update, a single timer serves them all.
        if (!FUpdatePending) {
            FUpdatePending = true;
            QTimer::singleShot(0, FBar, [this, alive = std::weak_ptr<int>(FAlive)] {
                if (alive.expired())
                    return;
                // Cleared before the call, so that a request made during this deferred update can
                // be scheduled in its turn.
                FUpdatePending = false;
                Update();
            });
        }
        return;
    }
    FUpdating = true;
    // The guard also covers the early returns below. A flag left set would turn every later update
    // into an endlessly postponed one.
    const auto done = qScopeGuard([this] { FUpdating = false; });
    FBar->setVisible(FCfg.Visible);
    if (!FCfg.Visible)
        return;
    QString h = HintText();
    // These texts stand when the hint carries no coordinates, so the panels keep their labels and
    // the relative ones show zeros.
    QString position = QStringLiteral("pos: ");
    QString convergence = QStringLiteral("V: ");
    QString relative = QStringLiteral("dy: 0 m, dx: 0 m");
    QString cylindrical = QStringLiteral("dist: 0 m, úhel: 0°");
    const TMapAngleFormat angles = AngleFormatOf(FCfg.AngleFormat);
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    const IMapWindowPtr active = ActiveMapWindow();
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;

    if (h.startsWith(QStringLiteral("%CODEBOOK:")))
        h = CodeBookText(h.mid(10));
    // The coordinates may follow other text, which remains the hint: "Bod%COORD:100,5;200" leaves
    // "Bod" and gives Y 100.5 and X 200. Y comes first, and a missing number counts as 0.
    if (const qsizetype at = h.indexOf(QStringLiteral("%COORD:")); at >= 0) {
        const QStringList yx = h.mid(at + 7).split(QLatin1Char(';'));
        TMapCoordF p;
        p.Y = HintNumber(yx.value(0));
        p.X = HintNumber(yx.value(1));
        h = h.left(at);
        position += FormatCoord(p, cfg ? cfg->GetCoordFormat() : cfJTSKmm, QStringLiteral("[%s, %s]"));
        convergence += FormatAngle(angles, 1, true, GetMeridianConvergence(p));
        // Relative to the point the running mode works from, when it has one.
        const IOperatingModePtr top = omd && (FCfg.RelCoord || FCfg.CylRelCoord) ? omd->RunningActiveMode() : nullptr;
        // The mode is asked only when one of the two relative panels is on. An active point at
        // zero means that there is none.
        const TMapCoordF a = top ? top->ActiveCoord() : TMapCoordF();
        if (std::abs(a.Y) >= 0.0001 || std::abs(a.X) >= 0.0001) {
            // From an active point Y 100, X 200 to a pointer at Y 103, X 204 this gives dy 3, dx 4
            // and a distance of 5.
            relative = Format(QStringLiteral("dy: %.3f m, dx: %.3f m"), {p.Y - a.Y, p.X - a.X});
            double distance = std::hypot(p.Y - a.Y, p.X - a.X);
            if (distance < 0.0001)
                distance = 0;
            cylindrical = Format(QStringLiteral("dist: %.3f m, úhel: %s"),
                                 {distance, FormatAngle(angles, 1, true, DirectionAngle(a, p, true))});
        }
    }
    if (h.startsWith(QStringLiteral("%VIEW:"))) {
        // Without the saved-views tool bar the bar keeps what it shows.
        ISavedViews* views = SavedViews();
        // Leaving here is harmless to the panels because none of them is written until all the
        // texts are ready.
        if (!views)
            return;
        const int index = h.mid(6).trimmed().toInt();
        h = SavedViewHintText(views->GetViewUse(index), views->GetViewCaption(index));
    }
    if (h.startsWith(QStringLiteral("%VIEWTO:"))) {
        // Without an active window the bar keeps what it shows.
        if (!active)
            return;
        const int step = h.mid(8).trimmed().toInt();
        // A window of another class has no caption to offer, so the step is described with an
        // empty one.
        const auto* window = dynamic_cast<const TMapWindow*>(active.get());
        h = ViewStepHintText(step, window ? window->ViewCaption(step) : QString());
    }
    if (h.startsWith(QStringLiteral("%GRFSAMPLE:")))
        h = QStringLiteral("Ukázka: ") + h.mid(11);
    else if (h.startsWith(QStringLiteral("%LOGTEXT:"))) {
        QString head;
        // The head moves behind the text in brackets: head "A" and text "B" give "B (A)". The
        // first argument is a separate string, so h can receive the result.
        SplitLogText(h.mid(9), head, h);
        if (!head.isEmpty())
            h += QStringLiteral(" (") + head + QLatin1Char(')');
        h = MessageToSingleLine(h);
    }
    // Done last, so the marker and all that follows it are cut off whichever prefix was resolved
    // before.
    if (const qsizetype at = h.indexOf(QStringLiteral("%VEHICLE:")); at >= 0)
        h = h.left(at);

    // One candidate for a panel. It is not tied to a particular label: it gets the next free one,
    // which is why text and tool tip are both set anew on each update.
    struct TFill
    {
        bool On;
        QString Text;
        int MinWidth;
        QString Hint;
    };
    // Without an active window or its projection only the label is shown.
    QString scale = QStringLiteral("M: ");
    QString rotation = QStringLiteral("R: ");
    if (active)
        if (const IMapProjectionPtr proj = active->GetProjection()) {
            scale += ScaleToStr(TMapScale(proj->Scale()));
            rotation += FormatAngle(angles, 1, true, proj->Rotation());
        }
    QString user;
    if (Map)
        if (const ISysAdminMgrPtr admin = Map->GetSysAdmin())
            user = admin->GetUserName(admin->ActiveUser());
    const QString modes = omd ? omd->RunningModesStr() : QString();
    // Without the graphic-file layer or its active file the panel is left out.
    QString appFile;
    if (const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr)
        if (const ILayerGRFPtr grf = layers->GetGrf())
            appFile = grf->ActiveTableName();
    // The order here is the order on the bar. When more texts are switched on than there are
    // labels, the later ones are dropped. The scale note has no setting of its own and appears
    // whenever it is not empty.
    const QList<TFill> fills = {
        {FCfg.Hints, h, 250, QStringLiteral("Rychlá nápověda")},
        {FCfg.Coord, position, 210, QStringLiteral("Souřadnice kurzoru")},
        {FCfg.MeridianConvergency, convergence, 50, QStringLiteral("Meridiánová konvergence severu vůči JTSK")},
        {FCfg.RelCoord, relative, 100, QStringLiteral("Relativní souřadnice kurzoru")},
        {FCfg.CylRelCoord, cylindrical, 100, QStringLiteral("Cylindrická relativní souřadnice kurzoru")},
        {FCfg.Scale, scale, 75, QStringLiteral("Měřítko aktivního mapového okna")},
        {!FScaleNote.isEmpty(), FScaleNote, 100, QStringLiteral("Co měřítko aktivního mapového okna nekreslí")},
        {FCfg.Rotation, rotation, 50, QStringLiteral("Natočení aktivního mapového okna")},
        {FCfg.ActiveUserName, user, 80, QStringLiteral("Jméno aktivního uživatele")},
        {FCfg.ActiveTableName && !appFile.isEmpty(), appFile, 80, QStringLiteral("Jméno aktivního aplikačního souboru")},
        {FCfg.UsedMemory, FCfg.UsedMemory ? UsedMemoryText() : QString(), 80,
         QStringLiteral("Paměť použitá programem")},
        {FCfg.Modes, modes, 200, QStringLiteral("Řetěz vyvolaných módů mapy")},
    };

    // Lay the filled panels out in order; the last one takes the rest of the
    // bar and the unused ones leave it.
    QList<QLabel*> shown;
    // Both width lists run parallel to shown: the least width a panel asks for and the most it may
    // take.
    QList<int> widths;
    QList<int> widest;
    for (const TFill& f : fills) {
        if (!f.On || shown.size() >= FPanels.size())
            continue;
        QLabel* panel = FPanels.at(shown.size());
        if (!panel)
            continue;
        panel->setText(QLatin1Char(' ') + f.Text);
        panel->setToolTip(f.Hint);
        shown << panel;
        widths << f.MinWidth;
        // The measured text gets 15 pixels to spare but never less than the minimum: at a minimum
        // of 250, a text 300 wide gives 315 and one 100 wide gives 250.
        widest << qMax(QFontMetrics(panel->font()).horizontalAdvance(panel->text()) + 15, f.MinWidth);
    }
    // A long text (a hint, a message) widens its panel as far as there is
    // room, never the main window past the screen. The panel's own width is
    // given once the bar is laid out (FitToScreen).
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The minimum is lowered before FitToScreen measures the bar, which subtracts exactly this
        // width for each panel. Widths left from the previous update would be counted as space the
        // bar needs beside its panels.
        shown.at(i)->setMinimumWidth(cNarrowestPanel);
        shown.at(i)->setMaximumWidth(i == shown.size() - 1 ? LastPanelWidth : widest.at(i));
    }
    // The panels already in place stay: a panel removed and shown again
    // under the pointer gets an enter of its own, whose status tip would
    // come back here.
    if (shown != FShown) {
        // All the panels are taken out, not just the changed ones, so that adding them again
        // restores the order. removeWidget hides a label without deleting it, hence the show
        // below.
        for (const QPointer<QLabel>& panel : FPanels)
            if (panel)
                FBar->removeWidget(panel);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QLabel* panel = shown.at(i);
            // Only the last panel gets a stretch factor, which gives it the rest of the bar.
            FBar->addWidget(panel, i == shown.size() - 1 ? 1 : 0);
            panel->show();
        }
        // FitToScreen reads FShown and pairs it with widths by index, so it has to be current
        // before that call.
        FShown = shown;
    }
    FitToScreen(widths);
    FBar->update();
}

namespace {

void InvalidateLayouts(QLayout* Layout)
{
    if (!Layout)
        return;
    // The children go before their parent. An item that is no layout answers null, which ends the
    // recursion.
    for (int i = 0; i < Layout->count(); ++i)
        InvalidateLayouts(Layout->itemAt(i)->layout());
    Layout->invalidate();
}

} // namespace

void TStatusBarMgr::FitToScreen(const QList<int>& Widths)
{
    // The bar's inner layouts keep the sizes they summed before.
    InvalidateLayouts(FBar->layout());
    // The width the panels would like to have together, compared below with the room on the
    // screen.
    int total = 0;
    for (const int w : Widths)
        total += w;
    double keep = 1;
    if (const QScreen* screen = FBar->screen()) {
        // What the window's frame takes beside its client, once it is shown,
        // and what the bar takes beside its panels (now each at its narrowest).
        const QWidget* window = FBar->window();
        const int frame = window->isVisible() ? qMax(0, window->frameGeometry().width() - window->width()) : 0;
        // The minimum size hint holds the panels at their narrowest plus margins and spacing;
        // taking the panels away leaves the latter.
        const int besides = FBar->minimumSizeHint().width() - int(FShown.size()) * cNarrowestPanel;
        const int room = screen->availableGeometry().width() - frame - besides;
        // On a screen narrower than the panels' widths together each panel
        // gives up width in proportion to its own (its text is cut at its
        // edge): the main window never grows past the screen.
        if (total > room && total > 0)
            keep = qMax(0.0, double(room) / total);
    }
    // With 1000 wanted and room for 800, keep is 0.8 and a panel of 250 gets 200. Rounding down
    // keeps the sum from creeping over the room, but no panel goes below cNarrowestPanel, even
    // when there is no room left at all.
    for (qsizetype i = 0; i < FShown.size() && i < Widths.size(); ++i)
        FShown.at(i)->setMinimumWidth(
            keep < 1 ? qMax(cNarrowestPanel, int(std::floor(Widths.at(i) * keep))) : Widths.at(i));
    // Measuring above made the layouts remember the narrow sizes, so they are invalidated a second
    // time to take up the final minimum widths.
    InvalidateLayouts(FBar->layout());
    FBar->updateGeometry();
}
