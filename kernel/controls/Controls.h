#pragma once
// Small routines over widget trees.
class QWidget;

// Sets Enabled on every child widget of Control in order; with Recursive also
// on the children of those children, all the way down.
void EnableChildren(QWidget* Control, bool Enabled, bool Recursive);
