#pragma once
// The tips ("Rady a tipy") that the program shows after a time without
// input: the manager that the database tools own, as the main window's tips
// window and the progress dialog reach it.
#include <QString>
#include <cstdint>
#include <memory>

// Where the tips window stands in the main window.
enum TToolHintsPlace : uint8_t { thpCenter, thpTopLeft, thpTopRight, thpBottomLeft, thpBottomRight };

class IToolHintsMgr
{
public:
    virtual ~IToolHintsMgr() = default;
    virtual bool GetUse() = 0;
    virtual TToolHintsPlace GetPlace() = 0;
    // Seconds without input before a tip shows.
    virtual int GetInterval() = 0;
    virtual QString GetFontName() = 0;
    virtual int GetFontSize() = 0;
    // A tip that was not among the last ten ("group\title\text" or
    // "group\text"); empty while the tips are off.
    virtual QString RandomHint() = 0;
};

// The manager of the running program, published by the manager at its
// activation and withdrawn at its deactivation; null without one.
inline std::shared_ptr<IToolHintsMgr> ToolHintsMgr;
