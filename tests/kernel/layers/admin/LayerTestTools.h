#pragma once
// What the map-layer tests of the administrative and cadastral layers share:
// a window canvas that records what a drawing did, a process control that
// counts and aborts, and the answers to the modal browsers.
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "support/ImageWindowCanvas.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace layeradmintest {

// What a drawing did: each bracket's identifier, each line with the pen in
// force, each fill, each string with its font and rotation.
class TRecordingCanvas : public karbo::test::TImageWindowCanvas
{
public:
    struct TLineCall
    {
        uint32_t Color;
        TMapSize Width;
        bool InObject;
    };
    struct TStringCall
    {
        QString Text;
        QString Font;
        TMapSize Height;
        float Rotation;
        uint32_t Color;
    };
    // Scale: the denominator; 400 × 400 pixels of a millimetre each.
    TRecordingCanvas(QImage* Image, const TMapCoordF& Centre, double Scale, float Rotation = 0)
        : TImageWindowCanvas(Image)
    {
        Projection()->SetProjection(25.4, Centre, Scale, Rotation);
    }
    void ObjectBegin(TLayerType Layer, const QString&, const TGrfIdt& Idt, const TMapCoordF&) override
    {
        Layers << Layer;
        Idts << Idt;
        FIn = true;
    }
    void ObjectEnd() override { FIn = false; }
    void DrawLine(const TDynCoordFArray& L) override
    {
        Line();
        TMapCanvasGdi::DrawLine(L);
    }
    void DrawLine(const TDynCoordIArray& L) override
    {
        Line();
        TMapCanvasGdi::DrawLine(L);
    }
    void FillPolygons(const TLines& L) override
    {
        ++Fills;
        TMapCanvasGdi::FillPolygons(L);
    }
    void FillPolygons(const TLinesI& L) override
    {
        ++Fills;
        TMapCanvasGdi::FillPolygons(L);
    }
    void DrawString(const TMapCoordF&, float Rotation, float, float, const QString& Text) override
    {
        Strings << TStringCall{Text, Font()->Name(), Font()->Height(), Rotation, Font()->FillingColor()};
    }
    QList<TLayerType> Layers;
    QList<TGrfIdt> Idts;
    QList<TLineCall> Lines;
    QList<TStringCall> Strings;
    int Fills = 0;

private:
    void Line() { Lines << TLineCall{Pen()->Color(), Pen()->Width(), FIn}; }
    bool FIn = false;
};

// Counts what the drawing reports and aborts after the first block when asked.
class TProcessDouble : public IProcessControlMgr
{
public:
    int Steps = 0;
    int Increments = 0;
    bool AbortAfterFirst = false;
    void Increment(int32_t Step) override
    {
        Steps += Step;
        ++Increments;
    }
    bool Aborted() override { return AbortAfterFirst && Increments > 0; }
};

// A paint service whose drawing report the test reads.
class TReportPaint : public IPaintMgr
{
public:
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
};

template <class Form>
void WhileModal(const std::function<void(Form&)>& Body)
{
    QTimer::singleShot(0, [Body] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form) << "no modal browser";
        Body(*form);
        if (form->isVisible())
            form->reject();
    });
}

inline int RowNumber(TBrowserDlg& f, PVirtualNode Node, const char* Field = "Number")
{
    return f.IdaBrowser->DataSource()->GetTrueValue(f.IdaBrowser->Row(Node)->Record.data(), Field).toInt();
}

inline QList<int> CheckedRows(TbrwMulti& f, const char* Field = "Number")
{
    QList<int> numbers;
    QAbstractItemModel* model = f.IdaBrowser->model();
    for (const auto& node : f.IdaBrowser->RootNode()->Children) {
        const QModelIndex cell = f.IdaBrowser->IndexOf(node.get(), f.SelectFieldColumn());
        if (model->data(cell, Qt::CheckStateRole).toInt() == Qt::Checked)
            numbers << RowNumber(f, node.get(), Field);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

inline void Focus(TBrowserDlg& f, int Number, const char* Field = "Number")
{
    for (const auto& node : f.IdaBrowser->RootNode()->Children)
        if (RowNumber(f, node.get(), Field) == Number)
            f.IdaBrowser->SetFocusedNode(node.get());
}


} // namespace layeradmintest
