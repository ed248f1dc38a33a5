#pragma once
// TLayerWtr: the water areas and water courses (kind ltWtr, "Vodní plochy a
// toky") drawn from "Water_Pile", assembled from "Water_Obj" and named from
// "Water". An area's objects and elements carry its number as Specif.
#include "kernel/layers/thematic/ThemLayer.h"
#include "kernel/layers/thematic/WtrFile.h"

class TLayerWtr : public TLayerThemArea, public virtual ILayerWtr
{
public:
    TLayerWtr();

    static const TThemLayerTable& WtrLayerTable();

    ILayerConfigPtr CreateLayerConfig() override;
    std::shared_ptr<TLayerWtrCfg> GetCfg();

    bool ExistsDataFile() override;
    QString GetName(int32_t Number, const QString& Default) override;
    // The record of that number; the empty record when there is none.
    TWaterRec GetData(int32_t Number);
    IGrfObjectPtr GetObject(const TGrfIdt& Idt) override;
    using TLayerThemArea::GetObject;
    IWtrFilePtr DataFile() const { return FDataFile; }

protected:
    int AreaStyleOf(uint16_t Level) const override { return TLayerWtrCfg::LevelStyle(Level); }
    void AttachData() override;
    void RegisterIdentFrame() override;
    void ReleaseData() override;
    QString DataName(int32_t Number) override { return GetName(Number, QString()); }
    int32_t AreaNumber(const IGrfObject& Area) const override;
    IGrfObjectPtr NewArea(int32_t Number) override;
    IGrfObjectPtr ElementObject(const IPileElement& Element) override;
    QList<int32_t> FindNames(const QString& Text, int MaxCount) override;
    IidaFilePtr OpenForSelect() override;
    TWizardFields SelectWizards() const override { return TWtrFile::Wizards(); }
    QString SelectCaption() const override { return QStringLiteral("Vodní plochy a toky"); }
    QString SelectName() const override { return QStringLiteral("WTR"); }
    void SelectStart(const IidaFilePtr& File, int32_t Number, void* Rec) override;
    int32_t SelectedNumber(const IidaFilePtr& File, const void* Rec) override;

private:
    IWtrFilePtr FDataFile;
};

// Makes the layer manager create the thematic layers.
void RegisterLayerThematicClasses();
