#pragma once
// TLayerGrn: woods, meadows and gardens, and farmland (kind ltGrn, "Plochy
// zeleně") drawn from "Green_Pile", assembled from "Green_Obj" and named
// from the code list "Green". An area is the set of objects whose Specif is
// its code number; the assembled area keeps that number as its Specif.
#include "kernel/browsers/CodeFile.h"
#include "kernel/layers/thematic/ThemLayer.h"

class TLayerGrn : public TLayerThemArea, public virtual ILayerGrn
{
public:
    TLayerGrn();

    static const TThemLayerTable& GrnLayerTable();
    static inline const QString CodeName = QStringLiteral("Green");

    ILayerConfigPtr CreateLayerConfig() override;
    std::shared_ptr<TLayerGrnCfg> GetCfg();

    bool ExistsDataFile() override;
    // The code list's name; empty when not listed, whatever Default says.
    QString GetName(int32_t Number, const QString& Default) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerThemArea::ObjectName;
    IGrfObjectPtr GetObject(const TGrfIdt& Idt) override;
    using TLayerThemArea::GetObject;

protected:
    int AreaStyleOf(uint16_t Level) const override { return LevelTypeOf(Level); }
    void AttachData() override;
    void RegisterIdentFrame() override;
    void ReleaseData() override;
    QString DataName(int32_t Number) override { return GetName(Number, QString()); }
    int32_t AreaNumber(const IGrfObject& Area) const override { return Area.GetSpecif(); }
    IGrfObjectPtr NewArea(int32_t Number) override;
    IGrfObjectPtr ElementObject(const IPileElement& Element) override;
    QList<int32_t> FindNames(const QString& Text, int MaxCount) override;
    IidaFilePtr OpenForSelect() override;
    TWizardFields SelectWizards() const override;
    QString SelectCaption() const override { return QStringLiteral("Plochy zeleně"); }
    QString SelectName() const override { return QStringLiteral("GRN"); }
    void SelectStart(const IidaFilePtr& File, int32_t Number, void* Rec) override;
    int32_t SelectedNumber(const IidaFilePtr& File, const void* Rec) override;

private:
    ICodeFilePtr FDataFile;
};
