#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/ToolScale.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>

namespace {
int RoundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

void SetPointSize(QWidget* W, int Points)
{
    QFont font = W->font();
    font.setPointSize(Points);
    W->setFont(font);
}
} // namespace

int ToolFontPointSize(int ControlSize) { return std::max(1, RoundEven(8.0 * ControlSize / 100.0)); }

void ScaleToolControls(QWidget* Root, int Old, int New)
{
    if (!Root || Old <= 0 || New <= 0)
        return;
    const int points = ToolFontPointSize(New);
    const double k = double(New) / Old;
    QList<QWidget*> all = Root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (auto* tree = dynamic_cast<TCustomVirtualStringTree*>(w)) {
            SetPointSize(tree, points);
            tree->SetDefaultNodeHeight(RoundEven(19.0 * New / 100.0));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            SetPointSize(combo, points);
            const int list = combo->property("MinListWidth").isValid() ? combo->property("MinListWidth").toInt()
                                                                       : combo->view()->minimumWidth();
            const int scaled = RoundEven(list * k);
            combo->setProperty("MinListWidth", scaled);
            combo->view()->setMinimumWidth(scaled);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (qobject_cast<QComboBox*>(edit->parentWidget()))
                continue;
            SetPointSize(edit, points);
            edit->setFixedWidth(RoundEven(edit->width() * k));
        } else if (qobject_cast<QLabel*>(w) || qobject_cast<QToolButton*>(w)) {
            SetPointSize(w, points);
        }
    }
}
