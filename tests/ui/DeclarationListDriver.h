#pragma once

// Drives a list of declarations as the user does: clicks on its lines and headings and typing in
// its filter line. The list's window must be shown.

#include "store/DeclarationListView.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QTest>

namespace vora::test {

// A click on the line of a key (with Ctrl, it adds the line to a selection); false when the
// filter hides it.
inline bool clickLine(DeclarationListView& list, int key, Qt::KeyboardModifiers modifiers = {}) {
    const int row = list.rowOfKey(key);
    if (row < 0)
        return false;
    QTreeView* view = list.view();
    const QRect line = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, line.center());
    return true;
}

inline void clickHeading(DeclarationListView& list, int column) {
    QHeaderView* header = list.view()->header();
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

// The keys of the visible lines, top to bottom.
inline QList<int> visibleKeys(const DeclarationListView& list) {
    QList<int> keys;
    for (int row = 0; row < list.rowCount(); ++row)
        keys.append(list.declarationAt(row).key);
    return keys;
}

inline void typeFilter(DeclarationListView& list, const QString& text) {
    list.filterLine()->setFocus();
    QTest::keyClicks(list.filterLine(), text);
}

} // namespace vora::test
