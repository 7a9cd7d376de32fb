#pragma once

#include "SheetWindow.h"

class QLabel;
class QScrollArea;

namespace vora {

// Sheet 01 "Dados Iniciais": the read-only summary of what was chosen when the declaration was
// created, one line per text (lblTexto0 to lblTexto23, only those that apply), and below it the
// fixed text that says how to change them. The lines can be selected and copied, so the cursor
// can stand on one of them.
class frmDadContr : public SheetWindow {
    Q_OBJECT

public:
    frmDadContr(Session& session, const SheetListEntry& sheet, QWidget* parent = nullptr);

    // The footer as rich text, its emphasised words in bold.
    static QString footerHtml();

    // The cursor goes to the line that shows the column's value.
    bool focusField(const QString& column) override;

private:
    void showSummary(QWidget* page);

    QScrollArea* scroll_ = nullptr;
};

} // namespace vora
