#pragma once
// What the identification frames of the road and the street network share:
// the pages of a lap, a whole road or street and a junction or crossing
// under the window's head, the tool bar under them with the registry's copy
// action, the record and document buttons that follow the user's rights of
// "Tools\<group>\…" (an edit button outside the first identification mode
// hidden or greyed, as the network has it), the document buttons over the
// network's document-link
// table, and the registration of the frame for its layer by class name. Each
// network's frame lays out its pages and buttons and shows its objects.
// Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/AppServerTypes.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/TwIdent.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QGridLayout;
class QToolBar;
class TcrEdit;
class TcrPage;
class TcrPageControl;

class TNetIdentFrame : public TIdentFrame
{
public:
    // The session the networks' document-link tables are opened in.
    static inline const QString DocumentSession = QStringLiteral("applic");

    void DocumentsShowBtnClick();
    void DocumentsEditBtnClick();

    const TGrfIdt& Idt() const { return FIdt; }

    TcrPageControl* PageControl = nullptr;
    QToolBar* ToolBar = nullptr;
    // The GUI registry's "A_Copy" once an Update found it; null before.
    QAction* CopyBtn = nullptr;
    QAction* ShowBtn = nullptr;
    QAction* EditBtn = nullptr;
    QAction* DocumentsShowBtn = nullptr;
    QAction* DocumentsEditBtn = nullptr;

protected:
    // How an edit button the user has the right of shows outside the first
    // identification mode.
    enum TEditOutsideFirst { eoHidden, eoGreyed };

    // The frame of Layer, its rights under "Tools\" + RightGroup, its
    // documents in DocumentTable: the pages take the room under the head.
    TNetIdentFrame(QWidget* Owner, TLayerType Layer, const QString& RightGroup, const QString& DocumentTable,
                   TEditOutsideFirst EditOutsideFirst);

    // The tool bar, made after the pages (the order of the focus).
    void MakeToolBar();
    // A button of the tool bar running Click.
    QAction* AddButton(const char* Name, const QString& Hint, const std::function<void()>& Click);
    // Where the registry's copy action goes once an Update found it.
    void AddCopyPlace();
    // The pages and the tool bar into the frame's layout.
    void FinishLayout();

    // Whether the user holds "Tools\" + RightGroup + "\" + Name.
    bool HasRight(const QString& Name) const;
    // Whether the network's document table holds a document for Idt.
    bool HasDocuments(const TGrfIdt& Idt) const;
    // DocumentsShowBtn by the right "DocumentsShow" and the object's documents.
    void ShowDocumentsButton();
    // Button, which edits, by the right Right and the identification mode.
    void ShowEditButton(QAction* Button, const QString& Right);
    // ShowBtn and EditBtn by their rights.
    void ShowRecordButtons(const QString& ShowRight, const QString& EditRight);
    void BindCopy();
    // The network layer's documents of Idt, to look at or, with Edit, to maintain.
    virtual void EditDocuments(const TGrfIdt& Idt, bool Edit) = 0;

    // The page Page named Name at the end of the pages with its grid, and
    // on it the read-only edits of Fields made in order, each by its name.
    QGridLayout* AddFieldPage(TcrPage*& Page, const char* Name,
                              std::initializer_list<std::pair<TcrEdit**, const char*>> Fields);
    // Rows from Row on of a caption, an edit and (when Unit is not empty)
    // its unit; Row ends under them.
    static void AddRows(QGridLayout* Grid, QWidget* Parent, int& Row,
                        std::initializer_list<std::pair<const char*, TcrEdit*>> Items, const QString& Unit);
    // A length in whole metres.
    static QString Metres(double Value);

    TGrfIdt FIdt;

private:
    TLayerType FLayer;
    TEditOutsideFirst FEditOutsideFirst;
    QString FRightGroup;
    QString FDocumentTable;
    QAction* FSeparator = nullptr;
};

// Registers the frame TFrame under ClassName, for Layer's activation.
template <class TFrame>
void RegisterNetIdentFrame(const QString& ClassName, TLayerType Layer)
{
    RegisterClassCreator(ClassName, [Layer](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(Layer)).toInt());
        if (!window || layer != Layer)
            return false;
        window->SetLayerFrame(Layer, IdentFrameClassOf<TFrame>());
        return true;
    });
}
