#pragma once
// What the identification mode offers beside the operations of every mode:
// the list of identified objects, the active one among them, what filled the
// list, and the filling by a text search. The identification tool window and
// the application reach it by a cast of the running mode of kind omIdent (a
// mode implements both interfaces side by side, as the construction modes
// do). Main thread only.
#include <QString>
#include <memory>

class IGrfObject;

class IOMIdent
{
public:
    virtual ~IOMIdent() = default;
    // The object at Index; null outside the list.
    virtual std::shared_ptr<IGrfObject> GetObj(int Index) = 0;
    virtual int ObjCount() = 0;
    // -1 (or any index outside the list) when no object is active.
    virtual int GetActiveObjIndex() = 0;
    // Marks the object at Value for the graphic-file layer and repaints the
    // modes' overlays.
    virtual void SetActiveObjIndex(int Value) = 0;
    // What filled the list ("Souřadnice [...]", "Text ...").
    virtual QString LastActionName() = 0;
    // Takes the active object out of the list (not out of its layer).
    virtual void DeleteActiveObject() = 0;
    // Fills the list with the objects whose texts match, in the active window.
    virtual void FindText(const QString& Text) = 0;
};
