#pragma once
// The creation and editing tool bar ("Grafická tvorba/editace"): it goes
// with every object edit mode, finds the one that runs, lays itself out for
// the kind of object that mode edits and offers that mode's sub-modes and
// commands, its parameters in spin edits, the angle step and segment length
// of line and area construction, measurements of the object, the size
// labels, the way the edited object is drawn, and the buttons that start
// creation and editing and accept, cancel or clear the running mode.
//
// It keeps no state about the object: every refresh reads the running mode
// again through the modes' interfaces; only the layout (FKind) stays between
// refreshes. Main thread only.
#include "kernel/base/EditModesIntf.h"
#include "kernel/forms/MapToolBar.h"

#include <QHash>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class IObjPointDef;
class IOperatingMode;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidgetAction;
class TcrComboEdit;
class TcrSpinEdit;
class TFileDialog;

class TtbGrfEdit : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TtbGrfEdit(QWidget* Owner);
    ~TtbGrfEdit() override;

    static const QString Category;
    static constexpr int Image = 44;
    // The object kinds the bar lays itself out for.
    enum : uint8_t { kPoint = 1, kLine, kArea, kText, kEllipse, kDimension, kPicture, kGroup, kArc };

    // ---- actions ---------------------------------------------------------------------------
    QAction* A_GrfEditLineBasicMode = nullptr;
    QAction* A_GrfEditLineCutMode = nullptr;
    QAction* A_GrfEditLineEraseMode = nullptr;
    QAction* A_GrfEditLinePaintMode = nullptr;
    QAction* A_GrfEditLineEquidistantMode = nullptr;
    QAction* A_GrfEditLineSplitMode = nullptr;
    QAction* A_GrfEditLineNew = nullptr;
    QAction* A_GrfEditLineNext = nullptr;
    QAction* A_GrfEditLineSpin = nullptr;
    QAction* actGrfEditLineCombine = nullptr;
    QAction* A_GrfEditLineClearLast = nullptr;
    QAction* A_GrfEditLineReduce = nullptr;
    QAction* A_GrfEditLineGoToFirst = nullptr;
    QAction* A_GrfEditLineGoToLast = nullptr;
    QAction* actGrfEditUpdateByStn = nullptr;

    QAction* A_GrfEditAreaBasicMode = nullptr;
    QAction* A_GrfEditAreaCutMode = nullptr;
    QAction* A_GrfEditAreaEquidistantMode = nullptr;
    QAction* A_GrfEditAreaSplitMode = nullptr;
    QAction* A_GrfEditAreaNew = nullptr;
    QAction* A_GrfEditAreaNext = nullptr;
    QAction* A_GrfEditAreaSpin = nullptr;
    QAction* A_GrfEditAreaClearLast = nullptr;
    QAction* A_GrfEditAreaReduce = nullptr;
    QAction* A_GrfEditAreaUnion = nullptr;
    QAction* A_GrfEditAreaDifference = nullptr;

    QAction* A_GrfEditPointBasicMode = nullptr;
    QAction* A_GrfEditPointAltermode = nullptr;
    QAction* A_GrfEditTextBasicMode = nullptr;
    QAction* A_GrfEditTextAlterMode = nullptr;
    QAction* A_GrfEditPictureBasicMode = nullptr;
    QAction* A_GrfEditPictureMatchMode = nullptr;
    QAction* A_GrfEditLockAspect = nullptr;

    QAction* A_GrfEditArcBasicMode = nullptr;
    QAction* A_GrfEditArc3pointsMode = nullptr;
    QAction* A_GrfEditArcLockAxes = nullptr;
    QAction* A_GrfEditArcUnlockAxes = nullptr;
    QAction* A_GrfEditEllipseBasicMode = nullptr;
    QAction* A_GrfEditEllipse3pointsMode = nullptr;
    QAction* A_GrfEditEllipseLockAxes = nullptr;
    QAction* A_GrfEditEllipseUnlockAxes = nullptr;

    QAction* A_GrfEditDimParallel = nullptr;
    QAction* A_GrfEditDimSkew = nullptr;
    QAction* A_GrfEditDimUp = nullptr;
    QAction* A_GrfEditDimDown = nullptr;
    QAction* A_GrfEditDimLeft = nullptr;
    QAction* A_GrfEditDimCenter = nullptr;
    QAction* A_GrfEditDimRight = nullptr;
    QAction* A_GrfEditDimSwap = nullptr;

    QAction* A_GrfEditGroupCreation = nullptr;
    QAction* A_GrfEditGroupEditation = nullptr;
    QAction* A_GrfEditGroupTransformation = nullptr;
    QAction* A_GrfEditGroupDuplicate = nullptr;
    QAction* A_GrfEditGroupConvert = nullptr;
    QAction* A_GrfEditGroupClip = nullptr;
    QAction* A_GrfEditGroupAttributes = nullptr;
    QAction* A_GrfEditGroupDoGroup = nullptr;
    QAction* A_GrfEditGroupUngroup = nullptr;
    QAction* A_GrfEditGroupBringToTop = nullptr;
    QAction* A_GrfEditGroupBringToUp = nullptr;
    QAction* A_GrfEditGroupBringToDown = nullptr;
    QAction* A_GrfEditGroupBringToBottom = nullptr;

    QAction* A_GrfEditShowInfo = nullptr;
    QAction* A_GrfDrawObject = nullptr;

    // ---- items -----------------------------------------------------------------------------
    // Bound at activation to the application's commands.
    QAction* CreateBtn = nullptr;
    QAction* EditBtn = nullptr;
    QAction* AcceptBtn = nullptr;
    QAction* CancelBtn = nullptr;
    QAction* ClearBtn = nullptr;

    QLabel* TextLbl = nullptr;
    QLineEdit* TextEdi = nullptr;
    TcrComboEdit* TextCmb = nullptr;
    std::array<QLabel*, 6> KLbl{};
    std::array<TcrSpinEdit*, 6> KEdi{};
    std::array<QLabel*, 6> KUni{};
    QLabel* LineAngleCaption = nullptr;
    QComboBox* LineAngleEdi = nullptr;
    QLabel* LineAngleUnit = nullptr;
    QLabel* LineRadiusCaption = nullptr;
    QComboBox* LineRadiusEdi = nullptr;
    QLabel* LineRadiusUnit = nullptr;
    QLabel* AreaAngleCaption = nullptr;
    QComboBox* AreaAngleEdi = nullptr;
    QLabel* AreaAngleUnit = nullptr;
    QLabel* AreaRadiusCaption = nullptr;
    QComboBox* AreaRadiusEdi = nullptr;
    QLabel* AreaRadiusUnit = nullptr;
    // The information items tbiI1 to tbiI7 and the size labels' choices.
    std::array<QAction*, 7> tbiI{};
    std::array<QAction*, 4> ShowSize{};
    QMenu* InfoMenu = nullptr;
    // "Přesné zadání" in the bar's pop-up menu.
    QAction* PrecisionMnu = nullptr;

    // ---- state -----------------------------------------------------------------------------
    uint8_t FKind = 0;
    // True while the bar writes into its controls: the handlers then do
    // nothing.
    bool Updated = false;
    bool FElementsConstruct = true;
    double FAreaMaxResize = 0.1;
    double FLineMaxResize = 0.01;

    // The running edit mode found by the last refresh (null without one).
    IOMEdit* RunningMode() const { return FRunningMode; }
    std::shared_ptr<IObjPointDef> PointDef() const { return FPointDef; }
    // Whether the last refresh found the bar usable and the mode on top.
    bool Usable() const { return FUsable; }
    bool OnTop() const { return FOnTop; }
    // Whether the layout shows the bar's item of Widget (an item that does
    // not fit the bar's width is still shown, in its overflow menu).
    bool ItemVisible(QWidget* Widget) const;

    // ---- the tool bar ----------------------------------------------------------------------
    void DoOnCreate() override;
    void SetProperties() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void Activate() override;
    void ActivateDependentMode() override;
    void UpdateControls() override;
    void RefreshCfg() override;

    // Lays the bar out for an object kind; nothing when it already is.
    void SetKind(uint8_t Kind);

    // ---- handlers --------------------------------------------------------------------------
    // A value typed or stepped into K1 .. K6 (Index 0 .. 5).
    void KEdiValueChange(int Index, double Value);
    void TextCmbButtonClick();
    void TextCmbButtonChange();
    void TextEdiAcceptText(const QString& NewText);
    // The four list edits: the typed or chosen text; false when refused.
    bool LineAngleEdiAcceptText(const QString& NewText);
    bool LineRadiusEdiAcceptText(const QString& NewText);
    bool AreaAngleEdiAcceptText(const QString& NewText);
    bool AreaRadiusEdiAcceptText(const QString& NewText);
    void ShowSizeClick(int Tag);
    void PrecisionMnuClick();
    void A_GrfEditShowInfoExecute();
    void A_GrfDrawObjectExecute();
    void A_GrfEditLineReduceExecute();
    void A_GrfEditAreaReduceExecute();
    void A_GrfEditGroupTransformationExecute();
    void A_GrfEditGroupDuplicateExecute();

    // The picture-file dialog as the picture kind runs it; tests answer it.
    static std::function<bool(TFileDialog&)> ExecutePictureDlg;

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    QAction* NewAction(const char* Name, const char* SubCategory, const char* Caption, const char* Hint, int Image,
                       std::function<void()> Execute);
    // A widget on the bar; its item's visibility is what SetKind switches.
    template <class W>
    W* AddWidget(W* Widget, const char* Name);
    QComboBox* AddListEdit(const char* Name, const QString& Hint, const QStringList& Items,
                           bool (TtbGrfEdit::*Accept)(const QString&));
    void Show(QWidget* Widget, bool Visible);
    // The running mode taken as the interface of the bar's kind.
    template <class I>
    I* Running() const;
    // Runs Write on the running mode of interface I unless the bar writes,
    // then refreshes the controls.
    template <class I>
    void Steer(const std::function<void(I&)>& Write);
    void RefreshAll();
    bool ListAccept(QComboBox* Edit, const QString& Text, bool Angle, bool Line);
    void Reduce(bool Line);
    void GroupTran(bool Duplicate);
    void ChangePlacement(const std::array<uint8_t, 6>& Next);
    void UpdateKind(bool u, bool t);
    void SetEdit(int Index, bool Enabled, double Value);
    void SetList(QComboBox* Edit, bool Enabled, const QString& Text);
    QList<QAction*> KindActions(uint8_t Kind) const;

    std::shared_ptr<IOperatingMode> FRunningOp;
    IOMEdit* FRunningMode = nullptr;
    std::shared_ptr<IObjPointDef> FPointDef;
    bool FUsable = false;
    bool FOnTop = false;
    // The full text of a text object whose line breaks the box cannot show.
    QString FMultiLineText;
    QHash<QWidget*, QAction*> FItems;
    // What Enter in each spin edit and list edit confirms.
    QHash<QObject*, std::function<void()>> FCommits;
    std::array<QPointer<QAction>, 5> FBound;
};

// Registers the bar's class by its name (the graphic-file layer's activation
// registers the bar with the GUI registry) and the two calls by which the
// layer's point reduction reads and gives back the bar's tolerances.
void RegisterGrfEditToolBarClass();
