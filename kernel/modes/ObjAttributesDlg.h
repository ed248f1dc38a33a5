#pragma once
// TObjAttributesDlg: the graphic attributes of a few objects in hand (the
// selected members of a group being edited) in the attribute frame: one
// object edited alone, several together, the tree showing where they agree.
// "Provést" writes what the user changed into every object. Main thread only.
#include "kernel/attributes/GrfAttributesDlg.h"
#include "kernel/base/Records.h"

#include <QList>

#include <memory>

class IGrfObject;
using TGrfObjects = QList<std::shared_ptr<IGrfObject>>;

class TObjAttributesDlg : public TGrfAttributesForm
{
    Q_OBJECT

public:
    explicit TObjAttributesDlg(QWidget* Owner = nullptr);
    ~TObjAttributesDlg() override;

    // Edits the attributes of Objs, whose definitions come from Table; true
    // when the user closed the dialog with "Provést" and the attributes were
    // written into the objects. The objects are changed in place: a caller
    // that must not be left half-changed passes copies. An error is shown
    // and gives false.
    static bool Execute(const TIdaFullName& Table, const TGrfObjects& Objs);

    QPushButton* sbtPerform = nullptr;

    void SetObjects(const TIdaFullName& Table, const TGrfObjects& Objs);
    const TGrfObjects& Objects() const { return FObjs; }
    // Fills the tree from the objects, in their order.
    void FormShow() override;
    // "Provést": writes the attributes into every object, then closes with
    // OK. An error half-way leaves the dialog open.
    void sbtPerformClick();

private:
    TGrfObjects FObjs;
};
