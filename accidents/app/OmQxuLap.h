#pragma once
// TOmQxuLap: the mode in which the user collects on the map the street laps
// that make up one section of the reduced network. It is given the section's
// line (its stores hold the section's two nodes), the laps linked so far and
// a call for the end; a click near a street lap adds it or, when it is in
// the list already, takes it out again. A lap that the link table ties to
// another section is refused with a warning. Accept ends the mode at once;
// any other end asks first. The mode only reads the link table: the call at
// its end writes it.
//
// Registered with the dispatcher for omQxuLap (RegisterQxuLapModeClass makes
// the class known by its name, as the application's activation asks). Main
// thread only.
#include "accidents/data/QxuLap.h"
#include "kernel/display/MapOperatingMode.h"

#include <functional>
#include <memory>
#include <vector>

class IGrfObject;
class IObjLine;

// Called when the mode ends: accepted or not, the section's line and the
// laps collected.
using TQxuLapCallBack =
    std::function<void(bool Ok, const std::shared_ptr<IObjLine>& Obj, const TQxuLapRecs& Laps)>;

class IOMQxuLap
{
public:
    virtual ~IOMQxuLap() = default;
    virtual std::shared_ptr<IObjLine> GetLine() const = 0;
    virtual void SetLine(const std::shared_ptr<IObjLine>& Value) = 0;
    virtual TQxuLapCallBack GetCallBack() const = 0;
    virtual void SetCallBack(const TQxuLapCallBack& Value) = 0;
    virtual TQxuLapRecs GetQxuLaps() const = 0;
    virtual void SetQxuLaps(const TQxuLapRecs& Value) = 0;
    virtual void DeleteLap(const TStreetLap& Lap) = 0;
    virtual void AddLap(const TStreetLap& Lap) = 0;
    virtual void Accept() = 0;
    virtual void Reject() = 0;
    virtual void Clear() = 0;
};

class TOmQxuLap : public TOperatingMode, public IOMQxuLap
{
public:
    static const QString ClassName;         // "TOmQxuLap"
    static const QString BreakQuestionKey;  // "Tvorba/editace\Přerušení napojení na uliční síť"
    static const QString BreakQuestionText; // "Přerušit napojení na uliční síť?"
    static const QString CursorName;        // "CUR_SELECT"

    TOmQxuLap(TOperatingModeType ModeType, TDBAction Action);

    // A duplicate of the line is kept.
    std::shared_ptr<IObjLine> GetLine() const override { return FLine; }
    void SetLine(const std::shared_ptr<IObjLine>& Value) override;
    TQxuLapCallBack GetCallBack() const override { return FCallBack; }
    void SetCallBack(const TQxuLapCallBack& Value) override { FCallBack = Value; }
    // The collected laps as rows of the line's section; empty without a line.
    TQxuLapRecs GetQxuLaps() const override;
    // The laps' objects from the street network; a lap without one is dropped.
    void SetQxuLaps(const TQxuLapRecs& Value) override;
    void DeleteLap(const TStreetLap& Lap) override;
    // Adds the lap unless it is collected already, the link table ties it to
    // another section (a warning says which) or it has no object. Without
    // the link table nothing is added and one error line is logged.
    void AddLap(const TStreetLap& Lap) override;
    void Accept() override;
    void Reject() override;
    void Clear() override;
    bool CanFinish() override;
    void SignalActivate(bool Started) override { (void)Started; }
    void SignalDeactivate(bool Finished) override;
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override { return FLine != nullptr; }

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, bool) override {}
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // The index of the collected lap (its crossings in their order), or -1.
    int FindObject(const TStreetLap& Lap) const;
    bool Accepted() const { return FOk; }
    // Called after every change of the list (the tool window's rebuild).
    static inline std::function<void()> OnLapsChanged;

private:
    void Changed();
    // The link table of the active graphic file, opened at the first added
    // lap and kept for the mode's life; null when it cannot be opened.
    IQxuLapFilePtr Links();

    std::shared_ptr<IObjLine> FLine;
    std::vector<std::shared_ptr<IGrfObject>> FObjs;
    TQxuLapCallBack FCallBack;
    bool FOk = false;
    IQxuLapFilePtr FLinks;
};

// Registers the mode's class by its name: the call with the parameter "Mode"
// (the kind's number) registers TOmQxuLap with the dispatcher.
void RegisterQxuLapModeClass();
