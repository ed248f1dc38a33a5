#pragma once
// TOmEquidistantLine: the equidistant-line mode (omEquidistantLine). It
// builds a new object from parallel copies of a source object — lines at a
// distance on the left, the right or both sides, in up to ten copies, or
// with a width bands (areas) along it — shows the result live, lets the
// user drag the distance and width handles in the map, and hands the new
// object to its finishing call whenever the mode ends. Every change is an
// undo step; the first step is the state the mode started in. Registered
// by class name (RegisterEquidistantLineModeClass). Main thread only.
#include "kernel/base/MapTypes.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/layers/grf/LayerGrfTranModes.h"
#include "kernel/objects/GrfObject.h"

#include <QList>
#include <QString>

enum TEquidistantPosition : uint8_t { epCenter, epLeft, epRight, epLeftAndRight };
enum TEquidistantAction : uint8_t { eaNone, eaMoving, eaWidening };
enum TEquidistantDirection : uint8_t { edLike, edOpposite };

struct TEquidistantMemoryRec
{
    QString Caption;
    TEquidistantPosition Position = epCenter;
    double Distance = 0;
    double Width = 0;
    uint8_t NumberOfCopies = 1;
};
using TEquidistantMemoryArray = QList<TEquidistantMemoryRec>;

// The captions of TEquidistantPosition, in its order.
const QStringList& EquidistantPositionCaptions();

class IOmEquidistantLine : public IOMEquidistantLine
{
public:
    virtual IGrfObjectPtr GetSourceObject() const = 0;
    virtual TEquidistantPosition GetPosition() const = 0;
    virtual void SetPosition(TEquidistantPosition Value) = 0;
    virtual double GetDistance() const = 0;
    virtual void SetDistance(double Value) = 0;
    virtual double GetWidth() const = 0;
    virtual void SetWidth(double Value) = 0;
    virtual uint8_t GetNumberOfCopies() const = 0;
    virtual void SetNumberOfCopies(uint8_t Value) = 0;
    virtual TEquidistantCallBack GetCallBack() const = 0;
    virtual bool GetAllowAcceptObject() const = 0;
};

class TOmEquidistantLine : public TOperatingMode, public IOmEquidistantLine
{
public:
    static constexpr uint32_t OutlineColor = 0xFF0000FF;
    static constexpr uint32_t VertexColor = 0xFFFF0000;
    static constexpr uint32_t StrokeColor = 0xFFFFFF00;
    static constexpr float CornerLimit = 0.2617994f;
    static const QString QuestionId;
    static const QString Question;

    TOmEquidistantLine(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOmEquidistantLine --------------------------------------------------------------
    IGrfObjectPtr GetSourceObject() const override { return FSourceObject; }
    void SetSourceObject(const IGrfObjectPtr& Value) override;
    TEquidistantPosition GetPosition() const override { return FPosition; }
    void SetPosition(TEquidistantPosition Value) override;
    double GetDistance() const override { return FDistance; }
    void SetDistance(double Value) override;
    double GetWidth() const override { return FWidth; }
    void SetWidth(double Value) override;
    uint8_t GetNumberOfCopies() const override { return FNumberOfCopies; }
    void SetNumberOfCopies(uint8_t Value) override;
    TEquidistantCallBack GetCallBack() const override { return FCallBack; }
    void SetCallBack(const TEquidistantCallBack& Value) override { FCallBack = Value; }
    bool GetAllowAcceptObject() const override { return FAllowAcceptObject; }
    void SetAllowAcceptObject(bool Value) override { FAllowAcceptObject = Value; }

    // ---- the mode --------------------------------------------------------------------------
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SignalDeactivate(bool Finished) override;
    bool CanFinish() override;
    bool CanAccept() override { return true; }
    void Accept() override;
    bool CanClear() override;
    void Clear() override;
    bool CanUndo() override { return FMemoryIndex > 0; }
    bool CanRedo() override { return FMemoryIndex < int(FMemory.size()) - 1; }
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;
    bool IsActiveRect() override { return FDestObject != nullptr; }
    TMapRectF ActiveRect(float Angle) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for the tool bar and for tests ---------------------------------------------
    const IGrfObjectPtr& DestObject() const { return FDestObject; }
    bool Ok() const { return FOK; }
    bool BandsAllowed() const { return FBandsAllowed; }
    TEquidistantAction DragAction() const { return FEquidistantAction; }
    const TLines& MovingHandles() const { return FMoving; }
    const TLines& WideningHandles() const { return FWidening; }
    const TEquidistantMemoryArray& Memory() const { return FMemory; }
    int MemoryIndex() const { return FMemoryIndex; }
    // What a press at P would grab in MapWin.
    TEquidistantAction HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P);

    // The source's contour lines the copies are made of: for an ellipse or
    // an arc only its first line.
    static TLines SourceLines(const IGrfObjectPtr& Source);
    // A new object of the kind the width asks for (a line for width 0, an
    // area otherwise) carrying the source's identity, attributes and
    // application data, with the copies of Lines as its elements; the
    // handles go to Moving and Widening.
    static IGrfObjectPtr BuildCopies(const IGrfObjectPtr& Source, const TLines& Lines, TEquidistantPosition Position,
                                     double Distance, double Width, int NumberOfCopies, TLines& Moving,
                                     TLines& Widening);

private:
    void SaveToMemory(const QString& Caption);
    void Restore();
    void Build();
    void Changed(const QString& Caption);
    static bool BandsAllowedFor(const IGrfObjectPtr& Source);
    double Tolerance(const std::shared_ptr<IMapWindow>& MapWin) const;
    void DrawDragFeedback(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& Q);

    IGrfObjectPtr FSourceObject;
    TEquidistantPosition FPosition = epCenter;
    double FDistance = 0;
    double FWidth = 0;
    uint8_t FNumberOfCopies = 1;
    TEquidistantCallBack FCallBack;
    IGrfObjectPtr FDestObject;
    bool FOK = false;
    bool FBandsAllowed = false;
    TEquidistantMemoryArray FMemory;
    int FMemoryIndex = 0;
    TEquidistantAction FEquidistantAction = eaNone;
    TAbscissa FSelAbscissa;
    double FStartDistance = 0;
    double FStartWidth = 0;
    TEquidistantDirection FDirection = edLike;
    TMapCoordF FMemCoord;
    TLines FMoving;
    TLines FWidening;
    bool FAllowAcceptObject = false;
};

void RegisterEquidistantLineModeClass();
