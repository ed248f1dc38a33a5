#include "kernel/layers/streets/gui/StnDialogRoutines.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrCombos.h"

std::shared_ptr<ILayerStn> StnLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetStn() : nullptr;
}

QString StnUserName(uint32_t User)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(User) : QString();
}

void FillCodeCombo(TcrComboBox& Combo, const QStringList& List, int32_t Code)
{
    Combo.clear();
    int selected = -1;
    for (const QString& line : List) {
        const qsizetype eq = line.indexOf(u'=');
        const QString code = eq < 0 ? line : line.left(eq);
        bool ok = false;
        if (selected < 0 && code.trimmed().toInt(&ok) == Code && ok)
            selected = Combo.count();
        Combo.addItem(eq < 0 ? QString() : line.mid(eq + 1), code);
    }
    Combo.setCurrentIndex(selected);
}

int32_t SelectedCode(const TcrComboBox& Combo, int32_t Code)
{
    const int index = Combo.currentIndex();
    if (index < 0)
        return Code;
    return Combo.itemData(index).toString().trimmed().toInt();
}
