#pragma once
// The tips ("Rady a tipy"): the list of short pieces of advice that the tips
// window and the progress dialog show, one at random that was not among the
// last ten handed out, and the settings of the tips window. The database
// tools create, activate and release the manager; while it is active it is
// the program's one source of tips (ToolHintsMgr, ToolHintsRandomHint).
//
// Main thread only.
#include "kernel/base/ToolHintsIntf.h"

#include <QStringList>
#include <array>

struct TToolHintsCfg
{
    bool Use = true;
    TToolHintsPlace Place = thpBottomRight;
    // Seconds without input before a tip shows.
    int32_t Interval = 15;
    QString FontName = QStringLiteral("Tahoma");
    // Points.
    int32_t FontSize = 10;
};

class TToolHintsMgr : public IToolHintsMgr, public std::enable_shared_from_this<TToolHintsMgr>
{
public:
    static constexpr int MemorySize = 10;

    // The tips that come with the program, in their order.
    static const QStringList& BuiltInHints();

    bool GetUse() override { return FCfg.Use; }
    TToolHintsPlace GetPlace() override { return FCfg.Place; }
    int GetInterval() override { return FCfg.Interval; }
    QString GetFontName() override { return FCfg.FontName; }
    int GetFontSize() override { return FCfg.FontSize; }
    QString RandomHint() override;
    void Activate() override;
    void Deactivate() override;
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void AddHint(const QString& Hint) override { FHints.append(Hint); }
    int HintCount() override { return int(FHints.size()); }
    QString Hint(int Index) override { return Index >= 0 && Index < FHints.size() ? FHints.at(Index) : QString(); }

    // The indexes of the tips handed out last (-1: none yet), for tests.
    const std::array<int32_t, MemorySize>& Memory() const { return FMemory; }

private:
    // Whether Index is among the last Window tips handed out.
    bool Remembered(int Index, int Window) const;

    QStringList FHints;
    TToolHintsCfg FCfg;
    std::array<int32_t, MemorySize> FMemory{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t FMemoryIndex = 0;
    bool FBuiltIn = false;
};
using TToolHintsMgrPtr = std::shared_ptr<TToolHintsMgr>;
