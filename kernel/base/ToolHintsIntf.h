#pragma once
// The tips ("Rady a tipy") that the program shows after a time without
// input: the manager that the database tools own, as the main window's tips
// window and the progress dialog reach it.
#include "kernel/base/MapCfgStoragePtr.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class ICfgReg;
class IRightsReg;

// Splits a tip: every part but the last joined with " - " is the heading, the
// last the body (the whole text without "\").
inline void SplitTip(const QString& Tip, QString& Heading, QString& Body)
{
    QStringList parts = Tip.split(QLatin1Char('\\'));
    Body = parts.takeLast();
    Heading = parts.join(QStringLiteral(" - "));
}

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

    // Activate fills the list and publishes the manager as the program's
    // source of tips; Deactivate withdraws it and keeps the list.
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) = 0;
    // The settings of the tips window under Section ("Environment\ToolHints").
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description) = 0;
    virtual void AddHint(const QString& Hint) = 0;
    virtual int HintCount() = 0;
    // The tip at Index (0 .. HintCount() - 1); empty outside.
    virtual QString Hint(int Index) = 0;
};
using IToolHintsMgrPtr = std::shared_ptr<IToolHintsMgr>;

// The manager of the running program, published by the manager at its
// activation and withdrawn at its deactivation; null without one.
inline std::shared_ptr<IToolHintsMgr> ToolHintsMgr;
