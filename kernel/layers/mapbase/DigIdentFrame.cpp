/*
 * Builds a frame with four read-only text rows and fills them from a map element handed to Update.
 * The constructor lays the rows out in the base class's layout; Update then overwrites or clears
 * their texts, asking the map-base layer's configuration for the level name. The registered
 * creator hands the frame's class to the identification window, which must already exist for that
 * to work.
 */
#include "kernel/layers/mapbase/DigIdentFrame.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMapBase.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/objects/GrfObject.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString UnknownLevel = QStringLiteral("???");

// Looked up again for each Update, so nothing is kept between calls; null when the map, its
// layers, the map-base layer or its configuration is missing.
ILayerDigCfgPtr DigCfg()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerDIG> dig = layers ? layers->GetDig() : nullptr;
    return dig ? dig->GetCfg() : nullptr;
}

} // namespace

TDigIdentFrame::TDigIdentFrame(QWidget* Owner) : TIdentFrame(Owner)
{
    setObjectName(QStringLiteral("DigIdentFrame"));
    setMinimumHeight(125);
    // The cast is unchecked, so the base constructor must have installed a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The base leaves a stretch under its head: the rows go above it.
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setColumnStretch(1, 1);
    const auto row = [&](const char* Name, const QString& Caption) {
        auto* edit = new QLineEdit(rows);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->setReadOnly(true);
        auto* label = new QLabel(Caption, rows);
        label->setBuddy(edit);
        // Read once before adding, because the first addWidget may raise the row count and would
        // push the edit one row below its label.
        const int at = grid->rowCount();
        grid->addWidget(label, at, 0);
        grid->addWidget(edit, at, 1);
        return edit;
    };
    edtFile = row("edtFile", QStringLiteral("Soubor"));
    edtLevelName = row("edtLevelName", QStringLiteral("Vrstva"));
    edtKindName = row("edtKindName", QStringLiteral("Druh"));
    edtDgnKindName = row("edtDgnKindName", QStringLiteral("DGN"));
    layout->insertWidget(layout->count() - 1, rows);
}

void TDigIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    HeadPnl->setText(LayerTypeCaptions[ltDig]);
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    // Null comes from an empty pointer as well as from an object of another type; clearing keeps
    // the previous element's texts from staying on screen.
    if (!obj) {
        for (QLineEdit* e : {edtFile, edtLevelName, edtKindName, edtDgnKindName})
            e->clear();
        return;
    }
    const uint16_t level = obj->GetIdt().Level;
    const ILayerDigCfgPtr cfg = DigCfg();
    edtFile->setText(obj->GetTable().TableName);
    edtLevelName->setText(cfg ? cfg->LevelName(level, UnknownLevel, QStringLiteral("\\"), true, true)
                              : QString::number(level) + u' ' + UnknownLevel);
    edtKindName->setText(obj->GetAppData(QStringLiteral("KindName")));
    edtDgnKindName->setText(obj->GetAppData(QStringLiteral("DgnKindName")));
}

void RegisterDigIdentFrameClass()
{
    RegisterClassCreator(QStringLiteral("TDigIdentFrame"), [](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        // A missing parameter counts as ltDig.
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltDig)).toInt());
        if (!window || layer != ltDig)
            return false;
        window->SetLayerFrame(ltDig, IdentFrameClassOf<TDigIdentFrame>());
        return true;
    });
}
