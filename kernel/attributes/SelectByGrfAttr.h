#pragma once
// The selection by graphic attributes: the user sets display attributes in
// the attribute frame, and the objects of the active graphic file whose
// values agree with every attribute set for their kind end in the
// selection-result step (SelectResult.h). Texts match as wildcard patterns,
// numbers within a relative 1e-9 (angles as directions), map sizes by their
// number and unit. Reached by the class name "TfrmSelectByGrfAttr". Main
// thread only.
#include "kernel/attributes/GrfAttributesDlg.h"
#include "kernel/objects/GrfChangeAttrs.h"

#include <array>

class IGrfObject;
class QRadioButton;

// Whether Text matches Pattern over its whole length: "*" any run of
// characters, "?" any one; case is ignored.
bool WildcardMatch(const QString& Pattern, const QString& Text);
// Whether an object's value of attribute Kind agrees with the value set.
bool GrfAttrValueMatches(TGrfAttrKind Kind, const QVariant& Set, const QVariant& Value);
// The attribute test of one selection: whether an object agrees with every
// changed attribute of its kind. A value set in the frame is compared also
// as an object of that kind would keep it (an angle in single precision, a
// size in its unit): the first object of each kind, copied, takes the set
// values and gives them back in its own form.
class TGrfAttrMatcher
{
public:
    explicit TGrfAttrMatcher(const TObjChangeGrfAttrs& Attrs) : FAttrs(Attrs) {}
    bool Matches(IGrfObject& Obj);

private:
    TObjChangeGrfAttrs FAttrs;
    std::array<QList<QVariant>, 10> FStored;
    std::array<bool, 10> FPrepared{};
};

class TfrmSelectByGrfAttr : public TGrfAttributesForm
{
    Q_OBJECT

public:
    explicit TfrmSelectByGrfAttr(QWidget* Owner = nullptr);
    ~TfrmSelectByGrfAttr() override;

    // Without an active graphic file the layer's message, and no dialog.
    static bool Execute();
    static void Register();

    QWidget* pnlOperation = nullptr;
    QRadioButton* rbtNew = nullptr;
    QRadioButton* rbtDisjunction = nullptr;
    QRadioButton* rbtConjunction = nullptr;
    QPushButton* sbtOK = nullptr;

    void FormShow() override;
    void sbtOKClick();
};
