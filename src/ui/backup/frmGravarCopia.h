#pragma once

#include "CopyChoiceWindow.h"

namespace vora {

// "Gravar Cópia de Segurança": the listable declarations, any number of which are copied, in the
// order they were selected, each into a file of its own under the chosen folder. The folder's
// free space is shown; a folder where copies cannot be written is refused.
class frmGravarCopia : public CopyChoiceWindow {
    Q_OBJECT

public:
    static const QString kCaption;

    explicit frmGravarCopia(Session& session, DialogRunner run = execDialog, QWidget* parent = nullptr);

    QLabel* freeSpaceLabel() const { return freeSpace_; }

protected:
    QString refusalOf(const QString& folder) override;
    void refresh() override;
    bool copySelected(CopyProgress& progress, const QList<ListedDeclaration>& selected) override;

private:
    QLabel* freeSpace_ = nullptr;
};

} // namespace vora
