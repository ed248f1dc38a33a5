#pragma once
// TDefParamsDlg: the parameters of a point definition ("Parametry definice
// bodového objektu"). Each named parameter binds attributes of one value
// type on the definition's parts; a point using the symbol gives one value
// for the parameter and every bound attribute takes it. The list of
// parameters sits beside the tree of the parts' attributes, whose check
// boxes bind and unbind the attributes of the focused parameter.
//
// Names become "name=targets" entries and XML element names: a name that is
// no XML name, or that holds "=" or ";", is refused like a repeated one.
// The definition changes only on "Ok". Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/ObjPointDefIntf.h"

class QPushButton;
class QSplitter;
class TcrTreeView;
struct TVirtualNode;

class TDefParamsDlg : public TxForm
{
    Q_OBJECT

public:
    struct TParamNode
    {
        QString Name;
        TGrfAttrType ParamType = atNone;
        TPointParamDef Links;
    };
    enum TAttribNodeKind { nkObject, nkGroup, nkAttribute };
    struct TAttribNode
    {
        TAttribNodeKind NodeKind = nkObject;
        int ObjectIndex = 0;
        TGrfAttrGroup Group = agNone;
        TGrfAttrKind AttrKind = akNone;
    };

    explicit TDefParamsDlg(QWidget* Owner = nullptr);
    ~TDefParamsDlg() override;

    // Edits the parameters of Def; true (and Def changed) on "Ok".
    static bool Execute(const IObjPointDefPtr& Def);

    TcrTreeView* ParamTree = nullptr;
    TcrTreeView* AttribTree = nullptr;
    QSplitter* Splitter = nullptr;
    QPushButton* InsertBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void SetDef(const IObjPointDefPtr& Def) { FDef = Def; }
    void FillTrees();
    void InsertBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void OkBtnClick();
    void UpdateButtons();
    // The attribute tree for the focused parameter; Expand opens the parts
    // and groups that hold a bound attribute.
    void ParamTreeChange(bool Expand);
    // A check box of the attribute tree changed.
    void AttribTreeChecked(TVirtualNode* Node);

    TParamNode* Param(TVirtualNode* Node) const;
    TAttribNode* Attrib(TVirtualNode* Node) const;
    // Whether Name may name a parameter: an XML name without "=" and ";".
    static bool ValidName(const QString& Name);

    bool DoExecute() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool AskName(QString& Name, TVirtualNode* Skip);

    IObjPointDefPtr FDef;
    bool FShownOnce = false;
};
